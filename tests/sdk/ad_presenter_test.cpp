// SPDX-License-Identifier: MIT
#include "sdk/ad_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/record_json.h"
#include "platform/base64.h"
#include "platform/settings_store.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/video_btn_statics.h"
#include "support/game_fixture.h"

namespace hd {
namespace {

using testing::GameFixture;
using Used = AdPresenter::UsedType;

// Follows an advert from a button click to the stored counters. A click goes through GameTagHelper
// to the test SDK, whose log shows the position and event text it was given; a granted reward then
// raises the count and informs the listeners. Counts are kept per advert point and use type, and
// the daily ones are emptied on a new day. The allowance rule is tested first as a pure
// computation and then with the counts and install day of the running game.
AdData StoredAdData() {
  AdData stored;
  // Uses non-fatal checks, so bad text is reported as a failure while the caller still receives a
  // default record and carries on.
  const std::optional<std::string> json = base64::Decode(Prefs::Store().GetString("AdData"));
  EXPECT_TRUE(json.has_value());
  if (json) {
    EXPECT_FALSE(record_json::FromJsonText(*json, stored).has_value());
  }
  return stored;
}

TEST(AdPointIdTest, PointsCarryTheirNamesTagsAndPositions) {
  struct Row {
    // Held by reference because a point is identified by its address, which the FindByName check
    // relies on.
    const AdPointId& point;
    const char* name;
    const char* tag;
    int32_t position;
  };
  const Row rows[] = {
      {AdPointId::OPEN_AD, "OPEN_AD", "fl_0", 1001},
      {AdPointId::FULL_SLOT_REWARD, "FULL_SLOT_REWARD", "fl_1", 1201},
      {AdPointId::FULL_FEVER_REWARD, "FULL_FEVER_REWARD", "fl_2", 1201},
      {AdPointId::FULL_SKIN_CHIP, "FULL_SKIN_CHIP", "fl_3", 1201},
      {AdPointId::VIDEO_GET_BALL, "VIDEO_GET_BALL", "ji_1", 1401},
      {AdPointId::VIDEO_ENLARGE, "VIDEO_ENLARGE", "ji_2", 1401},
      {AdPointId::VIDEO_LIGHT, "VIDEO_LIGHT", "ji_3", 1401},
      {AdPointId::VIDEO_CLEAR, "VIDEO_CLEAR", "ji_4", 1401},
      {AdPointId::VIDEO_SLOT_AGAIN, "VIDEO_SLOT_AGAIN", "ji_5", 1401},
      {AdPointId::VIDEO_FEVER_DOUBLE, "VIDEO_FEVER_DOUBLE", "ji_6", 1401},
      {AdPointId::VIDEO_MORE_SKIN, "VIDEO_MORE_SKIN", "ji_8", 1401},
      {AdPointId::VIDEO_MORE_SKIN_BUBBLE, "VIDEO_MORE_SKIN_BUBBLE", "ji_9", 1401},
  };
  // Makes a newly added point fail here until it has a row, so its name, tag and position cannot
  // go unchecked.
  ASSERT_EQ(AdPointId::All().size(), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.point.ToString(), row.name);
    EXPECT_EQ(row.point.eventTag(), row.tag);
    EXPECT_EQ(row.point.position(), row.position);
    EXPECT_EQ(row.point.staticsBean().Convert2String(), std::string("ext_key1,") + row.tag + "#");
    EXPECT_EQ(AdPointId::FindByName(row.name), &row.point);
  }
  EXPECT_EQ(AdPointId::FindByName("VIDEO_NONE"), nullptr);
}

class AdPresenterTest : public GameFixture {};

TEST_F(AdPresenterTest, CountsPerPointAndTypeUnderTheirKeys) {
  ad().AddCount(&AdPointId::VIDEO_GET_BALL, Used::AD, 1);
  ad().AddCount(&AdPointId::VIDEO_GET_BALL, Used::AD, 2);
  ad().AddCount(&AdPointId::VIDEO_CLEAR, Used::BUY, 1);
  ad().AddCount(&AdPointId::VIDEO_ENLARGE, Used::FREE, 1);
  // A null point is ignored. The play totals below stay at 3 and no key is created for it.
  ad().AddCount(nullptr, Used::AD, 5);

  EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_GET_BALL, Used::AD), 3);
  EXPECT_EQ(ad().GetTotalCount(&AdPointId::VIDEO_GET_BALL, Used::AD), 3);
  EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_GET_BALL, Used::BUY), 0);
  EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_CLEAR, Used::BUY), 1);
  EXPECT_EQ(ad().GetDailyCount(nullptr, Used::AD), 0);
  // Bought and free uses are not advert plays.
  EXPECT_EQ(ad().totalAdPlayCount(), 3);
  EXPECT_EQ(ad().dailyAdPlayCount(), 3);

  // The key is AD_, the use type, an underscore and the point name. The whole map is compared, so
  // it also shows that the reads above, which returned 0, added no entries.
  const std::map<std::string, int32_t> expected = {
      {"AD_AD_VIDEO_GET_BALL", 3}, {"AD_BUY_VIDEO_CLEAR", 1}, {"AD_FREE_VIDEO_ENLARGE", 1}};
  EXPECT_EQ(ad()._data->dailyCounts, expected);
}

