#pragma once

// Valid ranges of the numbers in saved records. Every integer a record holds is a balance, a
// count, an id or a time, so one rule covers them all:
//   - a field whose name ends in "Time" (Unix seconds) is 0 (not set) or within
//     kEarliestTime..kLatestTime; outside it becomes 0;
//   - any other integer is 0..kMaxStoredInt64 (64-bit fields) or 0..kMaxStoredInt32 (narrower
//     ones); below it becomes 0, above it the ceiling.
// The ceilings leave room for any sum the game makes of stored values (a balance plus a
// pay-out, a count plus one) without overflow. Map keys are ids and are not checked here.

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "framework/record_json.h"

namespace hd::record_ranges {

/// The most a stored balance (gold, cash, diamond atoms, chip ten-thousandths) may hold.
inline constexpr int64_t kMaxStoredInt64 = 1'000'000'000'000'000;  // 10^15
/// The most a narrower stored count may hold.
inline constexpr int64_t kMaxStoredInt32 = 1'000'000'000;  // 10^9
/// Stored times: 2000-01-01 to 2100-01-01 (UTC), or 0.
inline constexpr int64_t kEarliestTime = 946684800;
inline constexpr int64_t kLatestTime = 4102444800;

namespace detail {

inline bool IsTimeField(std::string_view name) {
  return name.size() >= 4 && name.substr(name.size() - 4) == "Time";
}

inline void Note(std::string& problems, std::string_view path, int64_t was, int64_t now) {
  if (!problems.empty()) problems += "; ";
  problems.append("field \"").append(path).append("\" ");
  problems += std::to_string(was);
  problems += " out of range, now ";
  problems += std::to_string(now);
}

template <record_json::Integer T>
void ClampInteger(std::string_view name, std::string_view path, T& value, std::string& problems) {
  const auto v = static_cast<int64_t>(value);
  int64_t fixed = v;
  if (IsTimeField(name)) {
    if (v != 0 && (v < kEarliestTime || v > kLatestTime)) fixed = 0;
  } else {
    const int64_t high = sizeof(T) >= 8 ? kMaxStoredInt64 : kMaxStoredInt32;
    if (v < 0) fixed = 0;
    if (v > high) fixed = high;
  }
  if (fixed == v) return;
  value = static_cast<T>(fixed);
  Note(problems, path, v, fixed);
}

template <class T>
void Clamp(std::string_view name, const std::string& path, T& value, std::string& problems) {
  if constexpr (record_json::Integer<T>) {
    ClampInteger(name, path, value, problems);
  } else if constexpr (record_json::detail::IsVector<T>::value) {
    for (size_t i = 0; i < value.size(); ++i)
      Clamp(name, path + "[" + std::to_string(i) + "]", value[i], problems);
  } else if constexpr (record_json::detail::IsMap<T>::value) {
    for (auto& [key, element] : value)
      Clamp(name, path + "[" + record_json::MapKeyText(key) + "]", element, problems);
  } else if constexpr (record_json::Record<T>) {
    VisitFields(
        [&](const char* field, auto& member) {
          Clamp(field, path.empty() ? std::string(field) : path + "." + field, member, problems);
        },
        value);
  }
}

}  // namespace detail

/// Brings every number of `record` into its range (see above). Returns what was changed,
/// naming each field ("field \"gold\" -5 out of range, now 0"), or an empty text.
template <record_json::Record T>
std::string ClampToRanges(T& record) {
  std::string problems;
  detail::Clamp("", std::string(), record, problems);
  return problems;
}

/// A stored time (Unix seconds) is 0 or within the window above.
inline bool IsStoredTimeInRange(int64_t t) {
  return t == 0 || (t >= kEarliestTime && t <= kLatestTime);
}

}  // namespace hd::record_ranges
