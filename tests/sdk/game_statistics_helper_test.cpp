// SPDX-License-Identifier: MIT
#include "sdk/game_statistics_helper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "sdk/analytics_log.h"
#include "sdk/event_track.h"
#include "sdk/sdk_default_proxy.h"
#include "sdk/sdk_mgr.h"

namespace hd {
namespace {

/// The off-device SDK as shipped, with its analytics sink recording what the device SDK
/// would receive: channel, name and payload text.
class AnalyticsTest : public ::testing::Test {
 protected:
  // The helpers are singletons that outlive a test, so their state is reset first. The sinks go in
  // last, so nothing logged during start-up can end up in sent or errors.
  void SetUp() override {
    SdkMgr::Instance().ResetForTesting();
    SdkMgr::Instance().OnGameInit();
    GameStatisticsHelper::instance().ResetForTesting();
    SdkDefaultProxy::SetStaticsSink([this](const SdkStaticsEvent& e) {
      // Channel, name and payload are joined by single spaces, so an event without a payload ends
      // in a space, as in "512 s_load ".
      sent.push_back(std::to_string(e.channel) + " " + std::string(e.eventName) + " " +
                     std::string(e.payload));
      // The same event is also kept in its JSON form, which preserves differences that the payload
      // text drops, such as a missing value against an empty one.
      jsonLines.push_back(AnalyticsLog::ToJsonLine(e));
    });
    log::SetSink([this](log::Level level, std::string_view line) {
      // Lines below error level are dropped, so tests can compare the number of errors exactly.
      if (level == log::Level::Error) errors.emplace_back(line);
    });
  }
  // Both sinks hold a pointer to this fixture and must be replaced before it is destroyed. Close
  // also runs after tests that opened no log, so it has to accept that.
  void TearDown() override {
    SdkDefaultProxy::SetStaticsSink({});
    AnalyticsLog::Close();
    log::SetSink({});
  }

  GameStatisticsHelper& stats() { return GameStatisticsHelper::instance(); }