TEST_F(AdPresenterTest, CountsPersistAndANewDayEmptiesOnlyTheDailyOnes) {
  ad().AddCount(&AdPointId::VIDEO_LIGHT, Used::AD, 2);
  ad().AddCount(&AdPointId::VIDEO_LIGHT, Used::BUY, 1);
  // Goes into a separate map with its own key prefix and is not one of the daily counts.
  ad().AddAdUseFreeCount(&AdPointId::VIDEO_LIGHT, 1);
  // Lets the periodic save run, because StoredAdData sees just what has been written.
  AdvanceSeconds(1);
  AdData stored = StoredAdData();
  EXPECT_EQ(stored.dailyCounts.at("AD_AD_VIDEO_LIGHT"), 2);
  EXPECT_EQ(stored.totalCounts.at("AD_BUY_VIDEO_LIGHT"), 1);
  EXPECT_EQ(stored.useFreeCounts.at("AdUseFree_VIDEO_LIGHT"), 1);

  JumpToNextDay();
  AdvanceSeconds(1);
  EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_LIGHT, Used::AD), 0);
  EXPECT_EQ(ad().GetTotalCount(&AdPointId::VIDEO_LIGHT, Used::AD), 2);
  EXPECT_EQ(ad().dailyAdPlayCount(), 0);
  EXPECT_EQ(ad().totalAdPlayCount(), 2);
  // These free uses survive the new day, unlike the daily counts.
  EXPECT_EQ(ad().GetAdUseFreeCount(&AdPointId::VIDEO_LIGHT), 1);
  stored = StoredAdData();
  EXPECT_TRUE(stored.dailyCounts.empty());
  EXPECT_EQ(stored.totalCounts.at("AD_AD_VIDEO_LIGHT"), 2);
  EXPECT_EQ(stored.dailyAdPlayCount, 0);
}

TEST_F(AdPresenterTest, AWatchedVideoIsCountedAndAnnouncedToEveryListenerInOrder) {
  std::vector<std::string> heard;
  // The addresses of these two variables serve as listener owners, so each callback can be removed
  // by itself. Their values are not used.
  int a = 0, b = 0;
  ad().listener.OnVideoAdReward(&a, [&](const AdPointId* p) { heard.push_back("a:" + p->name()); });
  ad().listener.OnVideoAdReward(&b, [&](const AdPointId* p) { heard.push_back("b:" + p->name()); });

  GameTagHelper::instance().ClickVideoButton(&AdPointId::VIDEO_CLEAR);

  // The SDK gets the point's position and its event record, here 1401 and the tag ji_4.
  EXPECT_EQ(LogOf("Load2ShowRewardAd"),
            std::vector<std::string>{"Load2ShowRewardAd:1401:ext_key1,ji_4#"});
  EXPECT_EQ(heard, (std::vector<std::string>{"a:VIDEO_CLEAR", "b:VIDEO_CLEAR"}));
  EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_CLEAR, Used::AD), 1);
  EXPECT_EQ(ad().totalAdPlayCount(), 1);
  // Saved on the very next frame, not after the save interval.
  AdvanceSeconds(0.02, 0.02f);
  EXPECT_EQ(StoredAdData().totalAdPlayCount, 1);
  ad().listener.Remove(&a);
  ad().listener.Remove(&b);
}

TEST_F(AdPresenterTest, AVideoClosedWithoutRewardCountsNothing) {
  // The video is still requested, but the SDK reports no reward. Counting and announcing therefore
  // depend on the grant and not on the click.
  sdk->grantReward = false;
  int heard = 0;
  ad().listener.OnVideoAdReward(this, [&](const AdPointId*) { ++heard; });
  GameTagHelper::instance().ClickVideoButton(&AdPointId::VIDEO_GET_BALL);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(ad().totalAdPlayCount(), 0);
}

