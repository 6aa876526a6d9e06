// SPDX-License-Identifier: MIT
#include "minigames/tip_slot_dialog.h"

#include "game/player.h"
#include "gameplay/extend_tools.h"
#include "gameplay/game_presenter.h"
#include "minigames/delayed_button.h"
#include "sdk/ad_point_id.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"

namespace hd {

// Ad points are told apart by address: OnVideoReward compares this pointer with the one the
// listener passes.
TipSlotDialog::TipSlotDialog() : _adVideo(&AdPointId::VIDEO_SLOT_AGAIN) {}

void TipSlotDialog::OnInit() {
  SetContentWith("Main", "TipSlot");
  noThanksBtn = names()["thanksBtn"].asObject();
  _videoBtnStatics.CheckShowStatics([this] { GameTagHelper::instance().AdPageShow(_adVideo); });
  GameTagHelper::instance().LoadVideo(_adVideo);
  if (Player::ad != nullptr) {
    Player::ad->listener.OnVideoAdReward(this,
                                         [this](const AdPointId* point) { OnVideoReward(point); });
  }
}

void TipSlotDialog::OnEnter() {
  ShowButtonAfter(noThanksBtn, kThanksDelay);
}

void TipSlotDialog::InitTouchListener() {
  AddButtonClick(
      "PlayBtn",
      [this] {
        ExtendTools::PlaySound("看视频按钮音效");
        _videoBtnStatics.CheckClickStatics(
            [this] { GameTagHelper::instance().AdPageClick(_adVideo); });
        GameTagHelper::instance().ClickVideoButton(_adVideo);
      },
      0);
  AddButtonClick(noThanksBtn, [this] {
    ExtendTools::PlaySound("通用点击按钮音效");
    Close();
  });
}

void TipSlotDialog::OnVideoReward(const AdPointId* point) {
  // The listener passes the ad point that paid, so rewards for other points are dropped.
  // _spinAgain lets one dialog grant at most one free spin, and a dialog that is no longer open
  // grants none.
  if (point != _adVideo || _spinAgain || !isOpen()) return;
  GamePresenter* game = Player::game;
  // Without a game nothing is marked as bought and the dialog stays open, so the player can still
  // decline.
  if (game == nullptr) return;
  GameStatisticsHelper::instance().SlotShow(game->spinToday(), 2);
  // Set before Close so that OnClose sees a bought spin and does not also call
  // OnSlotAgainShowFinish.
  _spinAgain = true;
  Close();
  game->SpinAgain();
}

void TipSlotDialog::OnClose() {
  // Declined, or closed any other way: the next spin may start. A bought spin-again is the
  // offer's end by itself.
  if (!_spinAgain && Player::game != nullptr) Player::game->OnSlotAgainShowFinish();
}

}  // namespace hd
