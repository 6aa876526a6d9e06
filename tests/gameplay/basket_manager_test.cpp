// SPDX-License-Identifier: MIT
#include "gameplay/basket_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/calculate_presenter.h"
#include "gameplay/basket_ball.h"
#include "gameplay/game_presenter.h"
#include "gameplay/small.h"
#include "platform/engine_time.h"
#include "shooting_fixture.h"

namespace hd {
namespace {

/// Records which dialog the scene asked for.
class RecordingDialogs : public ISceneDialogs {
 public:
  void OpenNoBallBuy() override { opened.push_back("NoBallBuy"); }
  void OpenNoBallCnt() override { opened.push_back("NoBallCnt"); }
  void OpenSkinChipReward(std::function<void()> onClose) override {
    opened.push_back("SkinChipReward");
    closeSkinChip = std::move(onClose);
  }
  void OpenBanditPrize(int32_t winId) override {
    opened.push_back("BanditPrize:" + std::to_string(winId));
  }
  void OpenTipSlot() override { opened.push_back("TipSlot"); }
  void OpenEvaluate(int32_t from) override { opened.push_back("Evaluate:" + std::to_string(from)); }
  void StartSkinChipGuide() override { opened.push_back("SkinChipGuide"); }
  void BigTips(ResultCode) override { opened.push_back("BigTips"); }