  std::vector<std::string> sent;
  std::vector<std::string> jsonLines;
  std::vector<std::string> errors;
};

// One table row: the name labels a failure, send raises the event, and the expected text is
// compared with the whole of sent, so a surplus event fails the row too.
struct PayloadCase {
  const char* name;
  std::function<void()> send;
  const char* expected;  // "channel name payload"; "" when nothing is sent
};

TEST_F(AnalyticsTest, EveryCatalogueEventHasItsChannelNameAndPayloadText) {
  GameStatisticsHelper& s = stats();
  // Some rows cover a mapping and not a plain copy. The first argument of ClaimMystery picks the
  // event name (1 bundle, 5 badge, 7 other) and the second becomes eb_key1. Slot results 2 and 5
  // are reported as 1, 6 and 9 as 3, and 10 as 2, while 0 and 1 send nothing. ShotLevel(60) sends
  // level 2 and returns true; 59 and 0 send nothing and return false. Chip amounts are divided by
  // 10000, so 15000 is sent as 1.5.
  const PayloadCase cases[] = {
      {"load", [&] { s.SLoad(); }, "512 s_load "},
      {"index without region", [&] { s.SIndex(std::nullopt); }, "512 s_index "},
      {"index with region", [&] { s.SIndex("BR"); }, "512 s_index eb_key1,BR#"},
      {"guide", [&] { s.SGuide(3); }, "512 s_guide eb_key1,3#"},
      {"main button", [&] { s.ClickMainSceneButton(5); }, "512 c_index eb_key1,5#"},
      {"rate show", [&] { s.RateShow(1); }, "512 rate_show eb_key1,1#"},
      {"rate rate", [&] { s.RateRate(2, 4); }, "512 rate_rate eb_key1,2#eb_key2,4#"},
      {"rate close", [&] { s.RateClose(2, 0); }, "512 rate_close eb_key1,2#eb_key2,0#"},
      {"rate feedback", [&] { s.RateFeedback(1); }, "512 rate_feedback eb_key1,1#"},
      {"rate evaluation", [&] { s.RateEvaluation(1); }, "512 rate_evaluation eb_key1,1#"},
      {"mystery bundle", [&] { s.ClaimMystery(1, 2); }, "512 get_bundle eb_key1,2#"},
      {"mystery badge", [&] { s.ClaimMystery(5, 1); }, "512 get_badge eb_key1,1#"},
      {"mystery other", [&] { s.ClaimMystery(7, 3); }, "512 other eb_key1,3#"},
      {"mystery item", [&] { s.GetMystery(); }, "512 get_item "},
      {"shot", [&] { s.ShotSuccess(); }, "512 shot_sus "},
      {"slot blue", [&] { s.RewardSlotResult(2); }, "512 slot_rewards eb_key1,1#"},
      {"slot blue 100", [&] { s.RewardSlotResult(5); }, "512 slot_rewards eb_key1,1#"},
      {"slot gold", [&] { s.RewardSlotResult(6); }, "512 slot_rewards eb_key1,3#"},
      {"slot gold 100", [&] { s.RewardSlotResult(9); }, "512 slot_rewards eb_key1,3#"},
      {"slot skin chip", [&] { s.RewardSlotResult(10); }, "512 slot_rewards eb_key1,2#"},
      {"slot 777", [&] { s.RewardSlotResult(1); }, ""},
      {"slot none", [&] { s.RewardSlotResult(0); }, ""},
      {"slot lit", [&] { s.SlotShow(3, 1); }, "512 slot_show eb_key1,3#eb_key2,1#"},
      {"slot again", [&] { s.SlotShow(0, 2); }, "512 slot_show eb_key1,0#eb_key2,2#"},
      {"coupon ball", [&] { s.GetCouponBall(); }, "512 get_coupon_ball "},
      {"fever", [&] { s.StartFever(); }, "512 start_fever "},
      {"level 60", [&] { EXPECT_TRUE(s.ShotLevel(60)); }, "513 g_level_up g_level,2#"},
      {"level 59", [&] { EXPECT_FALSE(s.ShotLevel(59)); }, ""},
      {"level 0", [&] { EXPECT_FALSE(s.ShotLevel(0)); }, ""},
      {"redeem page", [] { RedeemEventTrack::SRedeem(); }, "512 s_redeem "},
      {"redeem guide", [] { RedeemEventTrack::SGuide(2003); }, "512 s_guide eb_key1,2003#"},
      {"redeem allowed", [] { RedeemEventTrack::CRedeem(2, false); },
       "512 c_redeem eb_key1,2#eb_key2,0#"},
      {"redeem refused", [] { RedeemEventTrack::CRedeem(1, true); },
       "512 c_redeem eb_key1,1#eb_key2,1#"},
      {"redeem success", [] { RedeemEventTrack::DRedeemSus(4); }, "512 d_redeem_sus eb_key1,4#"},
      {"instructions", [] { RedeemEventTrack::SInstructions(); }, "512 s_instructions "},
      {"new gift", [] { RedeemEventTrack::SNewGift(6); }, "512 s_new_gift eb_key1,6#"},
      {"new gift claimed", [] { RedeemEventTrack::GetNewGift(); }, "512 get_new_gift "},
      {"redeem enter", [] { RedeemEventTrack::CRedeemEnter(); }, "512 c_redeem_enter "},
      {"redeem close", [] { RedeemEventTrack::RedeemClose(); }, "512 redeem_close "},
      {"choose first shown", [] { RedeemEventTrack::SChooseFirstGame(); },
       "512 s_choose_first_game "},
      {"choose next shown", [] { RedeemEventTrack::SChooseNextGame(); }, "512 s_choose_next_game "},
      {"choose first", [] { RedeemEventTrack::ChooseFirstGame(9); },
       "512 choose_first_game eb_key1,9#"},
      {"choose next", [] { RedeemEventTrack::ChooseNextGame(3, 7); },
       "512 choose_next_game eb_key1,3#eb_key2,7#"},
      {"skin page", [] { SkinChipEventTrack::SkinRedeem(); }, "512 skin_redeem "},
      {"skin video", [] { SkinChipEventTrack::SkinShow(2); }, "512 skin_show eb_key1,1#eb_key2,2#"},
      {"skin success", [] { SkinChipEventTrack::SkinRedeemSus(8); },
       "512 skin_redeem_sus eb_key1,8#"},
      {"chips", [] { SkinChipEventTrack::GetSkinFragments(15000, 3, 2); },
       "512 get_skin_Fragments eb_key1,1.5#eb_key2,3#skin_id,2#"},
      {"whole chips", [] { SkinChipEventTrack::GetSkinFragments(20000, 1, 0); },
       "512 get_skin_Fragments eb_key1,2#eb_key2,1#skin_id,0#"},
      {"star shown", [] { SkinChipEventTrack::SkinStarShow(); }, "512 skin_star_show "},
      {"star dialog", [] { SkinChipEventTrack::SkinStarUiShow(); }, "512 skin_star_ui_show "},
      {"star clicked", [] { SkinChipEventTrack::CSkinStar(); }, "512 c_skin_star "},
      {"star missed", [] { SkinChipEventTrack::SkinStarMiss(); }, "512 skin_star_miss "},
      {"star answered", [] { SkinChipEventTrack::CSkinStarUi(2); },
       "512 c_skin_star_ui eb_key1,2#"},
  };
  for (const PayloadCase& c : cases) {
    // The checks do not stop the loop, so the row name is needed to tell which case failed.
    SCOPED_TRACE(c.name);
    // Without this, events from earlier rows would still be in the list and the exact comparison
    // would fail.
    sent.clear();
    c.send();
    // An empty expectation means that no event may be sent. Comparing with a list holding one
    // empty string would instead demand an event.
    if (c.expected[0] == '\0') {
      EXPECT_TRUE(sent.empty());
    } else {
      EXPECT_EQ(sent, std::vector<std::string>{c.expected});
    }
  }
}

TEST_F(AnalyticsTest, PayloadWithAndWithoutValuesAndExtras) {
  using EventArg = BaseStatisticsHelper::EventArg;
  GameStatisticsHelper& s = stats();
  // A value becomes "key,value#", and an empty one loses its whole pair: ("", "b") gives just
  // eb_key2,b#, with the second value keeping its own key. "0" is not empty and is sent. Extras
  // follow the two values. Separators inside a value are not escaped, so "a,b#c" goes out
  // unchanged and such a payload cannot be split back reliably.
  const PayloadCase cases[] = {
      {"no values", [&] { s.trackEvent512("e"); }, "512 e "},
      {"zero is a value", [&] { s.trackEvent512("e", "0"); }, "512 e eb_key1,0#"},
      {"empty is no value", [&] { s.trackEvent512("e", "", "b"); }, "512 e eb_key2,b#"},
      {"both", [&] { s.trackEvent512("e", int64_t{7}, int64_t{-1}); },
       "512 e eb_key1,7#eb_key2,-1#"},
      {"extras only", [&] { s.trackEvent512("e", EventArg().add("a", 1).add("b", "x")); },
       "512 e a,1#b,x#"},
      {"key1 in the extras", [&] { s.trackEvent512("e", EventArg().addKey1(3).add("skin_id", 2)); },
       "512 e eb_key1,3#skin_id,2#"},
      {"values then extras", [&] { s.trackEvent512("e", 1, 2, EventArg().add("k", "v")); },
       "512 e eb_key1,1#eb_key2,2#k,v#"},
      {"text, number and flag extras",
       [&] {
         // The extras come out as t, d, f, the order in which they were listed and not
         // alphabetical order. A flag is written as True with a capital letter.
         s.trackEvent513(
             "e", "x",
             BaseStatisticsHelper::ObjectMap{{"t", std::string("s")}, {"d", 2.5}, {"f", true}});
       },
       "513 e eb_key1,x#t,s#d,2.5#f,True#"},
      {"513 empty values", [&] { s.trackEvent513("e", "", "", EventArg().add("g", 1).map); },
       "513 e g,1#"},
      {"nothing escaped", [&] { s.trackEvent512("e", "a,b#c"); }, "512 e eb_key1,a,b#c#"},
  };
  for (const PayloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    c.send();
    // Each row here sends exactly one event, even with no values at all, so no empty case is
    // needed.
    EXPECT_EQ(sent, std::vector<std::string>{c.expected});
  }
}

TEST_F(AnalyticsTest, AnExtraWithoutATextFormIsSkippedAndTheEventStillSent) {
  BaseStatisticsHelper::EventArg arg;
  // The list value cannot be turned into text. It stands between two good extras to show that the
  // ones after it are still written.
  arg.add("ok", 1).add("bad", std::vector<int>{1, 2}).add("also", "fine");
  stats().trackEvent512("e", arg);
  EXPECT_EQ(sent, std::vector<std::string>{"512 e ok,1#also,fine#"});
  // Stops the test here if nothing was logged, because the next checks read errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("StatisticsHelper"), std::string::npos);
  EXPECT_NE(errors[0].find("bad"), std::string::npos);
}

TEST_F(AnalyticsTest, AKeyAddedTwiceKeepsTheFirstValue) {
  BaseStatisticsHelper::EventArg arg;
  // The second add does not overwrite the first and does not throw; it is reported as one error
  // and the event goes out with value 1.
  arg.addKey1(1).addKey1(2);
  stats().trackEvent512("e", arg);
  EXPECT_EQ(sent, std::vector<std::string>{"512 e eb_key1,1#"});
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AnalyticsTest, CashIsReportedOncePerWholeUnit) {
  // One whole unit is 10000. The call with 10000 sends 1, 15000 and 19999 are still within unit 1
  // and send nothing, 20000 sends 2, and 20001 adds nothing new.
  stats().GetRewardCash(10000);
  stats().GetRewardCash(15000);
  stats().GetRewardCash(19999);
  stats().GetRewardCash(20000);
  stats().GetRewardCash(20001);
  EXPECT_EQ(sent,
            (std::vector<std::string>{"512 get_dollar eb_key1,1#", "512 get_dollar eb_key1,2#"}));
}

TEST_F(AnalyticsTest, DiamondsAreReportedPerPercentStepBelow96AndOnEveryChangeFrom96) {
  // With this target one percent is 1000 diamonds, so 999 is still 0 % and matches the starting
  // step.
  constexpr int64_t kTarget = 100000;
  stats().OnRewardPresenterEnter(500, 0, kTarget);  // 0 %: the starting balance sends nothing
  stats().GetRewardDiamond(999, kTarget);
  EXPECT_TRUE(sent.empty());
  // These 100 balances all lie in the 1 % step, so just the first of them, 1000, is reported.
  for (int64_t d = 1000; d <= 1099; ++d)
    stats().GetRewardDiamond(d, kTarget);
  stats().GetRewardDiamond(2000, kTarget);
  // 96000 is exactly 96 %. The next two balances stay in that same step but are sent as well,
  // because from 96 % a changed balance is enough. The event carries the balance, not the
  // percentage.
  stats().GetRewardDiamond(96000, kTarget);
  stats().GetRewardDiamond(96001, kTarget);
  stats().GetRewardDiamond(96002, kTarget);
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "512 get_diamond eb_key1,1000#", "512 get_diamond eb_key1,2000#",
                      "512 get_diamond eb_key1,96000#", "512 get_diamond eb_key1,96001#",
                      "512 get_diamond eb_key1,96002#"}));
  // The ratio must also hold for the largest possible target, where 5 diamonds round down to 0 %.
  EXPECT_EQ(GameStatisticsHelper::DiamondToRatio(5, INT64_MAX), 0);
}

