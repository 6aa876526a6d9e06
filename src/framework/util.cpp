// SPDX-License-Identifier: MIT
#include "framework/util.h"

#include "framework/saturating.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "platform/device_clock.h"
#include "platform/engine_random.h"
#include "platform/log.h"

namespace hd {
namespace detail {

void WriteDebugLog(std::string_view message) {
  log::Info(message);
}

}  // namespace detail

namespace {

// Indexed by the number of three-digit groups below the leading digits. Entry 0 is not reached,
// since texts under five characters are returned before the lookup.
constexpr char kUnitList[5] = {'\0', 'k', 'm', 'b', 't'};
constexpr const char* kTimeFormatStrList[4] = {"d", "h", "m", "s"};

std::string FormatFixed(double value, int decimals) {
  char buf[512];
  // snprintf returns the length it needed, not what it wrote, so the length is clamped below to
  // what `buf` holds.
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  if (n < 0) return "0";
  return std::string(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// Days since 1970-01-01 to a civil date and back (proleptic Gregorian).
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last, so month
  // lengths need no leap-year case. Day 0 becomes 719468, which is era 4, year 369 of it, day 306,
  // and comes out as 1970-01-01.
  z += 719468;
  // An era is 400 years, or 146097 days. The adjustment for negative `z` makes the division round
  // down, which keeps `doe` within 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // `mp` counts months from March as 0, so 10 and 11 are January and February, which belong to the
  // next calendar year.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Inverse of CivilFromDays with the same March-based year. `m` must be 1..12; `d` is simply added,
// so January 32 gives the day number of February 1.
int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division rounds toward zero, so one is taken off when the signs differ and a remainder is
  // left: -1 / 86400 gives -1 instead of 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::string LocalDateTime::Format() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d/%02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

std::string Util::NumberToString(double value, int keepCount, bool isTrimZero) {
  std::string text;
  // For 0..4 decimals the value is scaled, truncated and scaled back, then a tenth of the last
  // kept place is added so that binary error cannot print the digit below. With two decimals 3.149
  // becomes 314, then 3.141, and prints "3.14".
  switch (keepCount) {
    case 0:
      text = FormatFixed(std::trunc(value) + 0.1, 0);
      break;
    case 1:
      text = FormatFixed(std::trunc(value * 10) * 0.1 + 0.01, 1);
      break;
    case 2:
      text = FormatFixed(std::trunc(value * 100) * 0.01 + 0.001, 2);
      break;
    case 3:
      text = FormatFixed(std::trunc(value * 1000) * 0.001 + 0.0001, 3);
      break;
    case 4:
      text = FormatFixed(std::trunc(value * 10000) * 0.0001 + 0.00001, 4);
      break;
    default:
      // Other counts are rounded by the formatter, not cut; a negative count acts as 0, so 2.7
      // gives "3".
      text = FormatFixed(value, keepCount < 0 ? 0 : keepCount);
      break;
  }
  if (isTrimZero) {
    size_t dot = text.find('.');
    // Trimming needs a decimal point, otherwise "100" would shrink to "1". "2.50" becomes "2.5"
    // and "2.00" becomes "2".
    if (dot != std::string::npos && dot > 0) {
      while (!text.empty() && text.back() == '0')
        text.pop_back();
      if (!text.empty() && text.back() == '.') text.pop_back();
    }
  }
  return text;
}

char Util::GetDotChar() {
  // Formats a sample number to see which separator the C locale yields. The static keeps the first
  // answer, so a later locale change goes unnoticed.
  static const char dot = NumberToString(3.1415, 2).find(',') != std::string::npos ? ',' : '.';
  return dot;
}

std::string Util::ToThousandsString(int64_t v) {
  if (v < 1) return "0";
  std::string digits = std::to_string(v);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  // `lead` is the size of the short first group. For 1234567 it is 1, so commas go before indexes
  // 1 and 4; for 123456 it is 0, and the `i != 0` test prevents a leading comma.
  const size_t lead = digits.size() % 3;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i >= lead && i != 0 && (i - lead) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Util::ToKMBTUnitString(int64_t v) {
  return ToKMBTUnitString(std::to_string(v));
}

// Works on characters without parsing them, so it expects plain digits, and it cuts rather than
// rounds. Below 15 digits the result keeps the first three.
std::string Util::ToKMBTUnitString(std::string_view text) {
  const size_t length = text.size();
  if (length < 5) return std::string(text);
  const size_t groups = length / 3;
  const size_t rest = length - 3 * groups;
  const char dot = GetDotChar();
  std::string out;
  // From 15 digits on the unit stays 't' and the number in front grows, which also keeps the index
  // within `kUnitList`: 16 digits give four digits and 't'.
  if (groups >= 5) {
    out.append(text.substr(0, length - 12));
    out.push_back('t');
  } else if (rest == 0) {
    out.append(text.substr(0, 3));
    // A full leading group counts in `groups` too, hence the minus one: 123456 has two groups but
    // takes 'k'.
    out.push_back(kUnitList[groups - 1]);
  } else if (rest == 1) {
    out.push_back(text[0]);
    out.push_back(dot);
    out.append(text.substr(1, 2));
    out.push_back(kUnitList[groups]);
  } else {
    out.append(text.substr(0, 2));
    out.push_back(dot);
    out.push_back(text[2]);
    out.push_back(kUnitList[groups]);
  }
  return out;
}

// A unit is written when it or the next larger unit is non-zero, so inner zeros stay: 86700 with
// four parts gives "1d 0h 5m 0s". Once `maxCount` parts are written, smaller units are dropped.
std::string Util::FormatSeconds(int64_t seconds, int maxCount) {
  const int64_t days = seconds / 86400;
  const int64_t dayRest = seconds % 86400;
  const int64_t hourRest = seconds % 3600;
  const int64_t s = seconds % 60;
  std::string text;
  int parts = 0;
  if (seconds >= 86400 && maxCount >= 1) {
    text += std::to_string(days) + kTimeFormatStrList[0] + " ";
    parts = 1;
  }
  if (!(seconds < 86400 && dayRest < 3600)) {
    if (parts < maxCount) {
      text += std::to_string(dayRest / 3600) + kTimeFormatStrList[1] + " ";
      ++parts;
    }
  }
  if (!(dayRest < 3600 && hourRest < 60)) {
    if (parts < maxCount) {
      text += std::to_string(hourRest / 60) + kTimeFormatStrList[2] + " ";
      ++parts;
    }
  }
  if (!(hourRest < 60 && s == 0)) {
    if (parts < maxCount) {
      text += std::to_string(s) + kTimeFormatStrList[3];
      return text;
    }
  }
  if (s == 0 && parts == 0) text = "0s";
  return text;
}

int64_t Util::localTimeStamp() {
  return DeviceClock::NowSeconds();
}

LocalDateTime Util::TimeStampToDate(int64_t secondTick) {
  // The addition saturates, so an extreme timestamp cannot overflow before the date is split.
  const int64_t local = SaturatingAdd(secondTick, DeviceClock::UtcOffsetSeconds());
  // Rounding down keeps `secondOfDay` within 0..86399 before 1970 as well: local second -1 is day
  // -1, 23:59:59.
  const int64_t days = FloorDiv(local, 86400);
  const int64_t secondOfDay = local - days * 86400;
  LocalDateTime date;
  CivilFromDays(days, date.year, date.month, date.day);
  date.hour = static_cast<int>(secondOfDay / 3600);
  date.minute = static_cast<int>(secondOfDay % 3600 / 60);
  date.second = static_cast<int>(secondOfDay % 60);
  return date;
}

// Subtracts the offset that TimeStampToDate adds. The offset is asked for without a date, so a
// round trip holds only while it stays the same between the two calls.
int64_t Util::DateToTimeStamp(const LocalDateTime& date) {
  const int64_t days = DaysFromCivil(date.year, date.month, date.day);
  return days * 86400 + date.hour * 3600 + date.minute * 60 + date.second -
         DeviceClock::UtcOffsetSeconds();
}

int32_t RandomUtil::Range(int32_t min, int32_t max) {
  return EngineRandom::Range(min, max);
}

int32_t RandomUtil::FromTo(int32_t min, int32_t max) {
  // Reversed bounds return `min` without drawing, so the shared generator does not advance.
  if (max < min) return min;
  std::uniform_int_distribution<int64_t> dist(min, max);
  return static_cast<int32_t>(dist(EngineRandom::Generator()));
}

float RandomUtil::value() {
  return EngineRandom::Value();
}

int32_t RandomUtil::sign() {
  return Range(0, 2) == 0 ? -1 : 1;
}

bool RandomUtil::IsInChance(double value) {
  if (value <= 0) return false;
  if (value >= 1) return true;
  // 0.25 becomes a threshold of 250000 out of 1000000. Chances under one millionth truncate to 0
  // and never succeed.
  const int32_t r = Range(0, 1000000);
  return r < static_cast<int32_t>(std::trunc(value * 1000000));
}

// Draws `r` in 1..total and returns the first index whose running sum reaches it. Weights {2, 0,
// 3} give index 0 for 1..2 and index 2 for 3..5, so a zero weight is not picked. Weights should be
// non-negative, or the proportions no longer hold.
int32_t RandomUtil::RandomWeightIndex(const int32_t* weights, size_t count, const char* name) {
  // Summed in 64 bits because 32-bit weights can overflow their own type.
  int64_t total = 0;
  for (size_t i = 0; i < count; ++i)
    total += weights[i];
  if (total <= 0) {
    if (name != nullptr && Util::DebugLogOn()) {
      Util::LogDebug(name, "totalKey:" + std::to_string(total));
    }
    return -1;
  }
  std::uniform_int_distribution<int64_t> dist(1, total);
  const int64_t r = dist(EngineRandom::Generator());
  if (name != nullptr && Util::DebugLogOn()) {
    Util::LogDebug(name, "randomKey:" + std::to_string(r) + ", totalKey:" + std::to_string(total));
  }
  int64_t running = 0;
  for (size_t i = 0; i < count; ++i) {
    running += weights[i];
    if (r <= running) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace hd
