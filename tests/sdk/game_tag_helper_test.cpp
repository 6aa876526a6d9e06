// SPDX-License-Identifier: MIT
#include "sdk/game_tag_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/base64.h"
#include "platform/device_clock.h"
#include "sdk/risk_controller_mgr.h"
#include "sdk/sdk_fakes.h"

namespace hd {
namespace {

using testing::SdkFixture;

// A stand-in root and tuning: records what the start-up and the sync hand over.
class GameTagHelperTest : public SdkFixture {
 protected:
  // The hooks capture this fixture and add their names to one shared list, so a test can check the
  // order of calls across different hooks as well as their number.
  void SetUp() override {
    SdkFixture::SetUp();
    GameTagHelper::Hooks hooks;
    // A sync reads the present data here and hands the amended data back through the next hook.
    // That round trip lets members missing from the A/B content keep their values.
    hooks.currentSdkData = [this] { return root; };
    hooks.updateGameSdkData = [this](const GameSdkData& data) {
      root = data;
      events.push_back("root.UpdateGameSDKData");
    };
    hooks.applySdkSwitchesToTuning = [this](const GameSdkData& data) {
      // The order is ball, duration, dollar ball; tests compare the row by position.
      tuningSwitches.push_back({data.feverBall, data.feverCD, data.usdBall});
      events.push_back("tuning.switches");
    };
    hooks.updateTuningFromAb = [this](const std::string& text) {
      abTexts.push_back(text);
      events.push_back("tuning.ab");
    };
    hooks.logShippedTuning = [this] { events.push_back("tuning.logShipped"); };
    hooks.startCrashReporter = [this](const std::string& id) { events.push_back("crash:" + id); };
    // The language is read at the time of the call, so a test can change it by assigning the
    // member.
    hooks.currentLanguageKey = [this] { return language; };
    GameTagHelper::instance().SetHooks(std::move(hooks));
  }

  GameSdkData root;
  std::vector<std::string> events;
  std::vector<std::vector<int>> tuningSwitches;
  std::vector<std::string> abTexts;
  std::string language = "pt";
};

TEST_F(GameTagHelperTest, OffDeviceStartUpTurnsTheMoneyRateAndRedeemSwitchesOn) {
  // The qualified call bypasses the fake's own override and returns what the default proxy would
  // answer. The key "x" obtains the content that proxy gives for a name it has no special entry
  // for.
  sdk->abContents = {{"eid", sdk->SdkDefaultProxy::GetAbContent("eid")},
                     {"fun_rate_switch", sdk->SdkDefaultProxy::GetAbContent("x")},
                     {"ab_ad_interval", sdk->SdkDefaultProxy::GetAbContent("x")}};
  GameTagHelper& helper = GameTagHelper::instance();
  helper.CheckInit();

  EXPECT_TRUE(helper.isInit());
  EXPECT_TRUE(root.openMoney);
  EXPECT_TRUE(root.openRate);
  EXPECT_TRUE(root.showAddRedeem);
  EXPECT_EQ(root.showSkinStarInterval, 120);
  // Members the default content lacks keep their values.
  EXPECT_EQ(root.feverCD, 60);
  EXPECT_EQ(root.usdBall, 3);
  EXPECT_TRUE(Util::IsLog);
  EXPECT_TRUE(Util::IsTestMode);
  // Stops before abTexts[0] is read if the tuning hook was not called. The text it receives is
  // still in Base64.
  ASSERT_EQ(abTexts.size(), 1u);
  EXPECT_EQ(abTexts[0], base64::Encode("{\"version\":1}"));
  // Root is updated before the tuning receives the switches and then the A/B text. There is no
  // crash entry because this test sets no crashReportId, unlike the next one.
  EXPECT_EQ(events, (std::vector<std::string>{"tuning.logShipped", "root.UpdateGameSDKData",
                                              "tuning.switches", "tuning.ab"}));
  EXPECT_EQ(SdkMgr::Instance().ProxyName(), "default");
  EXPECT_EQ(ShareMgr::Instance().ProxyName(), "default");
}

TEST_F(GameTagHelperTest, StartUpRegistersTheSyncForThreeGroupsInOrderAndRunsOnce) {
  sdk->crashReportId = "app-42";
  GameTagHelper& helper = GameTagHelper::instance();
  helper.CheckInit();
  // The second call must change nothing: the registrations, the root update, the crash reporter
  // start and the language code are each expected once.
  helper.CheckInit();
  std::vector<std::string> names;
  for (const auto& [name, callback] : sdk->abRegistrations)
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"eid", "fun_rate_switch", "ab_ad_interval"}));
  EXPECT_EQ(std::count(events.begin(), events.end(), "root.UpdateGameSDKData"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "crash:app-42"), 1);
  EXPECT_EQ(sdk->languageCodes, (std::vector<std::string>{"pt"}));

  // An A/B update from the SDK's thread syncs again on the next frame.
  sdk->abContents["ab_ad_interval"] = R"({"fever_cd":90})";
  // Index 2 is the ab_ad_interval registration, following the order checked above. Joining the
  // thread first makes sure the callback has finished before Update runs the waiting work on this
  // thread.
  std::thread([&] { sdk->abRegistrations[2].second->OnAbSuccess("ab_ad_interval", true); }).join();
  Loom::Instance().Update();
  EXPECT_EQ(std::count(events.begin(), events.end(), "root.UpdateGameSDKData"), 2);
  EXPECT_EQ(root.feverCD, 90);
}

