// SPDX-License-Identifier: MIT
#include "redeem/redeem_summary.h"

#include "game/player.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/redeem_presenter.h"

namespace hd {

// Gathers the redeem presenter's game list and cash-out record count into one JSON object; without
// a presenter the list is empty and orders is 0, yet the main game is still asked for.
nlohmann::json RedeemSummaryJson() {
  nlohmann::json games = nlohmann::json::array();
  size_t orders = 0;
  if (RedeemPresenter* redeem = Player::redeem) {
    for (RedeemGameType type : redeem->GetGameList())
      games.push_back(RedeemGameTypeName(type));
    if (const RedeemData* data = redeem->data()) orders = data->cashOutRecords.size();
  }
  return {
      {"gameList", std::move(games)},
      {"mainGame", DiamondIconManager::mainPushGameId()},
      {"orders", orders},
  };
}

}  // namespace hd
