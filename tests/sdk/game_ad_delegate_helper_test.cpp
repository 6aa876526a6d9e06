// SPDX-License-Identifier: MIT
#include "sdk/game_ad_delegate_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_clock.h"
#include "platform/settings_store.h"
#include "sdk/sdk_interval_filter.h"
#include "support/game_fixture.h"

namespace hd {
namespace {

using testing::GameFixture;

// Drives the count and time filters on their own and then through the ad helper, checking when a
// full-screen advert may appear again. The filters keep their state in the Prefs store under names
// built from the filter key, so tests read the counters there, and the manual clock supplies the
// passing time. Helper cases first lift the spin count to the new-player limit, because below it
// an interstitial is refused without counting an occasion. Adverts that were shown are counted
// from the fixture's log.
class PacingTest : public GameFixture {
 protected:
  void PastNewPlayerTime() { data().historySpinCount = GameAdDelegateHelper::kNewPlayerSpinCount; }
  GameAdDelegateHelper& helper() { return GameAdDelegateHelper::instance(); }
  // The closing # ends the tag, so a count for fl_1 cannot take in a longer tag that starts the
  // same way.
  size_t Shown(const char* tag) {
    return LogOf(std::string("Load2ShowAd:1201:ext_key1,") + tag + "#").size();
  }
};

TEST_F(PacingTest, CountFilterPassesTheFirstTimeThenEveryIntervalPlusOneOccasions) {
  SdkCountIntervalFilter filter("fl_1", 4, "ab_ad_interval", "slot_time_full");
  EXPECT_EQ(filter.key, "fl_1count");
  EXPECT_EQ(filter.firstKey, "fl_1countfirst");
  EXPECT_TRUE(filter.NeedShow());
  EXPECT_TRUE(filter.NeedShow()) << "never shown yet: every occasion passes";
  // OnShow does two things: it sets the occasion count back to 0 and raises the "first" counter,
  // which ends the free passes given before the first show.
  filter.OnShow();
  EXPECT_EQ(Prefs::Store().GetInt("fl_1count"), 0);
  EXPECT_EQ(Prefs::Store().GetInt("fl_1countfirst"), 1);

  std::vector<bool> answers;
  // NeedShow counts its own call before it answers. With interval 4 the counts 1 to 4 are refused,
  // and 5 and 6 pass because they exceed 4. Passing does not reset the count; OnShow does.
  for (int i = 0; i < 6; ++i)
    answers.push_back(filter.NeedShow());
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_EQ(Prefs::Store().GetInt("fl_1count"), 6);
}

TEST_F(PacingTest, CountFilterTakesItsIntervalFromTheAbGroup) {
  // The group's value 1 replaces the default 4, so count 1 is refused and count 2 passes.
  sdk->abContents["ab_ad_interval"] = R"({"slot_time_full": 1})";
  SdkCountIntervalFilter filter("fl_1", 4, "ab_ad_interval", "slot_time_full");
  filter.OnShow();
  EXPECT_FALSE(filter.NeedShow());
  EXPECT_TRUE(filter.NeedShow());
}

TEST_F(PacingTest, TimeFilterNeedsTheIntervalOfDeviceTimeSinceTheLastShow) {
  SdkTimeIntervalFilter filter("fl_1", 120, "ab_ad_interval", "slot_second_full");
  EXPECT_EQ(filter.key, "fl_1time");
  EXPECT_TRUE(filter.NeedShow()) << "never shown";
  filter.OnShow();
  EXPECT_EQ(Prefs::Store().GetString("fl_1time"), std::to_string(DeviceClock::NowMilliseconds()));
  // The clock advances in seconds although the stored time is in milliseconds. 119 s is refused
  // and 120 s passes, so the limit itself is enough.
  DeviceClock::AdvanceManual(119);
  EXPECT_FALSE(filter.NeedShow());
  DeviceClock::AdvanceManual(1);
  EXPECT_TRUE(filter.NeedShow());
}

TEST_F(PacingTest, UnreadableStoredTimeCountsAsNeverShown) {
  Prefs::Store().SetString("fl_1time", "yesterday");
  SdkTimeIntervalFilter filter("fl_1", 120, "ab_ad_interval", "slot_second_full");
  EXPECT_TRUE(filter.NeedShow());
}

TEST_F(PacingTest, NoInterstitialDuringNewPlayerTime) {
  // One spin below the limit still counts as a new player; the limit itself does not.
  data().historySpinCount = GameAdDelegateHelper::kNewPlayerSpinCount - 1;
  EXPECT_FALSE(helper().ShowFullCloseFeverReward());
  EXPECT_FALSE(helper().ShowFullCloseSlotReward(50));
  EXPECT_FALSE(helper().ShowFullAdSkinChipReward());
  EXPECT_TRUE(LogOf("Load2ShowAd").empty());
  EXPECT_EQ(Prefs::Store().GetInt("fl_2count"), 0) << "new-player time counts no occasion";
}

TEST_F(PacingTest, FeverInterstitialFollowsEveryFeverRewardOncePerCall) {
  PastNewPlayerTime();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(helper().ShowFullCloseFeverReward());
  EXPECT_EQ(Shown("fl_2"), 3u);
  // Three shows give 3, so this entry is a running total of shows and not a yes/no flag.
  EXPECT_EQ(Prefs::Store().GetInt("fl_2countfirst"), 3);
}

TEST_F(PacingTest, ARefusedAdvertIsNotCountedAsShown) {
  PastNewPlayerTime();
  // The occasion is counted before the SDK is asked, and the show is recorded after it agrees. A
  // refusal therefore leaves count 1 and first 0, and the next occasion is still treated as the
  // first.
  sdk->showAnswer = false;
  EXPECT_FALSE(helper().ShowFullCloseFeverReward());
  EXPECT_EQ(Prefs::Store().GetInt("fl_2countfirst"), 0);
  EXPECT_EQ(Prefs::Store().GetInt("fl_2count"), 1);
}

TEST_F(PacingTest, BigSlotPrizeSkipsTheCountPacingButNotTheTimePacing) {
  PastNewPlayerTime();
  EXPECT_TRUE(helper().ShowFullCloseSlotReward(10)) << "the first slot interstitial";
  ASSERT_EQ(Prefs::Store().GetInt("fl_1count"), 0);

  DeviceClock::AdvanceManual(60);
  EXPECT_FALSE(helper().ShowFullCloseSlotReward(25)) << "within 120 s";
  DeviceClock::AdvanceManual(60);
  // The count is still 0 here, which would hold back a small prize; 25 passes on time alone, 120 s
  // after the last show.
  EXPECT_TRUE(helper().ShowFullCloseSlotReward(25));
  EXPECT_EQ(Prefs::Store().GetInt("fl_1count"), 0) << "big prizes count no occasion";
  EXPECT_EQ(Shown("fl_1"), 2u);
}

TEST_F(PacingTest, SmallSlotPrizesWaitForTheCountAndTheTime) {
  PastNewPlayerTime();
  EXPECT_TRUE(helper().ShowFullCloseSlotReward(10));
  std::vector<bool> answers;
  for (int i = 0; i < 5; ++i) {
    // 200 s is more than the 120 s spacing, so the count alone decides the answers in this loop.
    DeviceClock::AdvanceManual(200);
    answers.push_back(helper().ShowFullCloseSlotReward(10));
  }
  // Interval 4: the fifth occasion after a shown advert passes again.
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, true}));

  // Count passes now but the time does not: the occasion is still counted.
  for (int i = 0; i < 5; ++i)
    helper().slotCountFilter.NeedShow();
  // The fifth show reset the count to 0, the direct calls raised it to 5, and this call makes it
  // 6. The clock has not moved since that show, so the time filter refuses.
  EXPECT_FALSE(helper().ShowFullCloseSlotReward(10));
  EXPECT_EQ(Prefs::Store().GetInt("fl_1count"), 6);
}

