// SPDX-License-Identifier: MIT
#include "ui/redeem/redeem_guide_reward_dialog.h"

#include "economy/reward_presenter.h"
#include "game/player.h"
#include "redeem/redeem_presenter.h"
#include "sdk/event_track.h"
#include "ui/main_ui.h"

namespace hd {

// Shows the newcomer's diamond reward and pays it out on closing. OnEnter reads the amount from
// the config and keeps it, so OnClose grants the same number that was displayed. The claim button
// merely closes the page; the payment itself sits in OnClose.
void RedeemGuideRewardDialog::OnInit() {
  SetContentWith("Redeems", "兑换新手奖励页面", FixMode::Center);
}

void RedeemGuideRewardDialog::OnEnter() {
  _valText = contentPane() != nullptr ? contentPane()->GetChild("m_valText") : nullptr;
  _guideRewardDiamondCount = RedeemPresenter::redeemConfig().guideReward;
  if (_valText != nullptr) {
    std::string value = "+";
    value += RewardPresenter::ToDiamondString(_guideRewardDiamondCount);
    _valText->SetText(value);
  }
  const int32_t mainGame =
      Player::redeem != nullptr ? static_cast<int32_t>(Player::redeem->GetGameList()[1]) : 0;
  RedeemEventTrack::SNewGift(mainGame);
}

void RedeemGuideRewardDialog::InitTouchListener() {
  AddButtonClick("btnClaim", [this] { Close(); });
}

void RedeemGuideRewardDialog::OnClose() {
  // Whatever closes the page claims the reward, and only the first time.
  RedeemPresenter* redeem = Player::redeem;
  // _claimed stops a second payment from this dialog, and the presenter's flag stops one from any
  // later dialog. Without a presenter nothing is granted, as the claim could not be recorded.
  if (_claimed || redeem == nullptr || redeem->isReceiveGuideVal()) return;
  _claimed = true;
  RedeemEventTrack::GetNewGift();
  redeem->SetIsReceiveGuideVal(true);
  if (Player::reward != nullptr) Player::reward->AddDiamondWithFlyEffect(_guideRewardDiamondCount);
  // Runs after the received flag is set, so the HUD updates against the new state.
  if (MainUI::Instance != nullptr) MainUI::Instance->UpdateShareRewardType();
}

}  // namespace hd
