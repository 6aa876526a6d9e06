#include "gameplay/autoplay_bot.h"

#include <cmath>

#include "economy/reward_presenter.h"
#include "framework/s_dialog.h"
#include "framework/screen_registry.h"
#include "framework/ui_path.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "gameplay/bot_dialog_answers.h"
#include "gameplay/game_presenter.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/ui/g_root.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_tag_helper.h"

namespace hd {

void AutoplayBot::Begin(const AutoplayOptions& options) {
  GamePresenter* game = Player::game;
  if (options.startDiamondRatio && Player::reward != nullptr) {
    const int64_t target = RewardPresenter::redeemDiamondTarget();
    const auto diamonds = static_cast<int64_t>(
        std::llround(*options.startDiamondRatio * static_cast<double>(target) / 10000.0));
    Player::reward->SetAtomDiamond(diamonds * RewardPresenter::kAtomsPerDiamond);
  }
  if (game != nullptr) {
    if (options.startBalls) {
      game->ClearGiftBasketBall();
      game->SetBasketBallCnt(*options.startBalls);
    } else if (game->IsInGiftBasketball()) {
      game->AddBasketBall(JsonMeta::instance().coreConfig->startBasketball);
      game->ClearGiftBasketBall();
    }
    game->CheckBasketBallCd();
    game->listener.OnSpinStart(this, [this] {
      ++_spinsStarted;
      _spinEndsAt = EngineTime::time() + kSpinSeconds;
    });
  }
  if (Player::ad != nullptr) {
    Player::ad->listener.OnVideoAdReward(this, [this](const AdPointId* point) {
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
  if (!_installed) return;
  _installed = false;
  if (Player::game != nullptr) Player::game->listener.Remove(this);
  if (Player::ad != nullptr) Player::ad->listener.Remove(this);
}

void AutoplayBot::Tick() {
  GamePresenter* game = Player::game;
  BasketManager* shooter = BasketManager::Instance();
  if (game == nullptr || shooter == nullptr) return;
  if (game->isSpinning() && _spinEndsAt >= 0 && EngineTime::time() >= _spinEndsAt) {
    _spinEndsAt = -1;
    game->OnSpinFinish();
  }
  if (SDialog* top = UiPath::TopOpenDialog()) {
    AnswerDialog(*top);
    return;
  }
  _dialogSeen = nullptr;
  if (_videoPending) return;
  if (game->BasketBallCnt() < 1) {
    // The shot opens the ball offer or the no-more-today dialog, which the bot then answers.
    if (!RefillWithoutOffer()) Shoot();
    return;
  }
  if (shooter->CanShoot()) {
    ++_taps;
    Shoot();
  }
}

void AutoplayBot::AnswerDialog(SDialog& dialog) {
  const double now = EngineTime::unscaledTime();
  if (&dialog != _dialogSeen) {
    _dialogSeen = &dialog;
    _dialogSeenAt = now;
    ++_dialogsSeen[dialog.typeName()];
  }
  if (now - _dialogSeenAt < kReadSeconds) return;
  const std::vector<BotChoice>* choices = BotDialogAnswers::instance().Find(dialog.typeName());
  if (choices == nullptr) {
    // It may close by itself (a prize); if not, the run waits here and says why once.
    if (_unanswered.insert(dialog.typeName()).second)
      log::Warn("AutoplayBot: no answer to " + dialog.typeName() + "; waiting");
    return;
  }
  GRoot* root = GRoot::inst();
  for (const BotChoice& choice : *choices) {
    GObject* button = UiPath::Find(dialog.contentPane(), choice.path);
    if (!UiPath::IsShown(button)) continue;
    // Only what a finger could reach: a disabled or covered button is not chosen yet.
    bool reachable = false;
    const Vec2 centre = button->LocalToGlobal({button->width() / 2, button->height() / 2});
    for (GObject* o = root->HitTest(centre); o != nullptr && !reachable; o = o->parent())
      reachable = o == button;
    if (!reachable || (choice.when && !choice.when())) continue;
    ++_dialogTaps;
    _dialogSeenAt = now;
    if (_tap) {
      _tap(button);
    } else {
      root->Click(button);
    }
    return;
  }
}

bool AutoplayBot::RefillWithoutOffer() {
  if (ScreenRegistry::instance().Has("TipNoBallBuyDialog")) return false;
  const ValidAdCountResult uses =
      GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_GET_BALL);
  if (uses.validAdCount > 0) {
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