TEST_F(GameTagHelperTest, AbUpdateLackingFeverCdKeepsThePreviousDuration) {
  // 45 differs from the default of 60, so a sync that fell back to the default would be noticed.
  root.feverCD = 45;
  root.openMoney = true;
  sdk->abContents = {{"ab_ad_interval", R"({"fever_ball":12,"usd_ball":4,"light_cd":5})"}};
  GameTagHelper::instance().SyncSDKGameData(false);
  EXPECT_EQ(root.feverCD, 45);
  EXPECT_EQ(root.feverBall, 12);
  EXPECT_EQ(root.usdBall, 4);
  EXPECT_EQ(root.LightCdLimit, 5);
  EXPECT_TRUE(root.openMoney) << "a missing switch keeps its value";
  EXPECT_EQ(root.numberVersion, 10);
  ASSERT_EQ(tuningSwitches.size(), 1u);
  // The tuning gets the kept duration 45 together with the new 12 and 4, so it is fed from the
  // merged data and not from the raw A/B content.
  EXPECT_EQ(tuningSwitches[0], (std::vector<int>{12, 45, 4}));
  EXPECT_EQ(abTexts, (std::vector<std::string>{""}));
}

TEST_F(GameTagHelperTest, SwitchesReadTwoAsOffAndMoneyNeedsTheSdksPermission) {
  // Both switches start on, so the test can tell a real switch-off from a value that was left
  // alone.
  root.openRate = true;
  root.showAddRedeem = true;
  // The money switch is 1 here, yet money ends up off because allowGameFunc is false. The other
  // two are off through the value 2, which is accepted as a number and as the string "2".
  sdk->abContents = {{"eid", R"({"game_gold_switch":1})"},
                     {"fun_rate_switch", R"({"fun_rate_switch":2})"},
                     {"ab_ad_interval", R"({"show_add_redeem":"2"})"}};
  sdk->allowGameFunc = false;
  GameTagHelper::instance().SyncSDKGameData(false);
  EXPECT_FALSE(root.openMoney);
  EXPECT_FALSE(root.openRate);
  EXPECT_FALSE(root.showAddRedeem);
}

TEST_F(GameTagHelperTest, NetworkTimeIsZeroUntilTheSdkHasItThenSeconds) {
  DeviceClock::SetManual(1700000000);
  // This must be set before CheckInit, which would otherwise find network time ready at once.
  sdk->hadNtp = false;
  GameTagHelper& helper = GameTagHelper::instance();
  helper.CheckInit();
  EXPECT_FALSE(helper.HadInitNtpTime);
  EXPECT_EQ(helper.GetCurrentNtpTime(), 0);

  sdk->hadNtp = true;
  // Guards the read of the first registration on the next line.
  ASSERT_EQ(sdk->ntpRegistrations.size(), 1u);
  // The callback comes from another thread and does not itself change the helper. The time stays 0
  // until Update runs the check here, and is then returned in seconds.
  std::thread([&] { sdk->ntpRegistrations[0]->OnNtpGet(); }).join();
  EXPECT_EQ(helper.GetCurrentNtpTime(), 0) << "not before the main thread has run the check";
  Loom::Instance().Update();
  EXPECT_TRUE(helper.HadInitNtpTime);
  EXPECT_EQ(helper.GetCurrentNtpTime(), 1700000000);
  // The manual time is shared by the whole process and would otherwise carry over into later
  // tests.
  DeviceClock::Reset();
}