TEST_F(AdPresenterTest, SkippedVideosInTestModeRewardWithoutTheSdk) {
  // The test sets both switches. The video is then rewarded at once, whereas a full-screen advert
  // is just not shown and reports false.
  Util::IsTestMode = true;
  GameTagHelper::instance().SkipVideoAd = true;
  GameTagHelper::instance().ClickVideoButton(&AdPointId::VIDEO_LIGHT);
  EXPECT_TRUE(LogOf("Load2ShowRewardAd").empty());
  EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_LIGHT, Used::AD), 1);
  EXPECT_FALSE(GameTagHelper::instance().ShowFullAd(&AdPointId::FULL_FEVER_REWARD));
  EXPECT_TRUE(LogOf("Load2ShowAd").empty());
}

// Null is handled differently by each call. LoadVideo and LoadFullAd still load at 1401 and 1201,
// since the position is the same for their whole kind. LoadAd cannot pick a kind without a point
// and does nothing, and the show and page calls do nothing either.
TEST_F(AdPresenterTest, AdvertEntryPointsPassThePointsPositionAndRecord) {
  GameTagHelper& helper = GameTagHelper::instance();
  EXPECT_TRUE(helper.ShowFullAd(&AdPointId::FULL_SLOT_REWARD));
  helper.LoadVideo(&AdPointId::VIDEO_MORE_SKIN);
  helper.LoadVideo(nullptr);
  helper.LoadFullAd(nullptr);
  helper.LoadAd(&AdPointId::FULL_SKIN_CHIP);
  // LoadAd chooses by the kind of point: a FULL point loads a full-screen advert, a VIDEO point a
  // rewarded one.
  helper.LoadAd(&AdPointId::VIDEO_SLOT_AGAIN);
  helper.LoadAd(nullptr);
  EXPECT_FALSE(helper.ShowFullAd(nullptr));
  // The request does reach the SDK, as the log shows, although the result is false. The null call
  // is false without reaching it.
  EXPECT_FALSE(helper.ShowOpenAd(&AdPointId::OPEN_AD));
  EXPECT_FALSE(helper.ShowOpenAd(nullptr));
  helper.AdPageShow(&AdPointId::VIDEO_ENLARGE);
  helper.AdPageClick(&AdPointId::VIDEO_ENLARGE);
  helper.AdPageShow(nullptr);
  helper.AdPageClick(nullptr);
  const std::vector<std::string> expected = {"Load2ShowAd:1201:ext_key1,fl_1#",
                                             "LoadRewardAd:1401",
                                             "LoadRewardAd:1401",
                                             "LoadAd:1201",
                                             "LoadAd:1201",
                                             "LoadRewardAd:1401",
                                             "ShowOpenAd:1001:ext_key1,fl_0#",
                                             "AdPageShow:1401:ext_key1,ji_2#",
                                             "AdPageClick:1401:ext_key1,ji_2#"};
  EXPECT_EQ(log, expected);
}

TEST_F(AdPresenterTest, ARewardBeforeTheSdkStartUpIsNotGranted) {
  GameTagHelper::instance().ResetForTesting();  // as if the start-up had not run
  int heard = 0;
  ad().listener.OnVideoAdReward(this, [&](const AdPointId*) { ++heard; });
  // Reports a finished video directly, without a click. Since the helper was reset, neither the
  // count nor the listeners may change.
  GameTagHelper::instance().OnSDKVideoAdFinish(&AdPointId::VIDEO_GET_BALL);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(ad().totalAdPlayCount(), 0);
}

TEST(VideoBtnStaticsTest, ReportsTheFirstShowAndTheFirstClickOnceUntilReset) {
  VideoBtnStatics statics;
  int shows = 0, clicks = 0;
  EXPECT_TRUE(statics.CheckShowStatics([&] { ++shows; }));
  EXPECT_FALSE(statics.CheckShowStatics([&] { ++shows; }));
  EXPECT_TRUE(statics.CheckClickStatics([&] { ++clicks; }));
  EXPECT_FALSE(statics.CheckClickStatics([&] { ++clicks; }));
  // Resets the show and click marks. The second show is reported again, while the click stays at 1
  // because none follows.
  statics.ResetAll();
  EXPECT_TRUE(statics.CheckShowStatics([&] { ++shows; }));
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(clicks, 1);
}

// --- the daily allowance rule ---

struct AllowanceCase {
  const char* name;
  const AdPointId& point;
  // Counts from 1 on the day of installation. The free use is offered for 0 and 1 and is gone from
  // day 2.
  int64_t installDays;
  int32_t freeUsed, adUsed, buyUsed;
  ValidAdCountResult expected;  // totalMax, totalRemain, totalUsed, free, ad, buy
};

class AllowanceTest : public ::testing::TestWithParam<AllowanceCase> {};

// The total of 50 is split into a paid share and an advert share: 1 and 49 for most points here, 5
// and 45 for VIDEO_GET_BALL, 0 and 50 for VIDEO_FEVER_DOUBLE. The free use comes on top and does
// not lower the remainder.
TEST_P(AllowanceTest, GivesFreeAdvertAndPaidUses) {
  const AllowanceCase& c = GetParam();
  EXPECT_EQ(GameAdDelegateHelper::ComputeValidAdCount(c.point, c.installDays, 50, c.freeUsed,
                                                      c.adUsed, c.buyUsed),
            c.expected);
}

