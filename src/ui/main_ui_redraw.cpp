// SPDX-License-Identifier: MIT
// MainUI: redraws on presenter events and the per-frame work.

#include "ui/main_ui.h"

#include <algorithm>

#include "economy/calculate_presenter.h"
#include "framework/s_player.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/game_presenter.h"
#include "gameplay/scene_manager_x.h"
#include "platform/engine_time.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_text_field.h"
#include "redeem/diamond_icon_manager.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_tag_helper.h"
#include "ui/main_ui_parts.h"

namespace hd {

using namespace hud;

// -- Redraw handlers ---------------------------------------------------------------------------

void MainUI::RefresCurrency() {
  // The button is hidden only when the feature is off and no fever is running, so a fever already
  // under way keeps its countdown in view. A missing calculator counts as not off.
  if (_btnFever == nullptr) return;
  const bool crazyOff = Player::calc != nullptr && Player::calc->isCrazyOff();
  const bool feverOn = Player::game != nullptr && Player::game->IsFeverTime();
  _btnFever->SetVisible(!crazyOff || feverOn);
}

void MainUI::OnBasketBallCnt() {
  // The text is a template: SetVar stores the value and FlushVars puts it on screen.
  if (_ballCnt == nullptr || Player::game == nullptr) return;
  _ballCnt->SetVar("cnt", std::to_string(Player::game->BasketBallCnt())).FlushVars();
}

void MainUI::BasketBallTick() {
  GamePresenter* game = Player::game;
  if (_ballCd == nullptr || game == nullptr) return;
  if (!game->InBasketBallCd()) {
    _ballCd->SetVisible(false);
    return;
  }
  _ballCd->SetVisible(true);
  // The time left is capped at the normal interval between balls, and the cast below drops the
  // fraction, so 4.9 reads "4s".
  const float left =
      std::min(game->BasketBallCd(), static_cast<float>(game->BasketBallSpaceTime()));
  _ballCd->SetVar("time", std::to_string(static_cast<int64_t>(left)) + "s").FlushVars();
}

void MainUI::OnBanditCntChange() {
  if (_slotNum != nullptr && Player::game != nullptr) {
    _slotNum->SetText(std::to_string(Player::game->BanditTimes()));
  }
}

void MainUI::OnSmallCoinChange() {
  // The number sits in the child "n2" of the tip. Without a tip nothing happens; without a
  // presenter it reads 0.
  if (GObject* n2 = FindObj(_txtCoin != nullptr ? _txtCoin->As<GComponent>() : nullptr, "n2")) {
    n2->SetText(std::to_string(Player::game != nullptr ? Player::game->SmallCoinCnt() : 0));
  }
}

void MainUI::OnSmallDollarChange() {
  if (GObject* n2 = FindObj(_txtDollar != nullptr ? _txtDollar->As<GComponent>() : nullptr, "n2")) {
    n2->SetText(std::to_string(Player::game != nullptr ? Player::game->SmallDollarCnt() : 0));
  }
}

void MainUI::OnFeverCnt() {
  const int32_t need = JsonMeta::instance().coreConfig->crazyNeedCount;
  // A need of 0 or less would make the division meaningless, so the bar is left as it was.
  // Otherwise 5 of 20 fills a quarter.
  if (Player::game == nullptr || need <= 0) return;
  SetFill(_feverBarImg, static_cast<float>(Player::game->FeverCnt()) / static_cast<float>(need));
}

// Drives both the countdown and its end. A negative time means the fever is over; exactly 0 is
// still drawn as "0s".
void MainUI::OnFeverTick() {
  GamePresenter* game = Player::game;
  if (game == nullptr) return;
  const float time = game->FeverTime();
  if (time < 0) {
    CallScreen(screens.openFeverReward, "fever reward");
    SetFill(_feverBarImg, 0);
    SetFill(_feverMaskImg, 0);
    SelectPage(_btnFever, "feverState", "normal");
    // SetLightButton refuses to enable during a spin or a fever, so this takes effect only once
    // the presenter reports neither.
    SetLightButton(true);
    // The bandit is not resumed while the scene is paused.
    if (SceneManagerX* scene = SceneManagerX::Instance(); scene != nullptr && !scene->IsPause()) {
      scene->ResumeBandit();
    }
    RefresCurrency();
    return;
  }
  const int32_t duration = JsonMeta::instance().coreConfig->crazyDuration;
  // Share of the fever still left: 6 s of 24 gives 0.25. A duration of 0 leaves both images empty.
  const float fill = duration > 0 ? time / static_cast<float>(duration) : 0;
  SetFill(_feverBarImg, fill);
  SetFill(_feverMaskImg, fill);
  if (_feverCnt != nullptr) _feverCnt->SetText(std::to_string(static_cast<int64_t>(time)) + "s");
  SelectPage(_btnFever, "feverState", "countdown");
  // The test skips the call on later ticks, once the button is already grey.
  if (_lightBtn != nullptr && !_lightBtn->grayed()) SetLightButton(false);
}

// Greying out always goes through. Enabling is refused while the game spins or is in fever, so
// callers need not check for that themselves.
void MainUI::SetLightButton(bool state) {
  if (_lightBtn == nullptr) return;
  GamePresenter* game = Player::game;
  if (state && game != nullptr && (game->isSpinning() || game->IsFeverTime())) return;
  _lightBtn->SetGrayed(!state);
}

// The image shows the share of the cooldown left, so 3 of 12 fills a quarter. A negative value,
// which is also used when there is no presenter, or a limit of 0 or less empties it.
void MainUI::TickClear() {
  const float cd = Player::game != nullptr ? Player::game->BaffleCd() : -1;
  const int32_t limit = Player::gameSdkData().ClearCdLimit;
  SetFill(_clearCdImg, cd < 0 || limit <= 0 ? 0 : cd / static_cast<float>(limit));
}

// Same rule as TickClear, but the limit comes from GamePresenter, not from the SDK data.
void MainUI::TickEnlarge() {
  const float cd = Player::game != nullptr ? Player::game->EnlargeCd() : -1;
  const int32_t limit = GamePresenter::EnlargeCdLimit();
  SetFill(_enlargeCdImg, cd < 0 || limit <= 0 ? 0 : cd / static_cast<float>(limit));
}

void MainUI::TickLight() {
  const float cd = Player::game != nullptr ? Player::game->LightCd() : -1;
  const int32_t limit = Player::gameSdkData().LightCdLimit;
  SetFill(_lightCdImg, cd < 0 || limit <= 0 ? 0 : cd / static_cast<float>(limit));
}

// The red dot on each prop button is on while its ad point still has a valid free count.
void MainUI::OnSecondTick() {
  auto dot = [](GComponent* btn, const AdPointId& point) {
    if (btn == nullptr) return;
    const bool free =
        GameAdDelegateHelper::instance().GetValidAdCountResult(&point).validFreeCount > 0;
    SelectPage(btn, "redDot", free ? "on" : "off");
  };
  dot(_enlargeBtn, AdPointId::VIDEO_ENLARGE);
  dot(_clearBtn, AdPointId::VIDEO_CLEAR);
  dot(_lightBtn, AdPointId::VIDEO_LIGHT);
}

// Looks at whether any dialog is open now, not at which one changed. Closing one of two dialogs
// therefore leaves the scene paused.
void MainUI::OnDialogOpenOrClose() {
  SceneManagerX* scene = SceneManagerX::Instance();
  if (scene == nullptr) return;
  if (AnyDialog()) {
    scene->Pause();
  } else {
    scene->Resume();
  }
}

// -- Per frame ---------------------------------------------------------------------------------

void MainUI::SlideX(GObject* obj, bool show, float hiddenX, float shownX, bool fromLeft) {
  // Moves one step per call, 30 units in and 5 out, so the speed follows the frame rate. With
  // fromLeft the hidden x is the smaller one, otherwise the larger. The min and max stop the last
  // step at the end: from -211 to 0 takes 8 calls in and 43 back.
  if (obj == nullptr) return;
  const float x = obj->x();
  if (fromLeft) {
    if (!show && x > hiddenX) obj->SetX(std::max(hiddenX, x - 5));
    if (show && x < shownX) obj->SetX(std::min(shownX, x + 30));
  } else {
    if (!show && x < hiddenX) obj->SetX(std::min(hiddenX, x + 5));
    if (show && x > shownX) obj->SetX(std::max(shownX, x - 30));
  }
}

void MainUI::Update() {
  GamePresenter* game = Player::game;
  if (game == nullptr || !_ui) return;
  // The shooting line blinks while the stock is empty.
  if (_basketBallLine != nullptr) {
    const double now = EngineTime::time();
    // Despite its name, _lastTwincleTime holds the time of the next toggle. The line flips its
    // visibility each time that moment is reached.
    if (game->BasketBallCnt() <= 0) {
      if (now >= _lastTwincleTime) {
        _lastTwincleTime = now + kLineBlinkSeconds;
        _basketBallLine->SetVisible(!_basketBallLine->visible());
      }
    } else if (_basketBallLine->visible()) {
      // Once there is stock again the blink may have stopped on a visible phase, so the line is
      // hidden here.
      _basketBallLine->SetVisible(false);
    }
  }
  // Read every frame, so the tips on the right follow a change of HUD width. Their hidden place is
  // just past the right edge, and their shown place is one tip width to the left of it.
  const float hudWidth = _ui->width();
  // The side tips slide in while they have something to say.
  SlideX(_slotTip, game->BanditTimes() > 0, -211, 0, true);
  if (_txtCoin != nullptr) SlideX(_txtCoin, game->SmallCoinCnt() > 0, -_txtCoin->width(), 0, true);
  if (_txtDollar != nullptr) {
    SlideX(_txtDollar, game->SmallDollarCnt() > 0, hudWidth, hudWidth - _txtDollar->width(), false);
  }
  if (_collectTip != nullptr) {
    SlideX(_collectTip, showCollectTipCount > 0, hudWidth, hudWidth - _collectTip->width(), false);
  }
  // The HUD's own timers run on game time, so they stop while a dialog pauses the game.
  if (SPlayer::isRunning()) timer.Update(EngineTime::deltaTime());
}

}  // namespace hd
