// SPDX-License-Identifier: MIT
#include "game/player.h"

#include <gtest/gtest.h>

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/s_player.h"
#include "game/config/json_meta.h"
#include "gameplay/basket_manager.h"
#include "platform/device_clock.h"
#include "platform/scene/game_object.h"
#include "platform/settings_store.h"

namespace hd {
namespace {

// Checks the player root: presenter order, the money switch event, the SDK data text, the
// perfect-run rule and the stored counters. Events enter through calls such as AddPerfectContinue,
// and results are read from counters, from the settings store or from a BasketManager created for
// the test. The tests reach one shared Player instance, initialised by CheckInit after the clock
// has been fixed.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeviceClock::SetManual(1700000000);
    Player::Instance().CheckInit();
  }
  Player& root() { return Player::Instance(); }
};

TEST_F(PlayerTest, PresentersAreRegisteredInTheFixedOrder) {
  const std::vector<std::string_view> expected = {
      "GamePresenter", "RewardPresenter",    "AdPresenter",      "RedeemPresenter",
      "BagPresenter",  "CalculatePresenter", "SkinChipPresenter"};
  std::vector<std::string_view> names;
  for (SPresenter* p : SPlayer::presenters())
    names.push_back(p->logTag());
  EXPECT_EQ(names, expected);
}

TEST_F(PlayerTest, MoneySwitchEmitsOnlyWhenItChanges) {
  int changes = 0;
  SPlayer::listener().OnMoneySwitchChange(this, [&] { ++changes; });
  GameSdkData data = Player::gameSdkData();
  // Flips whatever value is current, so the test does not depend on how the switch stood before.
  data.openMoney = !data.openMoney;
  root().UpdateGameSDKData(data);
  EXPECT_EQ(changes, 1);
  root().UpdateGameSDKData(data);  // the same value again
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Player::isShowRealMoney(), data.openMoney);
}

TEST_F(PlayerTest, SdkDataStringUsesTheLiteralForm) {
  GameSdkData data;
  data.openMoney = true;
  data.showSkinStarInterval = 2;
  // The fields follow one another without a separator, and booleans are written True and False.
  EXPECT_EQ(data.GetDataStr(),
            "GameSdkData{openMoney=TrueshowSkinStarInterval=2showAddRedeem=False}");
}

TEST_F(PlayerTest, ThreePerfectsInARowGrantOneDollarBallAndRestartTheRun) {
  // The steps below are written for a run length of 3, so a different configuration stops the test
  // here.
  ASSERT_EQ(JsonMeta::instance().coreConfig->bigBasketballNeedPerfect, 3);
  GameObject holder("BasketManager");  // a controller outside any scene: no waiting ball
  BasketManager& shooter = *holder.AddComponent<BasketManager>();
  struct Step {
    bool perfect;
    int64_t requestsAfter;
    int32_t runAfter;
  };
  const Step steps[] = {
      {true, 0, 1}, {true, 0, 2},  {true, 1, 0},  // third perfect: a dollar ball, run restarts
      {true, 1, 1}, {false, 1, 0}, {true, 1, 1},  // a good in between restarts the run
      {true, 1, 2}, {true, 2, 0},
  };
  for (const Step& step : steps) {
    root().AddPerfectContinue(step.perfect);
    EXPECT_EQ(shooter.dollarBallRequests(), step.requestsAfter);
    EXPECT_EQ(root().ball_continue, step.runAfter);
  }
  EXPECT_EQ(shooter.IsDollarBasketball(), -1);
  // This counter restarts at the good and then counts the three perfects after it, while
  // ball_continue is back at 0 because of the grant.
  EXPECT_EQ(root()._prefectCnt, 3);  // not reset by the grants
}

TEST_F(PlayerTest, RunAtTheThresholdGrantsNothingOnceRatiosStopDollarBalls) {
  // Far enough on the diamond target that perfect runs no longer earn dollar balls.
  GameObject holder("BasketManager");
  BasketManager& shooter = *holder.AddComponent<BasketManager>();
  // About 110 million diamonds at 10000 atoms each, far enough for StopPerfectToBlueBall to hold.
  Player::reward->SetAtomDiamond(int64_t{1} << 40);
  ASSERT_TRUE(Player::calc->StopPerfectToBlueBall());
  for (int i = 0; i < 3; ++i)
    root().AddPerfectContinue(true);
  EXPECT_EQ(shooter.dollarBallRequests(), 0);
  // The run restarts at the third perfect even when no ball is granted, so it does not pile up.
  EXPECT_EQ(root().ball_continue, 0);
}

TEST_F(PlayerTest, MissAndErrorCountersAreStored) {
  root().AddMiss();
  root().AddMiss();
  root().AddError();
  EXPECT_EQ(root().ball_miss, 2);
  // Read straight from the store without a save step in between, so the counters are written as
  // they change.
  EXPECT_EQ(Prefs::Store().GetInt("ball_miss"), 2);
  EXPECT_EQ(Prefs::Store().GetInt("ball_error"), 1);
}

}  // namespace
}  // namespace hd