// In GetBallTwoBought 10 videos and 2 purchases make 12 used, leaving 38 in all: 45 - 10 = 35 by
// advert and 5 - 2 = 3 paid. Uses are capped at their share before they are added, so 60 videos on
// VIDEO_CLEAR count as 49 and leave 1.
INSTANTIATE_TEST_SUITE_P(
    Rule, AllowanceTest,
    ::testing::Values(
        AllowanceCase{
            "ClearOnInstallDay", AdPointId::VIDEO_CLEAR, 1, 0, 0, 0, {50, 50, 0, 1, 49, 1}},
        AllowanceCase{
            "ClearFreeUseSpent", AdPointId::VIDEO_CLEAR, 1, 1, 0, 0, {50, 50, 0, 0, 49, 1}},
        AllowanceCase{"ClearSecondDay", AdPointId::VIDEO_CLEAR, 2, 0, 0, 0, {50, 50, 0, 0, 49, 1}},
        AllowanceCase{"ClearBoughtOnce", AdPointId::VIDEO_CLEAR, 3, 0, 0, 1, {50, 49, 1, 0, 49, 0}},
        // Buying beyond the paid allowance does not use up more than the allowance.
        AllowanceCase{
            "ClearBoughtThrice", AdPointId::VIDEO_CLEAR, 3, 0, 0, 3, {50, 49, 1, 0, 49, 0}},
        // Videos beyond their share leave the paid use open.
        AllowanceCase{
            "ClearSixtyVideos", AdPointId::VIDEO_CLEAR, 3, 0, 60, 0, {50, 1, 49, 0, 0, 1}},
        AllowanceCase{
            "LightOnInstallDay", AdPointId::VIDEO_LIGHT, 0, 0, 0, 0, {50, 50, 0, 1, 49, 1}},
        AllowanceCase{
            "EnlargeTenVideos", AdPointId::VIDEO_ENLARGE, 1, 1, 10, 0, {50, 40, 10, 0, 39, 1}},
        AllowanceCase{"GetBallFresh", AdPointId::VIDEO_GET_BALL, 1, 0, 0, 0, {50, 50, 0, 0, 45, 5}},
        AllowanceCase{
            "GetBallUsedUp", AdPointId::VIDEO_GET_BALL, 5, 0, 45, 5, {50, 0, 50, 0, 0, 0}},
        AllowanceCase{
            "GetBallTwoBought", AdPointId::VIDEO_GET_BALL, 5, 0, 10, 2, {50, 38, 12, 0, 35, 3}},
        AllowanceCase{"FeverDoubleIsFreeButNeverPaid",
                      AdPointId::VIDEO_FEVER_DOUBLE,
                      1,
                      0,
                      0,
                      0,
                      {50, 50, 0, 1, 50, 0}},
        AllowanceCase{"SlotAgainHasNoFreeUse",
                      AdPointId::VIDEO_SLOT_AGAIN,
                      1,
                      0,
                      3,
                      0,
                      {50, 47, 3, 0, 46, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPresenterTest, AllowanceReadsTodaysCountsAndTheInstallDay) {
  // The expected free use depends on this being the install day, so the test stops if the fixture
  // starts elsewhere.
  ASSERT_EQ(game().InstallDays(), 1);
  EXPECT_EQ(ad().ClearValidAdCount(), (ValidAdCountResult{50, 50, 0, 1, 49, 1}));
  ad().AddCount(&AdPointId::VIDEO_CLEAR, Used::FREE, 1);
  ad().AddCount(&AdPointId::VIDEO_CLEAR, Used::AD, 4);
  // The free use takes away just the free count. The 4 videos lower the remainder from 50 to 46
  // and the advert share from 49 to 45.
  EXPECT_EQ(ad().ClearValidAdCount(), (ValidAdCountResult{50, 46, 4, 0, 45, 1}));
  EXPECT_EQ(ad().LightValidAdCount().validFreeCount, 1);
  EXPECT_EQ(ad().GetBallValidAdCount().validBuyCount, 5);
  // A null point gives an empty result, so no use of any kind is offered.
  EXPECT_EQ(GameAdDelegateHelper::instance().GetValidAdCountResult(nullptr), ValidAdCountResult{});

  JumpToNextDay();  // install day 2: the free use and today's counts are gone
  EXPECT_EQ(ad().ClearValidAdCount(), (ValidAdCountResult{50, 50, 0, 0, 49, 1}));
}

}  // namespace
}  // namespace hd