  std::vector<std::string> opened;
  std::function<void()> closeSkinChip;
};

class BasketManagerTest : public testing::ShootingFixture {
 protected:
  void TearDown() override {
    // The recorder is a local of the test body and is already destroyed when TearDown runs, so the
    // port must let go of it before the base fixture does its own work.
    GameUiPorts::SetDialogs(nullptr);
    ShootingFixture::TearDown();
  }
  /// Steps frames until the drop balls spawned so far change, up to `seconds`; returns the
  /// engine time of the change, or -1.
  double NextRelease(double seconds) {
    // The count is compared once per frame, so a returned time can be late by up to one frame;
    // callers allow for that in their tolerance.
    const int64_t before = Spawned();
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Frames(1);
      if (Spawned() != before) return EngineTime::time();
    }
    return -1;
  }
  // Adds both kinds, so a batch made up of mystery balls alone also counts as a release.
  static int64_t Spawned() {
    return PlayStats::Current().dropBallsSpawned + PlayStats::Current().mysteryBallsSpawned;
  }
};

TEST_F(BasketManagerTest, TwentyFiveGoldBallsFallInBatchesOfTenNearTheirX) {
  shooter->AddDrop(BallTypeEm::GoldBall, 25, 0.0f, -1, 0);
  // The first batch falls at once, the others wait with 0.1 each.
  EXPECT_EQ(PlayStats::Current().dropBallsSpawned, 10);
  ASSERT_EQ(shooter->queue().size(), 2u);
  EXPECT_EQ(shooter->queue()[0].ball.cnt, 10);
  EXPECT_EQ(shooter->queue()[1].ball.cnt, 5);
  EXPECT_FLOAT_EQ(shooter->queue()[0].time, 0.1f);
  EXPECT_FLOAT_EQ(shooter->queue()[1].time, 0.1f);
  EXPECT_EQ(shooter->GetWaitingCoinBall(), 15) << "queued with a delay: counted";

  // The ten balls sit at the ten drop positions, nearest to x = 0 first (within the jitter).
  std::vector<Vec3> byDistance(BasketManager::s_startPos.begin(), BasketManager::s_startPos.end());
  // The drop was asked for at x = 0, so the distance from the target is simply the absolute x.
  std::sort(byDistance.begin(), byDistance.end(),
            [](Vec3 a, Vec3 b) { return std::abs(a.x) < std::abs(b.x); });
  const auto& balls = scene->activeSmallBalls();
  ASSERT_EQ(balls.size(), 10u);
  for (size_t i = 0; i < balls.size(); ++i) {
    const Vec3 p = balls[i]->gameObject()->worldPosition();
    // Only x is jittered; y must match the drop position. The extra 0.01 covers rounding.
    EXPECT_NEAR(p.x, byDistance[i].x, FallingBall::kDropJitter + 0.01f) << i;
    EXPECT_FLOAT_EQ(p.y, byDistance[i].y) << i;
  }

  // The first batch fell inside AddDrop and no frame has run since, so the present time is its
  // release time.
  const double first = EngineTime::time();
  const double second = NextRelease(2);
  const double third = NextRelease(2);
  // Batches come 0.5 s apart although the queue holds a delay of 0.1 for each, so the queued value
  // alone is not the whole wait.
  EXPECT_NEAR(second - first, 0.5, kFrame + 1e-3);
  EXPECT_NEAR(third - second, 0.5, kFrame + 1e-3);
  EXPECT_EQ(PlayStats::Current().dropBallsSpawned, 25);
  EXPECT_EQ(shooter->GetWaitingCoinBall(), 0);
}

TEST_F(BasketManagerTest, FeverDropsGoldThenDollarThenGoldPacedByTheirDelays) {
  // Each of the three calls drops 50 balls, which makes 5 batches of ten and 15 releases in total.
  // The gap positions below depend on these counts.
  const std::array<int32_t, 3> counts = Player::calc->CalcCrazyBall();
  ASSERT_EQ(counts, (std::array<int32_t, 3>{50, 50, 50})) << "built-in fever balls at ratio 0";
  const double start = EngineTime::time();
  scene->FeverTime();
  std::vector<double> releases = {start};
  // The first release is the start itself, so 14 remain. The limit of 5 s has to stay above the
  // longest expected gap of 3 s.
  for (int i = 0; i < 14; ++i)
    releases.push_back(NextRelease(5));
  // If the drops ran out early the last entry is -1, and comparing gaps would make no sense.
  ASSERT_EQ(releases.back() > 0, true);
  // Within a call 0.5 s apart; the first dollar batch 3 s after the last gold one; the second
  // gold call 3 s after the last dollar batch.
  for (int i = 1; i < 15; ++i) {
    const double gap = releases[i] - releases[i - 1];
    // Releases 0 to 4 are gold, 5 to 9 dollar and 10 to 14 gold again, so the long gaps lie before
    // 5 and 10.
    const double expected = (i == 5 || i == 10) ? 3.0 : 0.5;
    EXPECT_NEAR(gap, expected, kFrame + 1e-3) << "batch " << i;
  }
  EXPECT_EQ(PlayStats::Current().dropBallsSpawned, 150);
}

TEST_F(BasketManagerTest, MysteryBallsFillABatchBeforeDropBalls) {
  // Of the 12 mystery balls 10 fill the first batch. The remaining 2 and the 5 gold balls make 7,
  // which fit together into the second.
  shooter->AddDrop(BallTypeEm::GoldBall, 5, 0.0f, -1, 12);
  EXPECT_EQ(PlayStats::Current().mysteryBallsSpawned, 10);
  EXPECT_EQ(PlayStats::Current().dropBallsSpawned, 0);
  ASSERT_EQ(shooter->queue().size(), 1u);
  EXPECT_EQ(shooter->queue()[0].ball.mysteryCnt, 2);
  EXPECT_EQ(shooter->queue()[0].ball.cnt, 5);
  NextRelease(2);
  EXPECT_EQ(PlayStats::Current().mysteryBallsSpawned, 12);
  EXPECT_EQ(PlayStats::Current().dropBallsSpawned, 5);
}

TEST(BasketManagerAim, GoodAndMissStayInsideTheLimits) {
  struct Case {
    int32_t type;
    float endX;
    int32_t side;
    int32_t missOffset;
    float expectX;
    float expectDrop;  // how far below the hoop
  };
  // A good shot lands 25 beside the centre: 90 + 25 = 115 is past the limit of 100, so it becomes
  // 90 - 25 = 65. A miss does not change sides: 30 + 109 = 139 is cut to 100, and since that
  // brings it nearer to the hoop it is aimed 100 lower.
  const Case cases[] = {
      {kShotGood, 90, 1, 0, 65, 0},  // beyond 100: the other side
      {kShotGood, 90, -1, 0, 65, 0},
      {kShotGood, -100, -1, 0, -75, 0},
      {kShotGood, 0, 1, 0, 25, 0},
      {kShotPerfect, 42, 1, 0, 42, 0},
      {kShotMiss, 0, 1, 80, 80, 0},
      {kShotMiss, 30, 1, 109, 100, 100},  // clamped and lowered under the hoop
      {kShotMiss, -50, -1, 95, -100, 100},
  };
  for (const Case& c : cases) {
    const Vec3 end{c.endX, 220, -640};
    const Vec3 t = BasketManager::AimTarget(c.type, end, c.side, c.missOffset);
    EXPECT_FLOAT_EQ(t.x, c.expectX) << c.type << " at " << c.endX << " side " << c.side;
    EXPECT_FLOAT_EQ(end.y - t.y, c.expectDrop) << c.type << " at " << c.endX;
    EXPECT_FLOAT_EQ(t.z, end.z);
  }
}

TEST_F(BasketManagerTest, ASecondTapWithinHalfASecondIsIgnored) {
  GiveBalls(10);
  Frames(1);
  ASSERT_TRUE(shooter->CanShoot());
  BasketManager::Shoot(false);
  EXPECT_EQ(PlayStats::Current().throws, 1);
  Frames(20);  // a third of a second
  BasketManager::Shoot(false);
  EXPECT_EQ(PlayStats::Current().throws, 1);
  EXPECT_EQ(game().BasketBallCnt(), 9);
  // Together with the 20 frames before, this makes 32 frames or about 0.53 s since the throw, just
  // past the limit.
  Frames(12);
  BasketManager::Shoot(false);
  EXPECT_EQ(PlayStats::Current().throws, 2);
  // The ignored tap took no ball from the stock: it went from 10 to 9 to 8 over three taps.
  EXPECT_EQ(game().BasketBallCnt(), 8);
}

TEST_F(BasketManagerTest, ADollarRequestWithoutAWaitingBallGoesToTheNextBallOnly) {
  GiveBalls(0);
  Frames(1);
  ASSERT_EQ(shooter->waitingBall(), nullptr);
  // -1 asks for a dollar ball and 1 means no request is open.
  shooter->SetIsDollarBasketball(-1);
  EXPECT_EQ(shooter->IsDollarBasketball(), -1) << "kept until a ball waits";
  game().AddBasketBall(3);  // the stock event brings a waiting ball
  ASSERT_NE(shooter->waitingBall(), nullptr);
  EXPECT_EQ(shooter->waitingBall()->IsDollar(), -1);
  // The request is cleared as soon as a ball takes it; otherwise each later ball would turn into a
  // dollar ball too.
  EXPECT_EQ(shooter->IsDollarBasketball(), 1);
  BasketManager::Shoot(false);
  // Longer than the half second between throws, so the next ball is already waiting.
  Seconds(0.6);
  ASSERT_NE(shooter->waitingBall(), nullptr);
  EXPECT_EQ(shooter->waitingBall()->IsDollar(), 1);
}

TEST_F(BasketManagerTest, ADollarRequestConvertsTheWaitingBallAtOnce) {
  GiveBalls(3);
  Frames(1);
  ASSERT_NE(shooter->waitingBall(), nullptr);
  // Here a ball is already waiting, so the request is used up in the same call, without a frame or
  // a stock event.
  shooter->SetIsDollarBasketball(-1);
  EXPECT_EQ(shooter->waitingBall()->IsDollar(), -1);
  EXPECT_EQ(shooter->IsDollarBasketball(), 1);
}

TEST_F(BasketManagerTest, NoBallsLeftOpensTheRightDialogAndChangesNothing) {
  RecordingDialogs dialogs;
  GameUiPorts::SetDialogs(&dialogs);
  GiveBalls(0);
  Frames(1);
  BasketManager::Shoot(false);
  ASSERT_EQ(dialogs.opened, (std::vector<std::string>{"NoBallBuy"})) << "videos left today";
  // Use up today's get-ball videos and purchases.
  ad().AddCount(&AdPointId::VIDEO_GET_BALL, AdPresenter::UsedType::AD, 100);
  ad().AddCount(&AdPointId::VIDEO_GET_BALL, AdPresenter::UsedType::BUY, 100);
  // Checks the precondition of the second half: with any video or purchase left, the other dialog
  // would be the right one.
  ASSERT_EQ(GameAdDelegateHelper::instance()
                .GetValidAdCountResult(&AdPointId::VIDEO_GET_BALL)
                .totalRemain,
            0);
  const int64_t shots = game().shootCnt();
  // No frame has run since the first tap, so this also shows that the half-second limit does not
  // hold back a tap made without balls.
  BasketManager::Shoot(false);
  EXPECT_EQ(dialogs.opened.back(), "NoBallCnt");
  // A tap that only opens a dialog must not count as a shot, take a ball below zero or record a
  // throw.
  EXPECT_EQ(game().shootCnt(), shots);
  EXPECT_EQ(game().BasketBallCnt(), 0);
  EXPECT_EQ(PlayStats::Current().throws, 0);
}

}  // namespace
}  // namespace hd
