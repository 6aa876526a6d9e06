// SPDX-License-Identifier: MIT
#include "game/game_sdk_data.h"

namespace hd {

std::string GameSdkData::GetDataStr() const {
  // Spells booleans as True and False; std::to_string would promote them to int and give 1 and 0.
  auto text = [](bool v) { return v ? "True" : "False"; };
  return std::string("GameSdkData{openMoney=") + text(openMoney) +
         "showSkinStarInterval=" + std::to_string(showSkinStarInterval) +
         "showAddRedeem=" + text(showAddRedeem) + "}";
}

}  // namespace hd