TEST_F(GameTagHelperTest, PassThroughsAndMainSceneEntry) {
  GameTagHelper& helper = GameTagHelper::instance();
  helper.CheckInit();
  EXPECT_EQ(helper.GetNotchScreen(), 0);
  EXPECT_EQ(helper.GetAppName(), "hoopdrop");
  EXPECT_EQ(helper.SysLanguageCode(), "en");
  EXPECT_TRUE(helper.isLoadingReady());
  EXPECT_TRUE(helper.IsNetworkOk());
  EXPECT_FALSE(helper.IsUpdateUser());
  // Entering the scene is reported first, then a rewarded advert and an interstitial are
  // preloaded, the latter for the same placement 1201 that the ad helper uses.
  helper.EnterMainScene();
  EXPECT_EQ(sdk->loads,
            (std::vector<std::string>{"OnGameEnter", "LoadRewardAd:1401", "LoadAd:1201"}));

  // CheckInit has already sent "pt", so the list below holds both codes.
  language = "es";
  helper.OnLanguageChange();
  EXPECT_EQ(sdk->languageCodes, (std::vector<std::string>{"pt", "es"}));
}

TEST_F(GameTagHelperTest, StaticsAreLoggedWithTheirPresentValuesAndForwarded) {
  std::vector<std::string> lines;
  std::vector<std::string> payloads;
  GameTagHelper& helper = GameTagHelper::instance();
  helper.CheckInit();
  // The sinks are set after CheckInit, so start-up output is not collected.
  log::SetSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
  SdkDefaultProxy::SetStaticsSink([&](const SdkStaticsEvent& e) {
    payloads.push_back(std::to_string(e.channel) + ":" + std::string(e.payload));
  });

  // The second value is absent here and empty in the next call. The log line leaves out key2 in
  // the first case and prints "key2=" in the second, while the payload drops an empty value as
  // well.
  helper.Statics512("c_index", "3", std::nullopt, nullptr);
  helper.Statics513("g_level_up", "", "", nullptr);

  EXPECT_NE(std::find(lines.begin(), lines.end(), "GameTagHelper->Statics512:c_index key1=3"),
            lines.end());
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "GameTagHelper->Statics513:g_level_up key1= key2="),
      lines.end());
  // This line comes from the SDK manager and shows that the call was passed on to it.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SdkManager_Game--Statics512,c_index"),
            lines.end());
  EXPECT_EQ(payloads, (std::vector<std::string>{"512:eb_key1,3#", "513:"}));
}

TEST_F(GameTagHelperTest, AuditChangeRaisesTheRiskEventAndTheSwitchStaysOff) {
  int changes = 0;
  // Only the address matters: it identifies the listener when it is added and removed.
  int owner = 0;
  RiskControllerMgr& risk = RiskControllerMgr::Instance();
  risk.listener.Add(&owner, RiskControllerMgr::EventType::OnABSwitchChange,
                    std::function<void()>([&] { ++changes; }));
  // The event is raised for false as well as for true, which gives two changes.
  GameTagHelper::instance().OnAuditAbChange(false);
  GameTagHelper::instance().OnAuditAbChange(true);
  risk.Init(GameTagHelper::AB_KEY_AUDIT, "audit_mode_switch");
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(risk.IsOpen());
  EXPECT_EQ(risk.abKey(), "audit_mode");
  // The manager is a singleton and the callback refers to a local counter, so it must be removed
  // before this function returns.
  risk.listener.Remove(&owner);
}

}  // namespace
}  // namespace hd
