// SPDX-License-Identifier: MIT
#include "minigames/bandit_prize_dialog.h"

#include <algorithm>
#include <cmath>

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "game/player.h"
#include "gameplay/ball_data.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "minigames/slot_view_config.h"
#include "platform/ui/transition.h"
#include "redeem/diamond_icon_manager.h"
#include "sdk/game_ad_delegate_helper.h"

namespace hd {

// Shows the icon of a slot win, then pays it from a one-shot timer rather than from the dialog
// itself. InitData keeps the win type, OnEnter draws it and arms the timer, and the static Pay
// turns it into ball drops, an interstitial request and the closing of the dialog. A second timer,
// on the game presenter, then lowers the counts of waiting balls.
void BanditPrizeDialog::InitData(const EventArgs& args) {
  _winType = TryGetArgs<int32_t>(args, 0, 0);
}

void BanditPrizeDialog::OnInit() {
  SetContentWith("Bandit", "BanditPrize", FixMode::Full);
}

void BanditPrizeDialog::OnEnter() {
  if (GObject* n0 = names()["n0"].asObject())
    n0->SetIcon(DiamondIconManager::GetUrlItem(SlotViewConfig::GetItemUrl(_winType)));
  if (GComponent* content = contentPane()) {
    if (Transition* come = content->GetTransition("come")) come->Play();
  }
  // By value: the payment must not depend on the dialog still being there.
  const int32_t winType = _winType;
  SPlayer::timer().SetTimer(
      kShowSeconds, [winType] { Pay(winType); }, kDelayKey, 1);
}

void BanditPrizeDialog::Pay(int32_t winType) {
  const int32_t blueBall = SlotViewConfig::WinTypeToBlueBall(winType);
  const int32_t goldBall = SlotViewConfig::WinTypeToGoldBall(winType);
  const float nan = std::nanf("");
  if (BasketManager* shooter = BasketManager::Instance()) {
    if (goldBall > 0) shooter->AddDrop(BallTypeEm::GoldBall, goldBall, nan, 0.1f, 0);
    if (blueBall > 0) shooter->AddDrop(BallTypeEm::DollarBall, blueBall, nan, 0.1f, 0);
  }
  // Blue goes before gold, so n counts one colour. It sizes both the interstitial request and the
  // release delay: 100 balls give 100 × 0.01 = 1 s.
  const int32_t n = blueBall > 0 ? blueBall : goldBall;
  if (n > 0) GameAdDelegateHelper::instance().ShowFullCloseSlotReward(n);
  SDialogManager::instance().CloseDialog<BanditPrizeDialog>();
  if (GamePresenter* game = Player::game) {
    game->timer.SetTimer(
        static_cast<float>(n) * 0.01f,
        [blueBall, goldBall] {
          GamePresenter* g = Player::game;
          if (g == nullptr) return;
          // Subtracting only this win's balls leaves others still counted as waiting, and the
          // clamp keeps the count from going below 0.
          g->SetWaitSlotBlueBall(std::max(0, g->waitSlotBlueBall() - blueBall));
          g->SetWaitSlotGoldBall(std::max(0, g->waitSlotGoldBall() - goldBall));
        },
        std::nullopt, 1);
  }
}

}  // namespace hd
