// SPDX-License-Identifier: MIT
#include "framework/base_statistics_helper.h"

#include <algorithm>
#include <charconv>

#include "framework/util.h"
#include "platform/log.h"

namespace hd {
namespace {

// Turns typed extra values into text and funnels the channel 512 and 513 overloads into one
// trackEvent, which hands the event to the subclass's DoSdkTrackEvent. The overloads differ only
// in how they fill the two short values and whether they pass extra pairs. EventArg gathers pairs
// first and refuses repeated keys. Conversion waits until trackEvent runs, so a value without a
// text form is reported on sending, not when it is added.
template <typename T>
std::string NumberText(T v) {
  char buf[64];
  // For floating-point values this writes the shortest text that reads back to the same value, so
  // 0.1f gives 0.1 and not the longer digits of its double.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc{} ? end : buf);
}

// any_cast matches the exact stored type and never converts, so false means the value holds some
// other type, and out is left untouched.
template <typename T>
bool TryText(const std::any& value, std::optional<std::string>& out) {
  const T* v = std::any_cast<T>(&value);
  if (v == nullptr) return false;
  // bool also counts as arithmetic, so it has to be tested before the number branch.
  if constexpr (std::is_same_v<T, bool>) {
    out = *v ? "True" : "False";
  } else if constexpr (std::is_arithmetic_v<T>) {
    out = NumberText(*v);
  } else {
    out = std::string(*v);
  }
  return true;
}

std::string IntText(int64_t v) {
  return std::to_string(v);
}

}  // namespace

// Searches the vector linearly, since it keeps insertion order and has no index. A repeated key
// still returns this object, so add("a", 1).add("a", 2).add("b", 3) carries on and ends with a = 1
// and b = 3.
BaseStatisticsHelper::EventArg& BaseStatisticsHelper::EventArg::addAny(std::string key,
                                                                       std::any v) {
  const bool present =
      std::any_of(map.begin(), map.end(), [&](const auto& pair) { return pair.first == key; });
  if (present) {
    log::Error(Util::ToLogMessage("StatisticsHelper", "EventArg key added twice: " + key));
    return *this;
  }
  map.emplace_back(std::move(key), std::move(v));
  return *this;
}

std::optional<std::string> BaseStatisticsHelper::ValueToText(const std::any& value) {
  std::optional<std::string> out;
  // The chain stops at the first match. A stored int16_t or char is not widened to int32_t, so it
  // matches nothing and leaves out empty.
  TryText<std::string>(value, out) || TryText<const char*>(value, out) ||
      TryText<std::string_view>(value, out) || TryText<int32_t>(value, out) ||
      TryText<int64_t>(value, out) || TryText<uint32_t>(value, out) ||
      TryText<uint64_t>(value, out) || TryText<double>(value, out) || TryText<float>(value, out) ||
      TryText<bool>(value, out);
  return out;
}

void BaseStatisticsHelper::trackEvent(int32_t type, const std::string& eventName, Value ebk1,
                                      Value ebk2, const ObjectMap* expands) {
  // Null stays null, while an empty map, or one whose pairs were all skipped, arrives as a pointer
  // to an empty list.
  if (expands == nullptr) {
    DoSdkTrackEvent(type, eventName, ebk1, ebk2, nullptr);
    return;
  }
  TextMap texts;
  texts.reserve(expands->size());
  for (const auto& [key, value] : *expands) {
    std::optional<std::string> text = ValueToText(value);
    if (!text) {
      log::Error(Util::ToLogMessage(
          "StatisticsHelper", eventName,
          "value of " + key + " has no text form (" + value.type().name() + "), pair skipped"));
      continue;
    }
    texts.emplace_back(key, std::move(*text));
  }
  // texts is destroyed when this method returns, so an implementation that delivers later must
  // copy the pairs.
  DoSdkTrackEvent(type, eventName, ebk1, ebk2, &texts);
}

// --- 512 ---

void BaseStatisticsHelper::trackEvent512(const std::string& eventName) {
  trackEvent(512, eventName, std::nullopt, std::nullopt, nullptr);
}
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, int64_t ebk1) {
  trackEvent(512, eventName, IntText(ebk1), std::nullopt, nullptr);
}
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, int64_t ebk1, int64_t ebk2) {
  trackEvent(512, eventName, IntText(ebk1), IntText(ebk2), nullptr);
}
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, std::string ebk1) {
  trackEvent(512, eventName, std::move(ebk1), std::nullopt, nullptr);
}
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, std::string ebk1,
                                         std::string ebk2) {
  trackEvent(512, eventName, std::move(ebk1), std::move(ebk2), nullptr);
}
// An ObjectMap filled directly by the caller has not been through EventArg's repeated-key check,
// and trackEvent passes duplicates on.
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, std::string ebk1,
                                         std::string ebk2, const ObjectMap& expands) {
  trackEvent(512, eventName, std::move(ebk1), std::move(ebk2), &expands);
}
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, int32_t ebk1) {
  trackEvent(512, eventName, IntText(ebk1), std::nullopt, nullptr);
}
// A call mixing int32_t and int64_t is ambiguous between this overload and the int64_t pair, so
// callers must give both the same type.
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, int32_t ebk1, int32_t ebk2) {
  trackEvent(512, eventName, IntText(ebk1), IntText(ebk2), nullptr);
}
// Borrows arg.map for the length of the call, so an EventArg built inside the argument list lives
// long enough.
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, int32_t ebk1,
                                         const EventArg& arg) {
  trackEvent(512, eventName, IntText(ebk1), std::nullopt, &arg.map);
}
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, const EventArg& arg) {
  trackEvent(512, eventName, std::nullopt, std::nullopt, &arg.map);
}
void BaseStatisticsHelper::trackEvent512(const std::string& eventName, int32_t ebk1, int32_t ebk2,
                                         const EventArg& arg) {
  trackEvent(512, eventName, IntText(ebk1), IntText(ebk2), &arg.map);
}

