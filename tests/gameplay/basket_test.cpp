// SPDX-License-Identifier: MIT
#include "gameplay/basket.h"

#include <gtest/gtest.h>

#include "economy/reward_presenter.h"
#include "game/player.h"
#include "shooting_fixture.h"

namespace hd {
namespace {

struct PredictionCase {
  float x0;
  int32_t dir;
  float speed;
  float expectX;
  int32_t expectDir;
};

TEST(BasketPrediction, FoldsTheTravelAtTheLimits) {
  const PredictionCase cases[] = {
      {0, 1, 100, 0, -1},        // reaches the right limit and comes back
      {50, -1, 220, 10, -1},     // left limit, then the full width: moving left again
      {-50, 1, 40, 30, 1},       // room enough: no turn
      {100, -1, 100, -100, -1},  // exactly to the left limit
      {-90, -1, 200, -90, -1},   // k = 1 from the left: 10 + 200 + 190
      {20, 1, 190, 0, 1},        // right limit, the full width, back to the middle
  };
  for (const PredictionCase& c : cases) {
    const Basket::Prediction p = Basket::Predict(c.x0, c.dir, c.speed, 2.0f);
    EXPECT_NEAR(p.x, c.expectX, 1e-3) << c.x0 << " dir " << c.dir << " speed " << c.speed;
    EXPECT_EQ(p.dir, c.expectDir) << c.x0 << " dir " << c.dir << " speed " << c.speed;
  }
}

TEST(BasketSpeed, RisesWithTheDiamondRatio) {
  const struct {
    double ratio;
    float speed;
  } cases[] = {{0, 100},         {6000, 100},  {7000, 107.5f}, {8000, 130},
               {9500, 191.875f}, {10000, 220}, {12000, 220}};
  for (const auto& c : cases)
    EXPECT_NEAR(Basket::SpeedForRatio(c.ratio), c.speed, 1e-3) << c.ratio;
}

class BasketMotionTest : public testing::ShootingFixture {};

// The hoop's path step by step is the path GetEndPos predicts, turns included, at the speed
// of early play and of late play.
TEST_F(BasketMotionTest, StepsFollowThePrediction) {
  Basket* basket = shooter->basket();
  ASSERT_NE(basket, nullptr);
  for (double ratio : {0.0, 9500.0}) {
    SetDiamondRatio(ratio);
    basket->SetDir(1);
    for (int trial = 0; trial < 6; ++trial) {
      const Vec3 predicted = basket->GetEndPos(BasketManager::D_Time);
      const int32_t dirBefore = basket->m_dir();
      for (int i = 0; i < 100; ++i)
        basket->FixedUpdate();
      EXPECT_NEAR(basket->m_circle()->worldPosition().x, predicted.x, 0.05)
          << "ratio " << ratio << " trial " << trial << " dir " << dirBefore;
      for (int i = 0; i < 17; ++i)
        basket->FixedUpdate();  // somewhere else for the next trial
    }
  }
}

TEST_F(BasketMotionTest, ARatioChangeWaitsForTheNextLeftTurn) {
  Basket* basket = shooter->basket();
  basket->SetDir(1);
  ASSERT_FLOAT_EQ(basket->speed(), 100.0f);
  SetDiamondRatio(7000);
  for (int i = 0; i < 10; ++i)
    basket->FixedUpdate();
  EXPECT_FLOAT_EQ(basket->speed(), 100.0f) << "moving right: unchanged";
  int steps = 0;
  while (basket->m_dir() == 1 && steps++ < 1000)
    basket->FixedUpdate();  // the right turn keeps the speed
  EXPECT_FLOAT_EQ(basket->speed(), 100.0f);
  while (basket->m_dir() == -1 && steps++ < 2000)
    basket->FixedUpdate();  // the left turn reads it
  EXPECT_FLOAT_EQ(basket->speed(), 107.5f);
}

TEST_F(BasketMotionTest, APausedBasketStandsStill) {
  Basket* basket = shooter->basket();
  const float x = basket->m_circle()->worldPosition().x;
  scene->Pause();
  Seconds(1);
  EXPECT_FLOAT_EQ(basket->m_circle()->worldPosition().x, x);
  scene->Resume();
  Seconds(0.5);
  EXPECT_GT(basket->m_circle()->worldPosition().x, x);
}

}  // namespace
}  // namespace hd
