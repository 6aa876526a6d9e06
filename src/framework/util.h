#pragma once

#include <any>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/event_args.h"

namespace hd {

/// A local calendar date-time (the device's time zone), second resolution.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  /// "yyyy/MM/dd/HH:mm:ss", the format of the day-clock log lines.
  std::string Format() const;
};

namespace detail {

inline void AppendLogValue(std::string& out, std::string_view v) {
  out.append(v);
}
inline void AppendLogValue(std::string& out, const char* v) {
  out.append(v ? v : "null");
}
inline void AppendLogValue(std::string& out, const std::string& v) {
  out.append(v);
}
inline void AppendLogValue(std::string& out, std::nullptr_t) {
  out.append("null");
}
inline void AppendLogValue(std::string& out, bool v) {
  out.append(v ? "True" : "False");
}
inline void AppendLogValue(std::string& out, char v) {
  out.push_back(v);
}

template <typename T>
requires std::is_arithmetic_v<T>
void AppendLogValue(std::string& out, T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, ec == std::errc{} ? end : buf);
}

template <typename T>
requires std::is_enum_v<T>
void AppendLogValue(std::string& out, T v) {
  AppendLogValue(out, static_cast<std::underlying_type_t<T>>(v));
}

template <typename T>
void AppendLogValue(std::string& out, const std::optional<T>& v) {
  if (v) {
    AppendLogValue(out, *v);
  } else {
    out.append("null");
  }
}

template <typename T>
void AppendLogValue(std::string& out, const T* v) {
  if (v) {
    AppendLogValue(out, *v);
  } else {
    out.append("null");
  }
}

void WriteDebugLog(std::string_view message);

}  // namespace detail

/// Debug log, number and time texts, platform tests. No game state. Main thread only.
class Util {
 public:
  /// Debug logging on; set at start-up from the SDK's log switch.
  static inline bool IsLog = false;
  /// Tester features on; set from the same switch.
  static inline bool IsTestMode = false;
  /// When set, decides IsTestMode at start-up instead of the SDK's log switch: the desktop
  /// shows the testers' shortcuts only when started with --test-mode.
  static inline std::optional<bool> ForcedTestMode;

  /// `tag` + "->" + the values separated by ", " ("null" for a missing value).
  template <typename... Ts>
  static std::string ToLogMessage(std::string_view tag, const Ts&... values) {
    std::string out(tag);
    out.append("->");
    bool first = true;
    ((first ? void(first = false) : void(out.append(", ")), detail::AppendLogValue(out, values)),
     ...);
    return out;
  }

  /// Writes ToLogMessage to the information log, only while IsLog is on.
  template <typename... Ts>
  static void LogDebug(std::string_view tag, const Ts&... values) {
    if (!IsLog) return;
    detail::WriteDebugLog(ToLogMessage(tag, values...));
  }

  /// The argument at `index` as a T, or `defaultValue` when the list is empty, the index is
  /// out of range or the argument holds another type.
  template <typename T>
  static T TryGetArgs(const EventArgs* args, int index, T defaultValue) {
    if (args == nullptr || args->empty()) {
      if (IsLog) {
        detail::WriteDebugLog("GetArgsException on getting index=" + std::to_string(index) +
                              " >>>args is null!!! ");
      }
      return defaultValue;
    }
    if (index < 0 || index >= static_cast<int>(args->size())) {
      if (IsLog) {
        detail::WriteDebugLog("GetArgsException on getting index=" + std::to_string(index) +
                              " >>>error index!!! args Length=" + std::to_string(args->size()));
      }
      return defaultValue;
    }
    if (const T* value = std::any_cast<T>(&(*args)[index])) return *value;
    return defaultValue;
  }
  template <typename T>
  static T TryGetArgs(const EventArgs& args, int index, T defaultValue) {
    return TryGetArgs<T>(&args, index, std::move(defaultValue));
  }

  /// Decimal text of `value` cut (not rounded) to `keepCount` decimals for 0..4.
  static std::string NumberToString(double value, int keepCount, bool isTrimZero = false);
  /// The decimal separator of number texts, detected once.
  static char GetDotChar();
  /// 1234567 -> "1,234,567"; below 1 -> "0".
  static std::string ToThousandsString(int64_t v);
  /// 12345 -> "12.3k", 1234567 -> "1.23m"; below five digits unchanged.
  static std::string ToKMBTUnitString(int64_t v);
  static std::string ToKMBTUnitString(std::string_view numberStr);
  /// 3661 -> "1h 1m 1s" with at most `maxCount` parts.
  static std::string FormatSeconds(int64_t seconds, int maxCount);

  /// The device clock, Unix seconds.
  static int64_t localTimeStamp();
  /// Local date-time of a Unix time, in the device's time zone.
  static LocalDateTime TimeStampToDate(int64_t secondTick);
  /// Unix time of a local date-time (inverse of TimeStampToDate).
  static int64_t DateToTimeStamp(const LocalDateTime& date);

  static bool IsIOS() { return false; }
  static bool IsAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
  }
};

/// Random numbers from the engine's shared generator (seedable with --seed).
class RandomUtil {
 public:
  /// Uniform integer in [min, max).
  static int32_t Range(int32_t min, int32_t max);
  /// Uniform integer in [min, max].
  static int32_t FromTo(int32_t min, int32_t max);
  /// Uniform float in [0, 1].
  static float value();
  /// -1 or +1 with equal chance.
  static int32_t sign();
  /// True with probability `value`, in steps of one millionth.
  static bool IsInChance(double value);
  /// An index drawn with probability proportional to its weight, or -1 when the total is not
  /// positive. `name`, when given, tags the debug log line of the draw.
  static int32_t RandomWeightIndex(const int32_t* weights, size_t count,
                                   const char* name = nullptr);
  template <typename Container>
  requires requires(const Container& c) { std::size(c); }
  static int32_t RandomWeightIndex(const Container& weights, const char* name = nullptr) {
    return RandomWeightIndex(std::data(weights), std::size(weights), name);
  }
};

}  // namespace hd