TEST_F(AnalyticsTest, ChipCountsAreShownWithOneRoundedDecimal) {
  // The count is divided by 10000 and rounded to one decimal, with halves going away from zero:
  // 12500 is 1.25 and becomes 1.3, and 500 is 0.05 and becomes 0.1, while 499 becomes 0. A decimal
  // of zero is dropped, so 9999 is shown as 1 and not 1.0.
  const std::pair<int64_t, const char*> rows[] = {
      {0, "0"},    {10000, "1"}, {15000, "1.5"}, {12345, "1.2"},   {12500, "1.3"},
      {9999, "1"}, {499, "0"},   {500, "0.1"},   {-15000, "-1.5"}, {123456789, "12345.7"}};
  for (const auto& [count, text] : rows) {
    EXPECT_EQ(GameStatisticsHelper::ChipCountText(count), text) << count;
  }
}

// --- the analytics log ---

TEST_F(AnalyticsTest, JsonLineCarriesChannelNameValuesAndExtrasInOrder) {
  // With one value given, ebk2 is null. The next call passes empty strings and gets "" in both
  // fields, a difference the payload text does not show. Numbers are written as JSON strings.
  stats().trackEvent512("c_index", 5);
  // z is listed before a to prove that the extras keep their order and are not sorted.
  stats().trackEvent513("g_level_up", "", "", BaseStatisticsHelper::ObjectMap{{"z", 1}, {"a", 2}});
  SkinChipEventTrack::GetSkinFragments(15000, 3, 2);
  EXPECT_EQ(
      jsonLines,
      (std::vector<std::string>{
          R"({"channel":512,"name":"c_index","ebk1":"5","ebk2":null,"extras":{}})",
          R"({"channel":513,"name":"g_level_up","ebk1":"","ebk2":"","extras":{"z":"1","a":"2"}})",
          R"({"channel":512,"name":"get_skin_Fragments","ebk1":"1.5","ebk2":"3","extras":{"skin_id":"2"}})"}));
}

