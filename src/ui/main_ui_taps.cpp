// SPDX-License-Identifier: MIT
// MainUI: what the HUD's buttons and the shoot area do.

#include "ui/main_ui.h"

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/util.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "gameplay/scene_manager_x.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "ui/main_ui_parts.h"

namespace hd {

using namespace hud;

// -- Taps --------------------------------------------------------------------------------------

void MainUI::BindTaps() {
  // A missing button is skipped rather than dereferenced, so a HUD layout may leave out any of the
  // buttons bound here.
  auto bind = [this](GObject* obj, std::function<void()> handler) {
    if (obj == nullptr) return;
    obj->OnClick(this, std::move(handler));
  };
  bind(FindObj(_topBar, "BtnSetting"), [this] {
    ClickSound();
    Click(3);
    CallScreen(screens.openSetting, "settings");
  });
  // Coin and dollar share one handler and differ only in the index reported to the statistics. The
  // lambda is copied into both click handlers, so it doesn't matter that this local ends with the
  // method.
  auto onCurrency = [this](int32_t index) {
    if (AnyDialog() || !Player::isShowRealMoney()) return;
    ClickSound();
    Click(index);
    CallScreen(screens.openRedeem, "redeem");
  };
  bind(FindObj(_topBar, "BtnCoin"), [onCurrency] { onCurrency(1); });
  bind(FindObj(_topBar, "BtnDollar"), [onCurrency] { onCurrency(2); });
  bind(FindObj(_topBar, "BtnTip"), [] {});
  bind(_lightBtn, [this] { OnPropTap(HudProp::Light); });
  bind(_clearBtn, [this] { OnPropTap(HudProp::Clear); });
  bind(_enlargeBtn, [this] { OnPropTap(HudProp::Enlarge); });
  bind(_collectionBtn, [] {});
  // The fever tip stays shut while fever time runs. With no game at all the tap still goes
  // through, because the null check only protects the IsFeverTime call.
  bind(_btnFever, [this] {
    if (AnyDialog() || (Player::game != nullptr && Player::game->IsFeverTime())) return;
    ClickSound();
    Click(8);
    CallScreen(screens.openTipFever, "fever tip");
  });
  bind(FindObj(_ui.get(), "testBtn"), [] {
    if (AnyDialog() || !Util::IsTestMode) return;
    CallScreen(screens.openTestPanel, "test panel");
  });
  bind(FindObj(_ui.get(), "shareBtn"), [this] {
    GameTagHelper::instance().Statics512("c_share_icon", std::nullopt, std::nullopt, nullptr);
    for (const char* sub : {"diamond", "rbcoin"})
      SelectPage(Find<GComponent>(_shareBtn, sub), "anim", "close");
    GameTagHelper::instance().EnterShare(1);
  });
  bind(FindObj(_ui.get(), "Shoot"), [this] { OnShoot(); });
}

void MainUI::Click(int32_t cIndex) {
  GameStatisticsHelper::instance().ClickMainSceneButton(cIndex);
}

// A prop tap passes its cooldown first and the remaining ad count second; only then does the
// prop's dialog open. Nothing is spent here.
void MainUI::OnPropTap(HudProp prop) {
  GamePresenter* game = Player::game;
  if (AnyDialog() || game == nullptr) return;
  float cd = 0;
  int32_t cIndex = 0;
  switch (prop) {
    case HudProp::Enlarge:
      cd = game->EnlargeCd(), cIndex = 5;
      break;
    case HudProp::Clear:
      cd = game->BaffleCd(), cIndex = 7;
      break;
    case HudProp::Light:
      cd = game->LightCd(), cIndex = 6;
      break;
  }
  // A prop still cooling down ignores the tap silently: no sound and no click in the statistics.
  if (cd > 0) return;
  if (prop == HudProp::Clear) {
    ClickSound();
    Click(cIndex);
  } else {
    Click(cIndex);
    ClickSound();
  }
  // The click has been counted by now, so a tap on a prop with nothing left today still shows up
  // in the statistics before the tip appears.
  const ValidAdCountResult uses =
      GameAdDelegateHelper::instance().GetValidAdCountResult(&PointOf(prop));
  if (uses.totalRemain <= 0) {
    if (screens.bigTips) {
      screens.bigTips(ResultCode::TodayUsedUp);
    } else {
      Util::LogDebug("MainUI", "TodayUsedUp");
    }
    return;
  }
  if (screens.openProp) {
    screens.openProp(prop);
  } else {
    Util::LogDebug("MainUI", "no prop dialog installed");
  }
}

void MainUI::OnShoot() {
  if (isInHoldShootDelay) return;
  if (SceneManagerX* scene = SceneManagerX::Instance(); scene != nullptr && scene->IsPause())
    return;
  BasketManager::Shoot(false);
}

// Blocks OnShoot for `delay` by raising a flag that a one-shot timer lowers. A call during a
// running delay goes through the same key, and the flag stays up meanwhile.
void MainUI::HoldShootDelay(float delay) {
  STimer& shared = SPlayer::timer();
  if (isInHoldShootDelay) shared.ResumeTimerByKey(HoldShootDelayKey);
  isInHoldShootDelay = true;
  shared.SetTimer(
      delay,
      [] {
        // The timer belongs to SPlayer and may fire after this HUD is gone, hence the lookup
        // through Instance instead of a captured `this`.
        if (MainUI::Instance != nullptr) MainUI::Instance->isInHoldShootDelay = false;
      },
      HoldShootDelayKey, 1);
}

void MainUI::CheckNewPlayer() {
  if (Player::game == nullptr || Player::game->IsGuide()) return;
  if (AnyDialog()) {
    // Never over another screen (the redeem introduction may go on in its own dialogs): once
    // the screen has been free for a moment.
    SDialogManager::instance().AddDialogToWaitList([] {
      // The retry runs every check again, since the game may have ended or another dialog may have
      // opened while it waited.
      if (MainUI::Instance != nullptr) MainUI::Instance->CheckNewPlayer();
    });
    return;
  }
  // Closing the tutorial grants the new-player gift (GuideDialog).
  CallScreen(screens.openGuide, "guide");
}

}  // namespace hd
