// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace hd {

/// The pictures that show the cash-like currency, each with the base address of its
/// replacement in the "diamond_icon" package. A game with its own look uses the base address
/// followed by "_" and the game's code ("ui://diamond_icon/ico_usd_rb").
class DiamondIconConfig {
 public:
  using Pair = std::pair<std::string_view, std::string_view>;
  static constexpr std::array<Pair, 16> config = {{
      {"ui://Main/美元币", "ui://diamond_icon/ico_usd"},
      {"ui://Common/美元币", "ui://diamond_icon/ico_usd"},
      {"ui://Main/球美元2", "ui://diamond_icon/ico_usd"},
      {"ui://Main/img_pop_dollar", "ui://diamond_icon/ico_reward"},
      {"ui://Main/ico_WIHORAWAL", "ui://diamond_icon/ico_redeem_btn"},
      {"ui://Main/img_reward", "ui://diamond_icon/ico_reward_gold"},
      {"ui://Main/绿球", "ui://diamond_icon/绿球"},
      {"ui://Common/美元旋转", "ui://diamond_icon/钻石旋转"},
      {"ui://Redeems/ico_Diamond", "ui://diamond_icon/ico_usd"},
      {"ui://Redeems/钻石组", "ui://diamond_icon/ico_convert"},
      {"ui://Redeems/icon_cash_4", "ui://diamond_icon/ico_reward"},
      {"ui://Redeems/diamondLights", "ui://diamond_icon/diamondLights"},
      {"ui://Bandit/gb_10", "ui://diamond_icon/gb_10"},
      {"ui://Bandit/gb_25", "ui://diamond_icon/gb_25"},
      {"ui://Bandit/gb_50", "ui://diamond_icon/gb_50"},
      {"ui://Bandit/gb_100", "ui://diamond_icon/gb_100"},
  }};
};

}  // namespace hd
