// SPDX-License-Identifier: MIT
#include "sdk/sdk_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sdk/loom.h"
#include "sdk/sdk_android_proxy.h"
#include "sdk/sdk_fakes.h"

namespace hd {
namespace {

using testing::FakeAndroidBridge;
using testing::SdkFixture;

// Exercises the SDK manager from both ends: game calls go in through SdkMgr, and SDK events come
// back through callback objects that the fakes kept. The first group of tests runs the manager
// over a fake proxy; the later group puts the real Android proxy over a fake Java object.
// OnGameInit runs the proxy factory, so it has to precede the calls that need a proxy. Events
// fired from a second thread wait in the Loom queue, so tests check for silence before Update and
// for results after it.
class SdkMgrTest : public SdkFixture {};

TEST_F(SdkMgrTest, OnGameInitChoosesTheProxyAndReadsTheLogSwitch) {
  SdkMgr& mgr = SdkMgr::Instance();
  EXPECT_EQ(mgr.ProxyName(), "none");
  // Must be set before OnGameInit, which reads the switch and keeps the answer for NeedLog.
  sdk->logSwitch = false;
  mgr.OnGameInit();
  EXPECT_EQ(mgr.ProxyName(), "default");
  EXPECT_FALSE(mgr.NeedLog());
}

TEST_F(SdkMgrTest, WithoutAFactoryTheDefaultProxyServesOffDevice) {
  SdkMgr& mgr = SdkMgr::Instance();
  // An empty factory displaces the fixture's, so the fake stays unused and the manager has to make
  // its own default proxy.
  mgr.SetProxyFactory({});
  mgr.OnGameInit();
  EXPECT_EQ(mgr.ProxyName(), "default");
  EXPECT_TRUE(mgr.NeedLog());
  // The fallback passed is 2, so getting 1 proves the value was read from the default proxy's AB
  // object.
  EXPECT_EQ(mgr.GetAB<int32_t>("eid", "game_gold_switch", 2), 1);
}

TEST_F(SdkMgrTest, GetAbFallsBackToTheDefaultForMissingEmptyOrBadValues) {
  // One well-formed object with a member per conversion case, plus a text that is not JSON and one
  // that is JSON but not an object.
  sdk->abContents = {
      {"good", R"({"i":7,"s":"text","si":"12","f":3.0,"neg":-4,"big":"99999999999",)"
               R"("empty":"","null":null,"frac":1.5,"word":"abc","obj":{"a":1},"flag":true})"},
      {"broken", "{not json"},
      {"array", "[1,2]"},
  };
  SdkMgr& mgr = SdkMgr::Instance();
  mgr.OnGameInit();
  struct IntCase {
    const char* key;
    const char* child;
    int32_t expected;
  };
  // A value counts only if it converts without loss: "12" and 3.0 are accepted, while 1.5, a flag
  // or a word is not. 99999999999 is above the int32 limit of 2147483647 and must give the default
  // rather than a wrapped number. The default is -1, which no good member holds, so a fallback
  // cannot pass for a real value.
  const IntCase ints[] = {
      {"good", "i", 7},     {"good", "si", 12},    {"good", "f", 3},     {"good", "neg", -4},
      {"good", "big", -1},  {"good", "empty", -1}, {"good", "null", -1}, {"good", "frac", -1},
      {"good", "word", -1}, {"good", "obj", -1},   {"good", "flag", -1}, {"good", "missing", -1},
      {"absent", "i", -1},  {"broken", "i", -1},   {"array", "i", -1},
  };
  for (const IntCase& c : ints) {
    EXPECT_EQ(mgr.GetAB<int32_t>(c.key, c.child, -1), c.expected) << c.key << "/" << c.child;
  }
  // The same text that was too large for 32 bits fits here, so the range check depends on the
  // requested type.
  EXPECT_EQ(mgr.GetAB<int64_t>("good", "big", -1), 99999999999);
  EXPECT_EQ(mgr.GetAB<std::string>("good", "s", "d"), "text");
  // Conversion also works towards text: the number 7 is returned as "7", not as the default.
  EXPECT_EQ(mgr.GetAB<std::string>("good", "i", "d"), "7");
  EXPECT_EQ(mgr.GetAB<std::string>("good", "empty", "d"), "d");
  EXPECT_EQ(mgr.GetAB<std::string>("good", "missing", "d"), "d");
  EXPECT_DOUBLE_EQ(mgr.GetAB<double>("good", "frac", 0), 1.5);
  EXPECT_DOUBLE_EQ(mgr.GetAB<double>("good", "word", 0.25), 0.25);
}

TEST_F(SdkMgrTest, AbListenerRegistersOncePerNameAndKeepsAnActionOnce) {
  SdkMgr& mgr = SdkMgr::Instance();
  mgr.OnGameInit();
  // Named objects are needed because a listener is recognised by its action object, both when a
  // repeat is dropped and when it is removed.
  std::vector<std::string> heard;
  AbAction first(
      [&](bool isCache) { heard.push_back(std::string("first:") + (isCache ? "c" : "n")); });
  AbAction second([&](bool) { heard.push_back("second"); });
  mgr.AddAbListener("eid", first);
  mgr.AddAbListener("eid", first);
  mgr.AddAbListener("eid", second);
  mgr.AddAbListener("fun_rate_switch", second);
  // Four additions under two names lead to two SDK registrations; further listeners for a name
  // share the first one's callback.
  ASSERT_EQ(sdk->abRegistrations.size(), 2u);
  EXPECT_EQ(sdk->abRegistrations[0].first, "eid");
  EXPECT_EQ(sdk->abRegistrations[1].first, "fun_rate_switch");

  // Posting directly runs the listeners inside the call, with no drain; only reports from the
  // SDK's callback objects go through the queue.
  mgr.PostAbListener("eid", true);
  EXPECT_EQ(heard, (std::vector<std::string>{"first:c", "second"}));

  heard.clear();
  mgr.RemoveAbListener("eid", first);
  mgr.PostAllAbListener(false);
  // One entry for each name that still holds `second`, as `first` is gone from "eid".
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "second"}));
}

