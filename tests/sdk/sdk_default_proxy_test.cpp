// SPDX-License-Identifier: MIT
#include "sdk/sdk_default_proxy.h"

#include "sdk/analytics_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base64.h"
#include "platform/device_clock.h"

namespace hd {
namespace {

// Pins down what the off-device proxy answers: fixed values, adverts that complete inside the
// call, AB content carrying the tuning text as base64, time from the device clock, and analytics
// handed to a sink. The tests build their own proxy, mostly through this helper, which supplies
// the tuning as a callable instead of the real asset. The analytics sink and the manual clock are
// static and outlive a proxy, and there is no fixture here, so a test that sets one must put it
// back before it ends.
SdkDefaultProxy MakeProxy(std::string tuning = R"({"version":1,"subVersion":6})") {
  // The text is captured by value because the proxy may call the lambda after this function's
  // parameter is gone.
  return SdkDefaultProxy([tuning] { return std::optional<std::string>(tuning); });
}

TEST(SdkDefaultProxyTest, FixedAnswers) {
  SdkDefaultProxy proxy = MakeProxy();
  struct Case {
    const char* operation;
    std::string answer;
    std::string expected;
  };
  // Answers are compared as text so that flags, numbers and strings fit one table; a missing
  // region is shown as "<null>" to keep it apart from an empty string.
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  const Case cases[] = {
      {"HadCache", b(proxy.HadCache(1401)), "true"},
      {"IsLoadingReady", b(proxy.IsLoadingReady()), "true"},
      {"GetNotchScreen", std::to_string(proxy.GetNotchScreen()), "0"},
      {"GetAdTimes", std::to_string(proxy.GetAdTimes()), "15"},
      {"GetLogSwitch", b(proxy.GetLogSwitch()), "true"},
      {"GetCrashReportId", proxy.GetCrashReportId(), ""},
      {"IsUpdateUser", b(proxy.IsUpdateUser()), "false"},
      {"HadInitNtpTime", b(proxy.HadInitNtpTime()), "true"},
      {"GetEmail", proxy.GetEmail(), SdkDefaultProxy::kPlaceholderEmail},
      {"GetAppName", proxy.GetAppName(), "hoopdrop"},
      {"IsNetworkOk", b(proxy.IsNetworkOk()), "true"},
      {"GetSysLanguageCode", proxy.GetSysLanguageCode(), "en"},
      {"GetCurrentRegion", proxy.GetCurrentRegion().value_or("<null>"), "<null>"},
      {"GetGaId", proxy.GetGaId(), "123"},
      {"AllowGameFunc", b(proxy.AllowGameFunc()), "true"},
      {"GetMediaSource", proxy.GetMediaSource(), SdkDefaultProxy::kPlaceholderMediaSource},
      {"GetMediaSourceAdSet", proxy.GetMediaSourceAdSet(),
       SdkDefaultProxy::kPlaceholderMediaSourceAdSet},
      {"ProxyName", std::string(proxy.ProxyName()), "default"},
  };
  // EXPECT rather than ASSERT, so one wrong answer does not hide the others; the operation name
  // tells which row failed.
  for (const Case& c : cases)
    EXPECT_EQ(c.answer, c.expected) << c.operation;
}

// Every advert completes at once; the show calls answer as the device SDK's table says.
TEST(SdkDefaultProxyTest, AdvertsCompleteAtOnceWithTheirFixedResults) {
  SdkDefaultProxy proxy = MakeProxy();
  int completions = 0;
  // Counts synchronously: no Loom drain follows, so a completion that was merely queued would
  // leave the count short of 5.
  auto done = [&] { ++completions; };
  // A false result does not mean the completion is skipped: these two calls answer false and still
  // count towards the five.
  EXPECT_FALSE(proxy.ShowOpenAd(1001, nullptr, done));
  EXPECT_FALSE(proxy.ShowAd(1201, nullptr, done));
  EXPECT_TRUE(proxy.Load2ShowAd(1201, nullptr, done));
  proxy.Load2ShowRewardAd(1401, nullptr, done);
  EXPECT_TRUE(proxy.ShowRewardAd(1401, nullptr, done));
  EXPECT_EQ(completions, 5);
  // A call without a completion is fine too.
  EXPECT_TRUE(proxy.Load2ShowAd(1201, nullptr, nullptr));
}

TEST(SdkDefaultProxyTest, AbContentIsTheDefaultObjectInOrderWithTheShippedTuningAsBase64) {
  // The name holds a two-byte UTF-8 character, so the round trip also proves that bytes above 0x7F
  // survive the base64 step.
  const std::string tuning = "{\"version\":1,\"subVersion\":6,\"name\":\"caf\xc3\xa9\"}";
  SdkDefaultProxy proxy = MakeProxy(tuning);
  const std::string content = proxy.GetAbContent("eid");
  EXPECT_EQ(proxy.GetAbContent("anything else"), content);

  // ordered_json keeps members as they stand in the text. The plain json type sorts its keys,
  // which would make the order check below meaningless.
  const auto parsed = nlohmann::ordered_json::parse(content);
  std::vector<std::string> keys;
  for (const auto& item : parsed.items())
    keys.push_back(item.key());
  const std::vector<std::string> expectedKeys = {
      "game_gold_switch",  "lucky_gold_switch", "fun_rate_switch",   "lucky_gift_state",
      "audit_mode_switch", "skin_star_switch",  "numerical_version", "show_add_redeem"};
  EXPECT_EQ(keys, expectedKeys);
  EXPECT_EQ(parsed["game_gold_switch"], 1);
  EXPECT_EQ(parsed["audit_mode_switch"], 2);
  EXPECT_EQ(parsed["skin_star_switch"], 120);
  EXPECT_EQ(parsed["show_add_redeem"], 1);
  EXPECT_EQ(base64::Decode(parsed["numerical_version"].get<std::string>()), tuning);
}

TEST(SdkDefaultProxyTest, UnreadableShippedTuningLeavesTheVersionMemberEmpty) {
  // A source that yields nullopt must cost only the version member: it becomes an empty string
  // while the switches keep their values.
  SdkDefaultProxy proxy([] { return std::optional<std::string>(); });
  const auto parsed = nlohmann::json::parse(proxy.GetAbContent("ab_ad_interval"));
  EXPECT_EQ(parsed["numerical_version"], "");
  EXPECT_EQ(parsed["game_gold_switch"], 1);
}

TEST(SdkDefaultProxyTest, ShippedTuningAssetIsServed) {
  SdkDefaultProxy proxy;  // reads the real asset
  const auto parsed = nlohmann::json::parse(proxy.GetAbContent("ab_ad_interval"));
  const auto decoded = base64::Decode(parsed["numerical_version"].get<std::string>());
  ASSERT_TRUE(decoded.has_value());
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so the
  // assertion below reports it with its message.
  const auto tuning = nlohmann::json::parse(*decoded, nullptr, false);
  ASSERT_TRUE(tuning.is_object()) << "the shipped tuning document is not a JSON object";
  EXPECT_TRUE(tuning.contains("version"));
}

TEST(SdkDefaultProxyTest, NetworkTimeIsTheDeviceClockInMilliseconds) {
  // The clock takes seconds and the proxy answers in milliseconds: 1700000123 becomes
  // 1700000123000, and advancing by 1.5 adds 1500, so the fraction must not be lost.
  DeviceClock::SetManual(1700000123);
  SdkDefaultProxy proxy = MakeProxy();
  EXPECT_EQ(proxy.GetCurrentNtpTime(), 1700000123000);
  DeviceClock::AdvanceManual(1.5);
  EXPECT_EQ(proxy.GetCurrentNtpTime(), 1700000124500);
  // Hands the process-wide clock back, or later tests would see the manual time.
  DeviceClock::Reset();
}

struct CountingNtp : ISdkNtpCallback {
  void OnNtpGet() override { ++calls; }
  int calls = 0;
};

TEST(SdkDefaultProxyTest, NtpListenerRunsAtOnce) {
  SdkDefaultProxy proxy = MakeProxy();
  auto callback = std::make_shared<CountingNtp>();
  proxy.AddNtpListener(callback);
  // Checked with no drain in between, so the listener must have run inside AddNtpListener.
  EXPECT_EQ(callback->calls, 1);
}

TEST(SdkDefaultProxyTest, AnalyticsGoToTheSinkWithPayloadAndJsonLine) {
  std::vector<std::string> lines;
  std::vector<std::string> payloads;
  SdkDefaultProxy::SetStaticsSink([&](const SdkStaticsEvent& event) {
    lines.push_back(AnalyticsLog::ToJsonLine(event));
    payloads.emplace_back(event.payload);
  });
  SdkDefaultProxy proxy = MakeProxy();
  // The keys are not in alphabetical order on purpose: both output forms must keep the order given
  // here.
  const StaticsMap expands = {{"skin_id", "2"}, {"a", "b"}};
  // An absent value and an empty one differ only in the JSON line. Here the nullopt second key is
  // written as null, while the empty strings of the next call are written as ""; neither adds
  // anything to the payload.
  proxy.Statics512("get_skin_Fragments", "3", std::nullopt, &expands);
  proxy.Statics513("g_level_up", "", "", nullptr);
  // Cleared before the ASSERT below, which may return early, since the sink refers to this test's
  // local vectors. The event sent next has no sink and must leave the count at two.
  SdkDefaultProxy::SetStaticsSink({});
  proxy.Statics512("dropped", "1", "2", nullptr);

  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(payloads[0], "eb_key1,3#skin_id,2#a,b#");
  EXPECT_EQ(payloads[1], "");
  EXPECT_EQ(lines[0], R"({"channel":512,"name":"get_skin_Fragments","ebk1":"3","ebk2":null,)"
                      R"("extras":{"skin_id":"2","a":"b"}})");
  EXPECT_EQ(lines[1], R"({"channel":513,"name":"g_level_up","ebk1":"","ebk2":"","extras":{}})");
}

TEST(SdkDefaultProxyTest, ThrowingSinkDoesNotEscape) {
  // Analytics must not break the game call that reports them, so an exception from the sink has to
  // stop inside the proxy.
  SdkDefaultProxy::SetStaticsSink([](const SdkStaticsEvent&) { throw std::runtime_error("disk"); });
  SdkDefaultProxy proxy = MakeProxy();
  EXPECT_NO_THROW(proxy.Statics512("s_load", std::nullopt, std::nullopt, nullptr));
  SdkDefaultProxy::SetStaticsSink({});
}

}  // namespace
}  // namespace hd
