// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// The day clock's stored record: the decimal time, createTime, playTime and loginTime
/// joined by "," ("1555100000,0,0,0"), as UTF-8 and then Base64, under "S_GameTimeData".
struct GameTimeText {
  static constexpr std::string_view kKey = "S_GameTimeData";
  static constexpr std::string_view kDefaultText = "1555100000,0,0,0";

  enum class Status {
    Ok,
    /// Fewer than four parts: the caller keeps its defaults (not an error).
    TooFewParts,
    /// A part of the first four is not a 64-bit decimal integer.
    NotInteger,
  };

  struct Parsed {
    Status status = Status::TooFewParts;
    /// time, createTime, playTime, loginTime (valid when status is Ok).
    std::array<int64_t, 4> values{};
  };

  /// Parses the plain text (after Base64). Parts after the fourth are ignored.
  static Parsed Parse(std::string_view text);
  static std::string Format(const std::array<int64_t, 4>& values);
};

}  // namespace hd