// The SDK reports on its own thread: nothing runs there; the listeners run on the main thread
// at the next drain, and a report for another group's name is ignored by the callback object.
TEST_F(SdkMgrTest, AbResultFromAnSdkThreadReachesListenersOnTheMainThreadOnly) {
  SdkMgr& mgr = SdkMgr::Instance();
  mgr.OnGameInit();
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> calledOn;
  mgr.AddAbListener("eid", AbAction([&](bool) { calledOn.push_back(std::this_thread::get_id()); }));
  ASSERT_EQ(sdk->abRegistrations.size(), 1u);
  // Holds its own share of the callback, as the SDK would while reporting from its thread.
  auto callbackObject = sdk->abRegistrations[0].second;

  std::thread sdkThread([&] {
    callbackObject->OnAbSuccess("eid", false);
    callbackObject->OnAbSuccess("ab_ad_interval", false);
  });
  // Joining first makes the checks below free of races and shows that the report had finished
  // without running a listener.
  sdkThread.join();
  EXPECT_TRUE(calledOn.empty());
  // Two reports were made but one is queued: the callback was registered for "eid" and drops the
  // other name before queueing.
  EXPECT_EQ(Loom::Instance().PendingCount(), 1u);

  Loom::Instance().Update();
  ASSERT_EQ(calledOn.size(), 1u);
  EXPECT_EQ(calledOn[0], mainThread);
}

TEST_F(SdkMgrTest, ListenerThatThrowsDoesNotStopTheOthers) {
  SdkMgr& mgr = SdkMgr::Instance();
  mgr.OnGameInit();
  int later = 0;
  // Added first so that it throws before the counting listener gets its turn.
  mgr.AddAdListener(1401, AdAction([](AdType) { throw std::runtime_error("bad listener"); }));
  mgr.AddAdListener(1401, AdAction([&](AdType) { ++later; }));
  mgr.PostAdListener(1401, AdType::AdShow);
  EXPECT_EQ(later, 1);
}

