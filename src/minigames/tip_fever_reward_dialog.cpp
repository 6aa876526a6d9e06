// SPDX-License-Identifier: MIT
#include "minigames/tip_fever_reward_dialog.h"

#include "economy/reward_presenter.h"
#include "framework/s_player.h"
#include "framework/tw.h"
#include "framework/util.h"
#include "game/player.h"
#include "gameplay/extend_tools.h"
#include "gameplay/game_presenter.h"
#include "gameplay/game_ui_ports.h"
#include "gameplay/play_stats.h"
#include "minigames/delayed_button.h"
#include "minigames/fever_reward_flight.h"
#include "platform/ui/controller.h"
#include "sdk/ad_point_id.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_tag_helper.h"
#include "services/s_vibration_manager.h"

namespace hd {
namespace {

// Shows the fever reward and offers to double it, through a free use or a rewarded video. OnInit
// fills in the amounts, OnEnter picks the button page and listens for the video's reward, and both
// routes meet in Payout. Payout plays the x2 marks, starts the reward flight and closes the
// dialog. `_flyPar` is the shared latch: once it is set, the buttons and further payouts do
// nothing. Declining closes at once and leads to either the rating prompt or a full-screen ad.
constexpr const char* kEvaluateKey = "TipFeverRewardDialog_evaluate";

// Converts the middle of the object to stage coordinates; a missing object gives the zero point,
// so the flight still has a start.
Vec2 CentreOf(GObject* obj) {
  if (obj == nullptr) return {};
  return obj->LocalToGlobal({obj->width() / 2, obj->height() / 2});
}

}  // namespace

TipFeverRewardDialog::TipFeverRewardDialog() : _adVideo(&AdPointId::VIDEO_FEVER_DOUBLE) {}

void TipFeverRewardDialog::OnInit() {
  SetContentWith("Main", "TipFeverReward");
  const GamePresenter* game = Player::game;
  const int64_t coin = game != nullptr ? game->FeverCoin() : 0;
  const int64_t diamond = game != nullptr ? game->FeverDiamond() : 0;
  if (GObject* text = names()["Coin"].asObject())
    text->SetText(std::string("+").append(Util::ToKMBTUnitString(coin)));
  if (GObject* text = names()["Dollar"].asObject())
    text->SetText(std::string("+").append(RewardPresenter::ToAtomDiamondString(diamond)));
  noThanksBtn = names()["thanksBtn"].asObject();
  _btnCtrl = contentPane() != nullptr ? contentPane()->GetController("c1") : nullptr;
  _multipleText1 = names()["multipleText1"].asObject();
  _multipleText2 = names()["multipleText2"].asObject();
  for (GObject* mark : {_multipleText1, _multipleText2}) {
    // Hidden until Payout, which sets their text and shows them.
    if (mark != nullptr) mark->SetVisible(false);
  }
}

void TipFeverRewardDialog::OnEnter() {
  ++PlayStats::Current().feverRewardsPaid;
  ShowButtonAfter(noThanksBtn, kThanksDelay);
  const ValidAdCountResult uses = GameAdDelegateHelper::instance().GetValidAdCountResult(_adVideo);
  // Without a free use left the video page is shown and a video is loaded ahead of the click;
  // otherwise the Free page appears and no video is requested here.
  if (uses.validFreeCount <= 0) {
    if (_btnCtrl != nullptr) _btnCtrl->SetSelectedPage("Play");
    _videoBtnStatics.CheckShowStatics([this] { GameTagHelper::instance().AdPageShow(_adVideo); });
    GameTagHelper::instance().LoadVideo(_adVideo);
  } else if (_btnCtrl != nullptr) {
    _btnCtrl->SetSelectedPage("Free");
  }
  if (Player::ad != nullptr) {
    Player::ad->listener.OnVideoAdReward(this, [this](const AdPointId* point) {
      // Rewards are matched by the address of the ad point, so one earned at another placement
      // does not pay out here.
      if (point == _adVideo) Payout();
    });
  }
  GameAdDelegateHelper::instance().LoadFullFeverReward();
}

void TipFeverRewardDialog::InitTouchListener() {
  AddButtonClick(
      "PlayBtn",
      [this] {
        if (_flyPar) return;
        ExtendTools::PlaySound("看视频按钮音效");
        _videoBtnStatics.CheckClickStatics(
            [this] { GameTagHelper::instance().AdPageClick(_adVideo); });
        GameTagHelper::instance().ClickVideoButton(_adVideo);
      },
      kClickInterval);
  AddButtonClick(
      "FreeBtn",
      [this] {
        if (_flyPar) return;
        ExtendTools::PlaySound("通用点击按钮音效");
        // The free use is recorded before the payout; the latch test above keeps a second click
        // during the animation from using up another.
        if (Player::ad != nullptr) Player::ad->AddCount(_adVideo, AdPresenter::UsedType::FREE, 1);
        Payout();
      },
      kClickInterval);
  AddButtonClick(
      noThanksBtn,
      [this] {
        if (_flyPar) return;
        ExtendTools::PlaySound("通用点击按钮音效");
        Close();
        // The prompt and the ad exclude each other: the ad is shown only when no prompt was
        // scheduled.
        if (!CheckEvaluate()) GameAdDelegateHelper::instance().ShowFullCloseFeverReward();
      },
      kClickInterval);
}

// Reached from the free button and from the ad listener, whose reward may arrive when the dialog
// is no longer open. The latch is set before anything else, so a repeated reward neither counts
// nor pays twice.
void TipFeverRewardDialog::Payout() {
  if (_flyPar || !isOpen()) return;
  _flyPar = true;
  ++PlayStats::Current().feverRewardsDoubled;
  const GamePresenter* game = Player::game;
  const int64_t coin = game != nullptr ? game->FeverCoin() : 0;
  const int64_t diamond = game != nullptr ? game->FeverDiamond() : 0;
  // Positions and amounts are fixed now and captured by value, so the delayed flight does not
  // depend on later changes to the layout or the fever state.
  const Vec2 coinStart = CentreOf(names()["n28"].asObject());
  const Vec2 dollarStart = CentreOf(names()["n27"].asObject());
  for (GObject* mark : {_multipleText1, _multipleText2}) {
    if (mark == nullptr) continue;
    mark->SetText("x2");
    mark->SetVisible(true);
    tw::RunTween(mark, tw::Sequence({tw::ScaleTo(0.25f, 3.5f, tw::Ease::OutQuart),
                                     tw::ScaleTo(0.3f, 1.0f, tw::Ease::InQuart)}));
  }
  // The flight is started by value on the stage: it outlives this dialog.
  tw::RunTween(this, tw::Sequence({tw::Delay(kFlightDelay),
                                   tw::Callback([this, coinStart, dollarStart, coin, diamond] {
                                     if (SVibrationManager* v = SVibrationManager::instance())
                                       v->ShortVibrate();
                                     tw::RunTween(this, tw::Shake(0.3f, 8));
                                     FeverRewardFlight::Start(coinStart, dollarStart, coin,
                                                              diamond);
                                   })}));
  // Runs beside the flight sequence on its own delay. The result of CheckEvaluate is ignored
  // because no ad follows on this route.
  tw::RunTween(this, tw::Sequence({tw::Delay(kCloseDelay), tw::Callback([this] {
                                     CheckEvaluate();
                                     Close();
                                   })}));
}

// Returns true when the prompt has been scheduled, not when it has opened. The first-reward flag
// is set at once, without waiting for the delay.
bool TipFeverRewardDialog::CheckEvaluate() {
  GamePresenter* game = Player::game;
  if (game == nullptr || !game->AllShowEvaluate(GamePresenter::EvaluateFrom::FirstFeverReward))
    return false;
  game->SetEvaluateForFirstFeverReward(true);
  // Uses the player's timer and captures nothing from the dialog, because the dialog is closed
  // around the time this is scheduled. The dialogs port is looked up only when the timer fires,
  // and a null one skips the prompt.
  SPlayer::timer().SetTimer(
      kEvaluateDelay,
      [] {
        if (ISceneDialogs* dialogs = GameUiPorts::dialogs())
          dialogs->OpenEvaluate(
              static_cast<int32_t>(GamePresenter::EvaluateFrom::FirstFeverReward));
      },
      kEvaluateKey, 1);
  return true;
}

}  // namespace hd
