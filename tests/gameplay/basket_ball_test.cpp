// SPDX-License-Identifier: MIT
#include "gameplay/basket_ball.h"

#include <gtest/gtest.h>

#include "gameplay/pool_maneger.h"
#include "platform/physics/rigidbody.h"
#include "shooting_fixture.h"

namespace hd {
namespace {

class BasketBallTest : public testing::ShootingFixture {
 protected:
  // Takes a ball straight from the pool, apart from the one waiting at the shooter, and adds the
  // component if the pooled object has none yet. The caller has to give it back with UnSpawn.
  BasketBall* SpareBall() {
    GameObject* object = PoolManeger::Spawn(PoolManeger::kBasketBall);
    BasketBall* ball = object->GetComponent<BasketBall>();
    return ball != nullptr ? ball : object->AddComponent<BasketBall>();
  }
};

TEST_F(BasketBallTest, FrameContactsSpoilAPerfectOnlyFarFromTheCentre) {
  struct Case {
    Vec3 offset;  // ball position minus the net's
    bool spoils;
    float pushX;  // sign of the push toward the centre, 0 for none
  };
  // The rows enclose each limit. Sideways, 15 is harmless and 16 spoils; the push still works at
  // 39 and is gone at 45. Upwards, 200 is harmless and 246 spoils even at the exact centre.
  const Case cases[] = {
      {{10, 200, 0}, false, 0},  // near the centre, high above: still a perfect
      {{-15, 30, 0}, false, 0},  // the edge itself does not spoil
      {{16, 30, 0}, true, -1},   // spoiled, pushed back toward the centre
      {{-16, 30, 0}, true, 1},  {{39, 30, 0}, true, -1},
      {{45, 30, 0}, true, 0},  // too far out to be pushed
      {{0, 246, 0}, true, 0},  // far above the net
  };
  const Vec3 net{0, 190, -640};
  for (const Case& c : cases) {
    BasketBall* ball = SpareBall();
    ball->Shoot({0, 400, -640}, {0, 400, -640});
    Rigidbody* rig = ball->gameObject()->GetComponent<Rigidbody>();
    // Shoot sets the ball moving, so the velocity is cleared first; what is read after the contact
    // is then the push alone.
    rig->SetVelocity({});
    ball->OnFrameContact(net + c.offset, net);
    EXPECT_EQ(ball->frame(), c.spoils) << c.offset.x << ", " << c.offset.y;
    const float vx = rig->velocity().x;
    if (c.pushX == 0) {
      EXPECT_FLOAT_EQ(vx, 0) << c.offset.x;
    } else {
      // The product is positive only if both signs agree: at offset 16 the expected sign is -1, so
      // the ball must move to negative x.
      EXPECT_GT(vx * c.pushX, 0) << c.offset.x;
    }
    // A second contact never changes the verdict.
    ball->OnFrameContact(net, net);
    EXPECT_EQ(ball->frame(), c.spoils);
    PoolManeger::UnSpawn(PoolManeger::kBasketBall, ball->gameObject());
  }
}

// The launch reaches the aimed point after the flight time in the world's fixed steps.
TEST_F(BasketBallTest, TheArcReachesItsTargetAfterTheFlightTime) {
  const Vec3 start{0, -60, -420};
  for (Vec3 target : {Vec3{0, 100, -500}, Vec3{-60, 40, -480}, Vec3{70, 150, -520}}) {
    // The step length is passed in because the arc must fit the stepped integrator, not the smooth
    // formula. Over 100 steps of 0.02 s the stepped fall is 350 * 0.0004 * 5050 = 707 units, while
    // the formula gives 700; a launch computed from the latter would end 7 units too low, far
    // outside the tolerance.
    const Vec3 v = BasketBall::LaunchVelocity(start, target, 2.0f, -350.0f, 0.02f);
    Vec3 p = start, vel = v;
    for (int i = 0; i < 100; ++i) {  // the world's integrator: gravity, then move
      vel.y += -350.0f * 0.02f;
      p = p + vel * 0.02f;
    }
    EXPECT_NEAR(p.x, target.x, 1e-2);
    EXPECT_NEAR(p.y, target.y, 1e-2);
    EXPECT_NEAR(p.z, target.z, 1e-2);
  }
}

TEST_F(BasketBallTest, APerfectCountsOnceShowsItsStreakAndDropsFive) {
  GiveBalls(5);
  Frames(1);
  BasketBall* ball = shooter->waitingBall();
  ASSERT_NE(ball, nullptr);
  // Aimed by hand at the hoop's predicted centre, as a drawn perfect is.
  ball->BallType = kAimPerfect;
  ball->drawnOutcome = kShotPerfect;
  // The hoop keeps moving, so the aim is its predicted place after the flight. The prediction has
  // to be read right before the throw, with no frame between them.
  const Vec3 end = shooter->basket()->GetEndPos(BasketManager::D_Time);
  ball->SetAimOffset(0);
  ball->Shoot(shooter->startBall()->worldPosition(), end);
  // The counters are read after the throw but before any frame runs, so the differences below come
  // from the landing alone.
  const int32_t perfectsBefore = Player::Instance().ball_perfect;
  const int64_t shown = GameUiPorts::headlessHud().shownResults();
  Seconds(4);
  EXPECT_TRUE(ball->hit0() && ball->hit1() && ball->hit2());
  EXPECT_FALSE(ball->frame());
  EXPECT_EQ(Player::Instance().ball_perfect, perfectsBefore + 1);
  EXPECT_EQ(game().ContPrefectCnt(), 1);
  EXPECT_EQ(GameUiPorts::headlessHud().shownResults(), shown + 1);
  EXPECT_EQ(PlayStats::Current().confirmed[kShotPerfect], 1);
  EXPECT_EQ(PlayStats::Current().dropBallsSpawned, 5);
}

TEST_F(BasketBallTest, AMissShowsOnceOnLandingAndDropsOne) {
  GiveBalls(5);
  Frames(1);
  BasketBall* ball = shooter->waitingBall();
  ball->BallType = kAimMiss;
  ball->drawnOutcome = kShotMiss;
  const Vec3 end = shooter->basket()->GetEndPos(BasketManager::D_Time);
  // The miss goes toward the far side of the hoop's range: at end.x = 30 the side is -1 and the
  // target 30 - 90 = -60, at end.x = -20 it is 70. The target thus stays within 100 of the middle
  // and is not clamped.
  const Vec3 target = BasketManager::AimTarget(kShotMiss, end, end.x > 0 ? -1 : 1, 90);
  // The offset is the signed distance from the predicted centre, here 90 or -90; a perfect uses 0.
  ball->SetAimOffset(target.x - end.x);
  ball->Shoot(shooter->startBall()->worldPosition(), target);
  const int32_t missesBefore = Player::Instance().ball_miss;
  const int64_t shown = GameUiPorts::headlessHud().shownResults();
  Seconds(4);
  // A miss may still touch some of the triggers; it only must not pass all three.
  EXPECT_FALSE(ball->hit0() && ball->hit1() && ball->hit2());
  EXPECT_EQ(Player::Instance().ball_miss, missesBefore + 1);
  EXPECT_EQ(GameUiPorts::headlessHud().shownResults(), shown + 1);
  EXPECT_EQ(PlayStats::Current().dropBallsSpawned, 1);
}

TEST_F(BasketBallTest, ABallThatNeverReachesTheFloorDropsNothing) {
  struct Case {
    const char* name;
    void (*lose)(BasketBall&);
  };
  // Two ways to end a flight without a landing. Each row is a lambda without captures, so it fits
  // the plain function pointer.
  const Case cases[] = {
      {"caught by a catch cube", [](BasketBall& ball) { ball.Lost(); }},
      {"ended by the clean-up",
       [](BasketBall& ball) {
         // Held still where the scene cannot see it land: only the flight time runs.
         for (int i = 0; ball.inFlight() && i < 1000; ++i)
           ball.FixedUpdate();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiveBalls(5);
    Frames(1);
    BasketBall* ball = shooter->waitingBall();
    ASSERT_NE(ball, nullptr);
    ball->BallType = kAimMiss;
    ball->drawnOutcome = kShotMiss;
    const Vec3 end = shooter->basket()->GetEndPos(BasketManager::D_Time);
    ball->Shoot(shooter->startBall()->worldPosition(),
                BasketManager::AimTarget(kShotMiss, end, end.x > 0 ? -1 : 1, 90));
    // A few frames put the ball in the air but leave it far from landing, so the loss happens in
    // mid-flight.
    Frames(3);
    ASSERT_TRUE(ball->inFlight());
    const int64_t dropsBefore = PlayStats::Current().dropBallsSpawned;
    c.lose(*ball);
    EXPECT_FALSE(ball->inFlight());
    // Waiting on gives a late payment time to show up before the count is compared.
    Seconds(3);
    EXPECT_EQ(PlayStats::Current().dropBallsSpawned, dropsBefore) << "a lost ball paid";
  }
}

TEST_F(BasketBallTest, ThrowingADollarBallResetsThePerfectRun) {
  GiveBalls(5);
  Frames(1);
  // Starts from a run of 2, as a reset from 0 could not be seen.
  Player::Instance().ball_continue = 2;
  BasketBall* ball = shooter->waitingBall();
  // -1 marks a dollar ball, 1 an ordinary one.
  ball->SetIsDollar(-1);
  ball->SetAimOffset(0);
  ball->Shoot(shooter->startBall()->worldPosition(),
              shooter->basket()->GetEndPos(BasketManager::D_Time));
  // No frame has run since the throw, so the reset belongs to the throw itself and not to the
  // landing.
  EXPECT_EQ(Player::Instance().ball_continue, 0);
  Seconds(4);
  EXPECT_EQ(Player::Instance().ball_continue, 0) << "a dollar ball's result leaves the run alone";
  EXPECT_GT(PlayStats::Current().dropBallsSpawned, 0);
}

TEST_F(BasketBallTest, PausedBallsHangStillAndContinue) {
  GiveBalls(5);
  Frames(1);
  BasketManager::Shoot(false);
  Seconds(0.5);
  ASSERT_EQ(scene->activeBasketBalls().size(), 1u);
  BasketBall* ball = scene->activeBasketBalls()[0];
  scene->Pause();
  const Vec3 p = ball->gameObject()->worldPosition();
  Seconds(1);
  // The comparison is exact: a single physics step during the pause would already move the ball.
  EXPECT_EQ(ball->gameObject()->worldPosition(), p);
  scene->Resume();
  Seconds(4);
  EXPECT_TRUE(scene->activeBasketBalls().empty()) << "ended after resuming";
  // The outcome of this throw is drawn, so the test cannot know which of the three counters rises,
  // only that they add up to one.
  EXPECT_EQ(PlayStats::Current().confirmed[0] + PlayStats::Current().confirmed[1] +
                PlayStats::Current().confirmed[2],
            1);
}

}  // namespace
}  // namespace hd
