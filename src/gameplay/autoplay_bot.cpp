// SPDX-License-Identifier: MIT
#include "gameplay/autoplay_bot.h"

#include <cmath>

#include "economy/reward_presenter.h"
#include "framework/s_dialog.h"
#include "framework/s_player.h"
#include "framework/screen_registry.h"
#include "framework/ui_path.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "gameplay/bot_dialog_answers.h"
#include "gameplay/game_presenter.h"
#include "gameplay/scene_manager_x.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_input.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_tag_helper.h"

namespace hd {

void AutoplayBot::Begin(const AutoplayOptions& options) {
  _throwing = true;
  GamePresenter* game = Player::game;
  if (options.startDiamondRatio && Player::reward != nullptr) {
    const int64_t target = RewardPresenter::redeemDiamondTarget();
    // The ratio is in ten-thousandths of the target: 9000 with a target of 500 gives 450 diamonds.
    // Rounding happens before the conversion to atoms, so the balance starts on a whole diamond.
    const auto diamonds = static_cast<int64_t>(
        std::llround(*options.startDiamondRatio * static_cast<double>(target) / 10000.0));
    Player::reward->SetAtomDiamond(diamonds * RewardPresenter::kAtomsPerDiamond);
  }
  if (game != nullptr) {
    if (options.startBalls) {
      // The gift is ended in both branches, since the stock does not refill over time while it
      // lasts. With no startBalls and no gift left, the saved stock is kept.
      game->ClearGiftBasketBall();
      game->SetBasketBallCnt(*options.startBalls);
    } else if (game->IsInGiftBasketball()) {
      game->AddBasketBall(JsonMeta::instance().coreConfig->startBasketball);
      game->ClearGiftBasketBall();
    }
    // Runs after the stock is set, so the check sees the final count.
    game->CheckBasketBallCd();
    game->listener.OnSpinStart(this, [this] { ++_spinsStarted; });
  }
  if (Player::ad != nullptr) {
    Player::ad->listener.OnVideoAdReward(this, [this](const AdPointId* point) {
      // Advert points are compared by address, so each must be the one shared AdPointId object.
      if (point == &AdPointId::VIDEO_CLEAR && _clearPending) {
        _clearPending = false;
        ApplyClear();
        return;
      }
      if (point != &AdPointId::VIDEO_GET_BALL) return;
      ++_videoRefills;
      // The ball offer grants its own balls; only the bot's own stand-in request is paid here.
      if (!_videoPending) return;
      _videoPending = false;
      if (Player::game != nullptr)
        Player::game->AddBasketBall(JsonMeta::instance().coreConfig->adRewardBasketball);
    });
  }
  _installed = true;
}

void AutoplayBot::End() {
  // Makes a second call harmless, as the destructor calls End() again after an explicit one.
  if (!_installed) return;
  _installed = false;
  if (Player::game != nullptr) Player::game->listener.Remove(this);
  if (Player::ad != nullptr) Player::ad->listener.Remove(this);
}

// Takes at most one kind of action per frame, by priority: an open dialog, a pending advert, the
// clear prop, a visit, an empty stock, then a throw.
void AutoplayBot::Tick() {
  GamePresenter* game = Player::game;
  BasketManager* shooter = BasketManager::Instance();
  if (game == nullptr || shooter == nullptr) return;
  if (SDialog* top = UiPath::TopOpenDialog()) {
    AnswerDialog(*top);
    return;
  }
  // Forgetting the dialog makes the next opening count as new, even if the same object is shown
  // again.
  _dialogSeen = nullptr;
  // Comes after the dialog branch, so dialogs are still answered once throwing has stopped, while
  // props and visits stop too.
  if (_videoPending || _clearPending || !_throwing) return;
  if (UseClearProp()) return;
  if (Visit()) return;
  if (game->BasketBallCnt() < 1) {
    // The shot opens the ball offer or the no-more-today dialog, which the bot then answers.
    // Nothing can give a ball before the day clock's next second (the refill and the day's
    // allowance both move on it), so the bot tries once per second, not every frame.
    if (SPlayer::curTime() == _noBallTriedAt) return;
    _noBallTriedAt = SPlayer::curTime();
    if (!RefillWithoutOffer()) Shoot();
    return;
  }
  // Reset while there are balls, so the next time the stock runs out the bot tries at once.
  _noBallTriedAt = -1;
  // CanShoot() must be asked first: RhythmAllowsThrow() draws the next throw time when it agrees,
  // and a blocked shot would waste that draw.
  if (shooter->CanShoot() && RhythmAllowsThrow()) {
    ++_taps;
    Shoot();
  }
}

void AutoplayBot::SetPolicy(const BotPolicy& policy, uint64_t seed) {
  _policy = policy;
  _choices.seed(seed);
  // Makes the first throw under the new policy due immediately.
  _nextThrowAt = 0;
}

bool AutoplayBot::AcceptsAdvert() {
  if (!_policy) return true;
  // A share of 0.25 accepts a draw of 0.1 and declines 0.6. Each call uses up one number from the
  // generator shared with the throw rhythm, so an extra call changes the rest of a seeded run.
  const bool accepted =
      std::uniform_real_distribution<double>(0, 1)(_choices) < _policy->advertShare;
  if (!accepted) ++_advertsDeclined;
  return accepted;
}

bool AutoplayBot::RhythmAllowsThrow() {
  if (!_policy) return true;
  const double now = EngineTime::unscaledTime();
  if (now < _nextThrowAt) return false;
  // Counted from the actual throw, so a delay is not made up by faster throws. With limits of 1
  // and 2 seconds, a throw at 10 sets the next between 11 and 12.
  _nextThrowAt = now + std::uniform_real_distribution<double>(_policy->throwSecondsMin,
                                                              _policy->throwSecondsMax)(_choices);
  return true;
}

void AutoplayBot::AnswerDialog(SDialog& dialog) {
  const double now = EngineTime::unscaledTime();
  if (&dialog != _dialogSeen) {
    _dialogSeen = &dialog;
    _dialogSeenAt = now;
    ++_dialogsSeen[dialog.typeName()];
  }
  // A dialog first seen at 10.0 gets no tap before 10.5.
  if (now - _dialogSeenAt < kReadSeconds) return;
  const std::vector<BotChoice>* choices = BotDialogAnswers::instance().Find(dialog.typeName());
  if (choices == nullptr) {
    // It may close by itself (a prize); if not, the run waits here and says why once.
    if (_unanswered.insert(dialog.typeName()).second)
      log::Warn("AutoplayBot: no answer to " + dialog.typeName() + "; waiting");
    return;
  }
  // Choices are tried in list order and the first usable one ends the call. If none is usable, the
  // read time is not restarted, so the bot looks again next frame.
  for (const BotChoice& choice : *choices) {
    GObject* button =
        choice.target ? choice.target() : UiPath::Find(dialog.contentPane(), choice.path);
    if (!Reachable(button) || (choice.when && !choice.when())) continue;
    if (!choice.typeText.empty()) {
      auto* input = dynamic_cast<GTextInput*>(button);
      // A field that already holds the text is passed over, which lets a later choice, such as a
      // confirming button, have its turn.
      if (input == nullptr || input->text() == choice.typeText) continue;
      input->SetText("");
      GRoot::inst()->SetFocus(input);
      GRoot::inst()->InputText(choice.typeText);
    } else {
      Tap(button);
    }
    ++_dialogTaps;
    _dialogSeenAt = now;
    return;
  }
}

bool AutoplayBot::UseClearProp() {
  GamePresenter* game = Player::game;
  if (game == nullptr || game->BaffleCd() > 0) return false;
  if (_policy && !_policy->useProps) return false;
  const ValidAdCountResult uses =
      GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_CLEAR);
  if (uses.validFreeCount <= 0 && uses.validAdCount <= 0) return false;
  if (uses.validFreeCount <= 0) {
    // Only an advert pays for it: the player may turn it down, and is asked again later.
    const double now = EngineTime::unscaledTime();
    // Checked before drawing. A new draw each frame would soon accept nearly any offer: at a share
    // of 0.25, ten draws in a row are all declined only about 6% of the time.
    if (now - _clearAdvertDeclinedAt < kDeclineSeconds) return false;
    if (!AcceptsAdvert()) {
      _clearAdvertDeclinedAt = now;
      return false;
    }
  }
  if (ScreenRegistry::instance().Has("TipClearDialog")) {
    // The player's way: the HUD's button opens the offer, answered like any dialog.
    GRoot* root = GRoot::inst();
    GObject* button =
        UiPath::Find(dynamic_cast<GComponent*>(root->GetChild("Main")), "Btns.BtnClear");
    if (!UiPath::IsShown(button)) return false;
    ++_dialogTaps;
    if (_tap) {
      _tap(button);
    } else {
      root->Click(button);
    }
    return true;
  }
  // Stand-in until the offer dialog exists: what its free or advert button does.
  if (uses.validFreeCount > 0) {
    // A free use involves no advert, so it is counted here and takes effect at once.
    if (Player::ad != nullptr)
      Player::ad->AddCount(&AdPointId::VIDEO_CLEAR, AdPresenter::UsedType::FREE, 1);
    ApplyClear();
  } else {
    // Raised before the click, so a reward delivered during that call is still recognised by the
    // listener from Begin().
    _clearPending = true;
    GameTagHelper::instance().ClickVideoButton(&AdPointId::VIDEO_CLEAR);
  }
  return true;
}