TEST_F(AnalyticsTest, AnalyticsLogAppendsOneLinePerEvent) {
  // The seed and the fixture's address go into the file name to make a clash with another run in
  // the shared temporary directory unlikely.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("hoopdrop_analytics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".jsonl");
  {
    // A line already in the file shows that Open appends and does not truncate. The inner block
    // closes this stream, so the line is written out before the log opens the same path.
    std::ofstream existing(path);
    existing << "{\"earlier\":true}\n";
  }
  ASSERT_TRUE(AnalyticsLog::Open(path.string()));
  stats().SLoad();
  // Quotes are escaped in the JSON line, whereas the payload text leaves its separators as they
  // are.
  stats().trackEvent512("say", "a \"quoted\" text");
  // The log is closed before the file is read back, so that its lines have reached the file.
  AnalyticsLog::Close();
  stats().SLoad();  // after closing: not written

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  std::filesystem::remove(path);
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          R"({"earlier":true})",
          R"({"channel":512,"name":"s_load","ebk1":null,"ebk2":null,"extras":{}})",
          R"({"channel":512,"name":"say","ebk1":"a \"quoted\" text","ebk2":null,"extras":{}})"}));
}

TEST_F(AnalyticsTest, AnUnopenableAnalyticsLogIsRefused) {
  // The parent directory does not exist, so the file cannot be created. Open reports this with
  // false and one logged error, and the log stays closed.
  EXPECT_FALSE(AnalyticsLog::Open("/nonexistent-dir-for-hoopdrop/analytics.jsonl"));
  EXPECT_FALSE(AnalyticsLog::IsOpen());
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace hd
