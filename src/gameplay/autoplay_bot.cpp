#include "gameplay/autoplay_bot.h"

#include <cmath>

#include "economy/reward_presenter.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "platform/engine_time.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_tag_helper.h"

namespace hd {

void AutoplayBot::Begin(const AutoplayOptions& options) {
  _throwing = true;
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
      _videoPending = false;
      ++_videoRefills;
      if (Player::game != nullptr)
        Player::game->AddBasketBall(JsonMeta::instance().coreConfig->adRewardBasketball);
    });
  }
  GameUiPorts::SetDialogs(this);
  _installed = true;
}

void AutoplayBot::End() {
  if (!_installed) return;
  _installed = false;
  if (GameUiPorts::dialogs() == this) GameUiPorts::SetDialogs(nullptr);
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
  if (_videoPending || !_throwing) return;
  if (game->BasketBallCnt() < 1) {
    // The shot opens the ball offer (OpenNoBallBuy below) or the no-more-today dialog.
    Shoot();
    return;
  }
  if (shooter->CanShoot()) {
    ++_taps;
    Shoot();
  }
}

void AutoplayBot::Shoot() {
  if (_shoot) {
    _shoot();
  } else {
    BasketManager::Shoot(false);
  }
}

void AutoplayBot::OpenNoBallBuy() {
  const ValidAdCountResult uses =
      GameAdDelegateHelper::instance().GetValidAdCountResult(&AdPointId::VIDEO_GET_BALL);
  if (uses.validAdCount <= 0) return;  // only paid uses left: wait for the refill
  _videoPending = true;
  GameTagHelper::instance().ClickVideoButton(&AdPointId::VIDEO_GET_BALL);
}

void AutoplayBot::OpenSkinChipReward(std::function<void()> onClose) {
  if (onClose) onClose();
}

void AutoplayBot::OpenBanditPrize(int32_t winId) {
  GamePresenter* game = Player::game;
  BasketManager* shooter = BasketManager::Instance();
  if (game == nullptr || shooter == nullptr) return;
  const float nan = std::nanf("");
  if (const int32_t gold = GamePresenter::GoldBallsOf(winId); gold > 0) {
    shooter->AddDrop(BallTypeEm::GoldBall, gold, nan, 0.1f, 0);
    game->SetWaitSlotGoldBall(std::max(0, game->waitSlotGoldBall() - gold));
  }
  if (const int32_t blue = GamePresenter::BlueBallsOf(winId); blue > 0) {
    shooter->AddDrop(BallTypeEm::DollarBall, blue, nan, 0.1f, 0);
    game->SetWaitSlotBlueBall(std::max(0, game->waitSlotBlueBall() - blue));
  }
}

void AutoplayBot::OpenTipSlot() {
  if (Player::game != nullptr) Player::game->OnSlotAgainShowFinish();
}

}  // namespace hd
