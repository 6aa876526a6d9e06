/*
 * Tests the one shared Player through its public calls: the order of the presenters, the change
 * event of the money switch, the text form of the SDK data and the stored shot counters. The
 * fixture sets a fixed clock before CheckInit runs, and each test then works on that same
 * instance.
 */
#include "game/player.h"

#include <gtest/gtest.h>

#include "framework/s_player.h"
#include "gameplay/basket_manager.h"
#include "platform/device_clock.h"
#include "platform/settings_store.h"

namespace hd {
namespace {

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
  // Flipping the current value, not setting a fixed one, makes the first update a real change
  // whatever the switch held before.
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
  EXPECT_EQ(data.GetDataStr(),
            "GameSdkData{openMoney=TrueshowSkinStarInterval=2showAddRedeem=False}");
}

TEST_F(PlayerTest, MissAndErrorCountersAreStored) {
  root().AddMiss();
  root().AddMiss();
  root().AddError();
  // These are absolute values, so the test relies on both counters starting at zero.
  EXPECT_EQ(root().ball_miss, 2);
  EXPECT_EQ(Prefs::Store().GetInt("ball_miss"), 2);
  EXPECT_EQ(Prefs::Store().GetInt("ball_error"), 1);
}

}  // namespace
}  // namespace hd
