// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "minigames/slot_spin_config.h"

namespace hd {

/// The game's slot machine table: the ten symbols (SlotWinType ids with their "Bandit"
/// pictures) in reel order, the reel tuning, and what each result pays in prize balls.
class SlotViewConfig {
 public:
  /// The SlotWinType member names, by value.
  static const std::array<std::string_view, 11>& nameList();
  /// The reels' tuning: the defaults with no tick vibration and the reel-stop sound.
  static const SlotSpinConfig& config();
  /// The icon of symbol `id`; empty when there is none.
  static std::string GetItemUrl(int32_t id);
  /// Coin balls of a result: GoldX10..GoldX100 pay 10, 25, 50, 100; anything else 0.
  static int32_t WinTypeToGoldBall(int32_t winType);
  /// Dollar balls of a result: BlueX10..BlueX100 pay 10, 25, 50, 100; anything else 0.
  static int32_t WinTypeToBlueBall(int32_t winType);
  /// The order the symbols start in on every reel.
  static constexpr std::array<int32_t, 10> kStartOrder = {2, 1, 9, 3, 8, 4, 7, 5, 6, 10};
};

}  // namespace hd