void AutoplayBot::ApplyClear() {
  ++_clearUses;
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->HideBaffle();
  if (Player::game != nullptr) Player::game->CDBaffle();
}

bool AutoplayBot::Reachable(GObject* button) {
  if (!UiPath::IsShown(button)) return false;
  // Only what a finger could reach: a disabled or covered button is not chosen yet.
  const Vec2 centre = button->LocalToGlobal({button->width() / 2, button->height() / 2});
  // The hit test may return a child such as an icon or label inside the button, so the parents are
  // climbed until the button is found. A covering object outside the button leads to the root
  // without meeting it.
  for (GObject* o = GRoot::inst()->HitTest(centre); o != nullptr; o = o->parent()) {
    if (o == button) return true;
  }
  return false;
}

void AutoplayBot::Tap(GObject* button) {
  if (_tap) {
    _tap(button);
  } else {
    GRoot::inst()->Click(button);
  }
}

bool AutoplayBot::Visit() {
  const double now = EngineTime::unscaledTime();
  for (const auto& [name, visit] : BotDialogAnswers::instance().visits()) {
    auto last = _lastVisit.find(name);
    // A visit never made is due at once; otherwise its interval runs from the last tap.
    if (last != _lastVisit.end() && now - last->second < visit.everySeconds) continue;
    GObject* button = visit.button ? visit.button() : nullptr;
    if (!Reachable(button) || (visit.when && !visit.when())) continue;
    // Recorded only when a tap follows, so a button that cannot be reached yet stays due.
    _lastVisit[name] = now;
    ++_visits;
    Tap(button);
    return true;
  }
  return false;
}

// False only when the offer dialog exists, which tells Tick() to shoot and open it. A declined
// advert or a used-up allowance still returns true, so the bot waits.
bool AutoplayBot::RefillWithoutOffer() {
  if (ScreenRegistry::instance().Has("TipNoBallBuyDialog")) return false;
  const ValidAdCountResult uses =
      GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_GET_BALL);
  const double now = EngineTime::unscaledTime();
  // The ball offer has its own decline time, separate from the clear prop's. Both start at -1e18,
  // so the first offer is never held back.
  if (uses.validAdCount > 0 && now - _ballAdvertDeclinedAt >= kDeclineSeconds) {
    if (!AcceptsAdvert()) {
      _ballAdvertDeclinedAt = now;
      return true;
    }
    // Marks the request as the bot's own, so that the reward listener pays the balls for it; set
    // before the click for the same reason as in UseClearProp().
    _videoPending = true;
    GameTagHelper::instance().ClickVideoButton(&AdPointId::VIDEO_GET_BALL);
  }
  return true;  // without an offer the shot would only ask again; wait for the refill
}

void AutoplayBot::Shoot() {
  if (_shoot) {
    _shoot();
  } else {
    BasketManager::Shoot(false);
  }
}

}  // namespace hd