TEST_F(PacingTest, SkinChipAndSlotInterstitialsShareTheirSpacing) {
  PastNewPlayerTime();
  EXPECT_TRUE(helper().ShowFullAdSkinChipReward());
  // A prize of 50 is free of the count pacing, so this refusal comes from the time stored by the
  // skin chip advert. The last call checks the same spacing in the other direction.
  EXPECT_FALSE(helper().ShowFullCloseSlotReward(50));
  DeviceClock::AdvanceManual(120);
  EXPECT_TRUE(helper().ShowFullCloseSlotReward(50));
  EXPECT_FALSE(helper().ShowFullAdSkinChipReward());
  EXPECT_EQ(Shown("fl_3"), 1u);
  EXPECT_EQ(Shown("fl_1"), 1u);
}

TEST_F(PacingTest, PreloadsAndTheUnusedOccasions) {
  helper().LoadFullFeverReward();
  helper().LoadFullSlotReward();
  helper().LoadFullClaimMystery();
  EXPECT_EQ(log, (std::vector<std::string>{"LoadAd:1201", "LoadAd:1201"}));
  EXPECT_FALSE(helper().ShowFullClaimMystery());
  EXPECT_FALSE(helper().ShowFullCloseRealClaimPrize());
}

}  // namespace
}  // namespace hd
