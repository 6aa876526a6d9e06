/*
 * Plays a session on after its last asked-for frame until balls and credits have settled, then
 * pays the remaining credits directly. BallsInPlay and CreditsInFlight are polled before each
 * frame and decide, with the time limit, when the wait ends.
 */
#include "settle_at_exit.h"

#include "economy/reward_presenter.h"
#include "game/player.h"
#include "game_session.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/basket_ball.h"
#include "gameplay/basket_manager.h"
#include "gameplay/scene_manager_x.h"
#include "platform/engine/frame_driver.h"

namespace hd::app {
namespace {

// Adds balls in flight, small and mystery balls, and queued batches, each batch counting as one. A
// missing scene or shooter adds nothing.
int64_t BallsInPlay() {
  int64_t count = 0;
  if (const SceneManagerX* scene = SceneManagerX::Instance()) {
    for (const BasketBall* ball : scene->activeBasketBalls())
      if (ball->inFlight()) ++count;  // not the one waiting to be thrown
    count +=
        static_cast<int64_t>(scene->activeSmallBalls().size() + scene->activeMysteryBalls().size());
  }
  if (const BasketManager* shooter = BasketManager::Instance()) {
    count += static_cast<int64_t>(shooter->queuedBatches());
  }
  return count;
}

bool CreditsInFlight() {
  const RewardPresenter* reward = Player::reward;
  return reward != nullptr && (reward->delayAddGold() > 0 || reward->delayAddAtomDiamond() > 0);
}

}  // namespace

ExitSettlement SettleWhatIsOwed(GameSession& session, float frameDelta, double maxSeconds) {
  ExitSettlement settlement;
  if (!session.sceneLoaded || Player::reward == nullptr) return settlement;
  // Must precede the loop: new throws would keep BallsInPlay above zero.
  if (session.bot) session.bot->StopThrowing();
  // Its own driver: the run's frame count and game time stay what was asked for.
  FrameDriver driver;
  while ((BallsInPlay() > 0 || CreditsInFlight()) && driver.gameSeconds() < maxSeconds) {
    driver.Step(frameDelta);
    if (session.bot) session.bot->Tick();
  }
  settlement.seconds = driver.gameSeconds();
  settlement.ballsLeftInPlay = BallsInPlay();
  // Read before PayDelayedNow, so the settlement records what was outstanding when the wait ended.
  settlement.goldPaidAtOnce = Player::reward->delayAddGold();
  settlement.atomDiamondPaidAtOnce = Player::reward->delayAddAtomDiamond();
  Player::reward->PayDelayedNow();
  return settlement;
}

}  // namespace hd::app