// --- 513 ---

void BaseStatisticsHelper::trackEvent513(const std::string& eventName) {
  trackEvent(513, eventName, std::nullopt, std::nullopt, nullptr);
}
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, std::string ebk1) {
  trackEvent(513, eventName, std::move(ebk1), std::nullopt, nullptr);
}
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, std::string ebk1,
                                         std::string ebk2) {
  trackEvent(513, eventName, std::move(ebk1), std::move(ebk2), nullptr);
}
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, std::string ebk1,
                                         const ObjectMap& expands) {
  trackEvent(513, eventName, std::move(ebk1), std::nullopt, &expands);
}
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, std::string ebk1,
                                         std::string ebk2, const ObjectMap& expands) {
  trackEvent(513, eventName, std::move(ebk1), std::move(ebk2), &expands);
}
// This channel takes integers only as int32_t; a wider value has to be passed as text to keep its
// full range.
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, int32_t ebk1) {
  trackEvent(513, eventName, IntText(ebk1), std::nullopt, nullptr);
}
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, int32_t ebk1, int32_t ebk2) {
  trackEvent(513, eventName, IntText(ebk1), IntText(ebk2), nullptr);
}
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, int32_t ebk1, int32_t ebk2,
                                         const ObjectMap& expands) {
  trackEvent(513, eventName, IntText(ebk1), IntText(ebk2), &expands);
}
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, int32_t ebk1,
                                         const ObjectMap& expands) {
  trackEvent(513, eventName, IntText(ebk1), std::nullopt, &expands);
}
// Sends pairs only: both short values stay absent, which DoSdkTrackEvent can tell from empty text.
void BaseStatisticsHelper::trackEvent513(const std::string& eventName, const EventArg& arg) {
  trackEvent(513, eventName, std::nullopt, std::nullopt, &arg.map);
}

}  // namespace hd