TEST_F(SdkMgrTest, NtpListenerRunsAtOnceWhenTheTimeIsThere) {
  SdkMgr& mgr = SdkMgr::Instance();
  mgr.OnGameInit();
  int calls = 0;
  mgr.AddNtpListener(NtpAction([&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  // With the time already known there is nothing to wait for, so the SDK is not asked for a
  // callback.
  EXPECT_TRUE(sdk->ntpRegistrations.empty());
}

TEST_F(SdkMgrTest, NtpListenersWaitForTheSdkAndRegisterOneCallback) {
  // Makes the manager believe the time is not there yet, which sends listeners down the waiting
  // path.
  sdk->hadNtp = false;
  SdkMgr& mgr = SdkMgr::Instance();
  mgr.OnGameInit();
  std::vector<int> calls;
  NtpAction a([&] { calls.push_back(1); });
  mgr.AddNtpListener(a);
  // The repeat is dropped, and the third listener joins the same registration, so one SDK report
  // yields exactly 1 and 2 in the order added.
  mgr.AddNtpListener(a);
  mgr.AddNtpListener(NtpAction([&] { calls.push_back(2); }));
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(sdk->ntpRegistrations.size(), 1u);

  std::thread([&] { sdk->ntpRegistrations[0]->OnNtpGet(); }).join();
  EXPECT_TRUE(calls.empty());
  Loom::Instance().Update();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

// An Android proxy over a fake Java object, so the advert callback rules run for real.
class SdkAndroidProxyTest : public SdkFixture {
 protected:
  // The base SetUp runs first because it resets the singletons and installs its own factory, which
  // is then replaced before any init. Ownership passes from bridge to proxy to manager, with raw
  // pointers kept for the tests. Init happens here, so the bridge's call list already starts with
  // "Bind" and "OnGameInit" when a test begins.
  void SetUp() override {
    SdkFixture::SetUp();
    auto owned = std::make_unique<FakeAndroidBridge>();
    bridge = owned.get();
    auto proxy = std::make_unique<SdkAndroidProxy>(std::move(owned));
    android = proxy.get();
    androidPending = std::move(proxy);
    SdkMgr::Instance().SetProxyFactory([this] { return std::move(androidPending); });
    SdkMgr::Instance().OnGameInit();
  }

  // Plays the SDK: reports `events` for `position` from another thread, then one frame drains.
  void SdkReports(int32_t position, std::vector<AdType> events) {
    // Fetched before the thread starts, so the worker only touches the callback object. All events
    // are queued before the single Update, as when several arrive within one frame.
    auto callback = android->AdCallback(position);
    std::thread([&] {
      for (AdType type : events) {
        switch (type) {
          case AdType::AdReward:
            callback->OnRewarded(position);
            break;
          case AdType::AdClose:
            callback->OnAdClosed(position);
            break;
          case AdType::AdFail:
            callback->OnAdFail(position);
            break;
          case AdType::AdClick:
            callback->OnAdClick(position);
            break;
          case AdType::AdShow:
            callback->OnAdShow(position);
            break;
        }
      }
    }).join();
    Loom::Instance().Update();
  }

  FakeAndroidBridge* bridge = nullptr;
  SdkAndroidProxy* android = nullptr;
  std::unique_ptr<SdkAndroidProxy> androidPending;
};

TEST_F(SdkAndroidProxyTest, InitBindsTheJavaObjectFirstAndForwardsBeansAsText) {
  EXPECT_EQ(SdkMgr::Instance().ProxyName(), "android");
  ASSERT_GE(bridge->calls.size(), 2u);
  EXPECT_EQ(bridge->calls[0], "Bind");
  EXPECT_EQ(bridge->calls[1], "OnGameInit");

  // A bean's first key is written as ext_key1, unlike the eb_key1 of the analytics calls.
  const SdkStaticsBean bean = SdkStaticsBean::Builder().SetEbk1("fl_1").Build();
  SdkMgr::Instance().Load2ShowAd(1201, &bean, nullptr);
  SdkMgr::Instance().ShowOpenAd(1001, nullptr, nullptr);
  const StaticsMap pairs = {{"g_level", "2"}};
  SdkMgr::Instance().Statics513("g_level_up", "", "", &pairs);
  SdkMgr::Instance().PostRequest("https://example.invalid/p", &pairs, nullptr);
  // Indexes start at 2, after the two entries from init. A null bean arrives as empty text.
  EXPECT_EQ(bridge->calls[2], "Load2ShowAd:1201:ext_key1,fl_1#");
  EXPECT_EQ(bridge->calls[3], "ShowOpenAd:1001:");
  EXPECT_EQ(bridge->calls[4], "Statics513:g_level_up:g_level,2#");
  EXPECT_EQ(bridge->calls[5], "PostRequest:https://example.invalid/p:g_level,2#");
}

TEST_F(SdkAndroidProxyTest, InterstitialWithoutCacheCompletesWithoutTheCallersAction) {
  int completions = 0;
  std::vector<AdType> heard;
  SdkMgr::Instance().AddAdListener(1201, AdAction([&](AdType t) { heard.push_back(t); }));

  // Without a cached advert the caller's action is not attached, yet the registered listeners
  // still hear every event.
  bridge->cached[1201] = false;
  SdkMgr::Instance().Load2ShowAd(1201, nullptr, [&] { ++completions; });
  SdkReports(1201, {AdType::AdShow, AdType::AdClose});
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(heard, (std::vector<AdType>{AdType::AdShow, AdType::AdClose}));

  bridge->cached[1201] = true;
  SdkMgr::Instance().Load2ShowAd(1201, nullptr, [&] { ++completions; });
  // The second close must find nothing to run: the action is used up by the first, so the count
  // stays at 1.
  SdkReports(1201, {AdType::AdShow, AdType::AdClose, AdType::AdClose});
  EXPECT_EQ(completions, 1);
}

TEST_F(SdkAndroidProxyTest, RewardedAdvertRunsItsCompletionOnceOnReward) {
  int completions = 0;
  bridge->cached[1401] = false;  // rewarded calls attach the completion regardless
  SdkMgr::Instance().Load2ShowRewardAd(1401, nullptr, [&] { ++completions; });
  SdkReports(1401, {AdType::AdShow, AdType::AdClose});
  EXPECT_EQ(completions, 0) << "a rewarded advert closed early pays nothing";

  // Two actions have now been handed in and two rewards follow, yet the total must be 1: the
  // unpaid first action is not run late, and the extra reward finds none left.
  SdkMgr::Instance().Load2ShowRewardAd(1401, nullptr, [&] { ++completions; });
  SdkReports(1401, {AdType::AdReward, AdType::AdClose});
  SdkReports(1401, {AdType::AdReward});
  EXPECT_EQ(completions, 1);
}

TEST_F(SdkAndroidProxyTest, EventsBeforeOneFrameAreDeliveredWithTheirOwnTypesInOrder) {
  std::vector<AdType> heard;
  SdkMgr::Instance().AddAdListener(1401, AdAction([&](AdType t) { heard.push_back(t); }));
  SdkMgr::Instance().Load2ShowRewardAd(1401, nullptr, nullptr);
  // All four are waiting when the drain starts, so each queued action must carry its own type;
  // sharing one "latest event" field would deliver AdFail four times.
  SdkReports(1401, {AdType::AdShow, AdType::AdClick, AdType::AdReward, AdType::AdFail});
  EXPECT_EQ(heard, (std::vector<AdType>{AdType::AdShow, AdType::AdClick, AdType::AdReward,
                                        AdType::AdFail}));
}

TEST_F(SdkAndroidProxyTest, EventForAnotherPositionIsIgnored) {
  std::vector<AdType> heard;
  SdkMgr::Instance().AddAdListener(1201, AdAction([&](AdType t) { heard.push_back(t); }));
  auto callback = android->AdCallback(1201);
  std::thread([&] { callback->OnAdShow(1401); }).join();
  // Zero pending shows the mismatch is caught on the SDK's thread, before anything is queued.
  EXPECT_EQ(Loom::Instance().PendingCount(), 0u);
  Loom::Instance().Update();
  EXPECT_TRUE(heard.empty());
}

TEST_F(SdkAndroidProxyTest, NetworkResultRunsItsActionOnTheMainThread) {
  std::vector<std::string> results;
  SdkMgr::Instance().PostRequest("https://example.invalid/x", nullptr,
                                 [&](bool ok, const std::string& content) {
                                   results.push_back((ok ? "ok:" : "fail:") + content);
                                 });
  // The callback must exist even with a null payload, and the thread below dereferences it, so the
  // test stops here if it is missing.
  ASSERT_TRUE(bridge->netCallback);
  std::thread([&] { bridge->netCallback->OnNetGet(true, "{\"a\":1}"); }).join();
  // Still empty after the join: the reply has arrived, but its action waits for the drain.
  EXPECT_TRUE(results.empty());
  Loom::Instance().Update();
  EXPECT_EQ(results, (std::vector<std::string>{"ok:{\"a\":1}"}));
}

}  // namespace
}  // namespace hd
