// SPDX-License-Identifier: MIT
#include "skinchip/skin_chip_summary.h"

#include "game/player.h"
#include "skinchip/skin_chip_presenter.h"

namespace hd {

// All four values stay 0 while there is no presenter or its record is not bound yet. Chips add up
// every stored counter, while redeemable walks the configured skins of the shown games, so the two
// need not cover the same skins.
nlohmann::json SkinChipSummaryJson() {
  size_t skins = 0;
  int64_t chips = 0;
  int redeemable = 0;
  int32_t starClick = 0;
  if (SkinChipPresenter* presenter = Player::skinChip; presenter && presenter->data()) {
    const SkinChipData& data = *presenter->data();
    skins = data.skinDatas.size();
    for (const auto& [key, skin] : data.skinDatas)
      chips += skin.curCount;
    starClick = data.starClick;
    for (GameOutType game : presenter->AllGameTypes()) {
      const auto* list = SkinChipPresenter::skinChipConfig().GameList(static_cast<int32_t>(game));
      if (list == nullptr) continue;
      for (size_t i = 0; i < list->size(); ++i) {
        const auto position = static_cast<int32_t>(i + 1);
        const SkinData* skin = presenter->FindRewardChipData(game, position);
        const int64_t target = (*list)[i].maxVal();
        // Without the target check, a skin with target 0 would count as full at 0 chips. With a
        // target of 100000, 99999 does not count.
        if (skin != nullptr && target > 0 && skin->curCount >= target) ++redeemable;
      }
    }
  }
  return {{"skins", skins}, {"chips", chips}, {"redeemable", redeemable}, {"starClick", starClick}};
}

}  // namespace hd
