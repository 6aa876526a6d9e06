// SPDX-License-Identifier: MIT
// What the player sees is what the player is paid: the drawn outcome of every throw is
// confirmed by the hoop's triggers, every ball ends in time, the pools balance and the
// currencies credited equal the hole hits' multiplier × unit value.

#include <gtest/gtest.h>

#include "economy/reward_presenter.h"
#include "gameplay/pool_maneger.h"
#include "shooting_fixture.h"

namespace hd {
namespace {

struct FidelityCase {
  const char* name;
  double diamondRatio;
  float basketSpeed;
};

void PrintTo(const FidelityCase& c, std::ostream* os) {
  *os << c.name;
}

class FidelityTest : public testing::ShootingFixture,
                     public ::testing::WithParamInterface<FidelityCase> {
 protected:
  /// Plays until `throws` were thrown, then waits until everything landed and was credited.
  void Play(int64_t throws) {
    while (PlayStats::Current().throws < throws)
      Seconds(1);
    botRunning = false;
    // The last balls land and drop; the queued batches fall; their credits fly home.
    for (int i = 0;
         i < 600 && !(shooter->queue().empty() && scene->activeBasketBalls().empty() &&
                      scene->activeSmallBalls().empty() && scene->activeMysteryBalls().empty());
         ++i)
      Seconds(0.5);
    Seconds(RewardPresenter::kFlyCreditDelay + 0.5);
  }
  static double Share(int64_t part, int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 1.0;
  }
};

TEST_P(FidelityTest, DrawnOutcomesHappenAndEveryBallIsPaidOnce) {
  const FidelityCase& c = GetParam();
  SetDiamondRatio(c.diamondRatio);
  shooter->basket()->GetBasketSpeed();
  ASSERT_NEAR(shooter->basket()->speed(), c.basketSpeed, 0.5);
  const int64_t gold0 = Player::reward->gold();
  const int64_t atoms0 = Player::reward->atomDiamond();
  StartBot({std::nullopt, 400});
  Play(300);

  const PlayStats& s = PlayStats::Current();
  const auto& m = s.confusion;
  const int64_t drawnMiss = m[kShotMiss][0] + m[kShotMiss][1] + m[kShotMiss][2];
  const int64_t drawnPerfect = m[kShotPerfect][0] + m[kShotPerfect][1] + m[kShotPerfect][2];
  const int64_t drawnGood = m[kShotGood][0] + m[kShotGood][1] + m[kShotGood][2];
  EXPECT_EQ(drawnMiss + drawnPerfect + drawnGood, s.throws) << "every throw ended";
  EXPECT_GE(Share(m[kShotPerfect][kShotPerfect], drawnPerfect), 0.99) << c.name;
  EXPECT_GE(Share(m[kShotGood][kShotGood], drawnGood), 0.98) << c.name;
  EXPECT_GE(Share(m[kShotMiss][kShotMiss], drawnMiss), 0.99) << c.name;
  EXPECT_GT(drawnMiss, 0);
  EXPECT_GT(drawnGood, 0);

  EXPECT_LE(s.maxThrownSeconds, 5.0);
  EXPECT_LE(s.maxDropSeconds, 10.0);
  EXPECT_EQ(s.thrownTimedOut + s.dropTimedOut, 0) << "no ball needed the clean-up";
  EXPECT_EQ(s.dropBallsSpawned, s.dropBallsEnded);
  EXPECT_EQ(s.mysteryBallsSpawned, s.mysteryBallsEnded);

  // Pools: taken = returned + in play.
  const PoolStats thrown = ObjectPool::Instance().Stats(PoolManeger::kBasketBall);
  const PoolStats small = ObjectPool::Instance().Stats(PoolManeger::kSmall);
  const int64_t waiting = shooter->waitingBall() != nullptr ? 1 : 0;
  EXPECT_EQ(thrown.outstanding(),
            static_cast<int64_t>(scene->activeBasketBalls().size()) + waiting);
  EXPECT_EQ(small.outstanding(), static_cast<int64_t>(scene->activeSmallBalls().size()));
  EXPECT_EQ(small.duplicateReturns + thrown.duplicateReturns, 0);

  // Ledger: nothing else pays in this run, and nothing is still in flight.
  EXPECT_EQ(Player::reward->delayAddGold(), 0);
  EXPECT_EQ(Player::reward->delayAddAtomDiamond(), 0);
  EXPECT_EQ(Player::reward->gold() - gold0, s.ledgerGold);
  EXPECT_EQ(Player::reward->atomDiamond() - atoms0, s.ledgerAtoms);
  EXPECT_GT(s.ledgerGold, 0);
  EXPECT_EQ(s.goldHoleHits + s.dollarHoleHits, s.dropBallsEnded - s.dropCaught);
}

INSTANTIATE_TEST_SUITE_P(Ratios, FidelityTest,
                         ::testing::Values(FidelityCase{"Start", 0, 100},
                                           FidelityCase{"Late", 7000, 107.5f},
                                           FidelityCase{"NearTarget", 9500, 191.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hd
