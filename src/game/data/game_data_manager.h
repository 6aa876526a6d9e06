// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace hd {

/// The four shot counters kept as plain integer settings (0 when absent). Main thread only.
class GameDataManager {
 public:
  static constexpr std::string_view kPerfectKey = "ball_perfect";
  static constexpr std::string_view kGoodKey = "ball_good";
  static constexpr std::string_view kMissKey = "ball_miss";
  static constexpr std::string_view kErrorKey = "ball_error";

  static int32_t GetPerfectCnt();
  static int32_t GetGoodCnt();
  static int32_t GetMissCnt();
  static int32_t GetErrorCnt();
  /// The setters ask the data manager for a flush at the end of the frame, so a counter is
  /// as durable as the records written in the same frame.
  static void SetMissCnt(int32_t value);
  static void SetErrorCnt(int32_t value);
};

}  // namespace hd
