// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/util.h"
#include "platform/log.h"
#include "sdk/android_sdk_bridge.h"
#include "sdk/game_tag_helper.h"
#include "sdk/loom.h"
#include "sdk/sdk_default_proxy.h"
#include "sdk/sdk_mgr.h"
#include "sdk/share_mgr.h"

namespace hd::testing {

/// The off-device SDK with a few answers under the test's control and the callback objects it
/// was handed, so a test can play the SDK's threads.
class FakeSdk : public SdkDefaultProxy {
 public:
  // Gives the base proxy a short inline tuning text in place of its default source.
  FakeSdk() : SdkDefaultProxy([] { return std::optional<std::string>("{\"version\":1}"); }) {}

  // A name the test has not filled in gives an empty string, not the base class's default object.
  // Looking it up with find keeps the query from adding an entry to the map.
  std::string GetAbContent(const std::string& name) override {
    auto it = abContents.find(name);
    return it != abContents.end() ? it->second : std::string();
  }
  bool HadInitNtpTime() override { return hadNtp; }
  bool GetLogSwitch() override { return logSwitch; }
  bool AllowGameFunc() override { return allowGameFunc; }
  std::string GetCrashReportId() override { return crashReportId; }
  // Only stores the callback. Sharing ownership lets a test fire it later, from a thread of its
  // choice.
  void AddAbListener(const std::string& name, std::shared_ptr<ISdkAbCallback> action) override {
    abRegistrations.emplace_back(name, std::move(action));
  }
  // Unlike the default proxy, which runs such a listener at once, this keeps it until the test
  // calls OnNtpGet itself.
  void AddNtpListener(std::shared_ptr<ISdkNtpCallback> action) override {
    ntpRegistrations.push_back(std::move(action));
  }
  void SetAppLanguageCode(const std::string& code) override { languageCodes.push_back(code); }
  // Load calls and OnGameEnter share one list, so their order relative to each other can be
  // checked, with entries such as "LoadAd:1201".
  void LoadAd(int32_t position) override { loads.push_back("LoadAd:" + std::to_string(position)); }
  void LoadRewardAd(int32_t position) override {
    loads.push_back("LoadRewardAd:" + std::to_string(position));
  }
  void OnGameEnter() override { loads.push_back("OnGameEnter"); }

  // Raw JSON text by AB name; it may be malformed on purpose to exercise the reader's fallbacks.
  std::map<std::string, std::string> abContents;
  bool hadNtp = true;
  // Set this before OnGameInit, which is when the manager reads it.
  bool logSwitch = true;
  bool allowGameFunc = true;
  std::string crashReportId;
  std::vector<std::pair<std::string, std::shared_ptr<ISdkAbCallback>>> abRegistrations;
  std::vector<std::shared_ptr<ISdkNtpCallback>> ntpRegistrations;
  std::vector<std::string> languageCodes;
  std::vector<std::string> loads;
};

/// Installs a FakeSdk as the SDK proxy and resets every SDK-side singleton around a test.
class SdkFixture : public ::testing::Test {
 protected:
  // The fake is created here but handed over only when the factory runs in OnGameInit, so a test
  // can adjust it through `sdk` first. Moving the unique_ptr does not move the object, so the raw
  // pointer stays good across the handover. The factory can deliver the fake once; after that
  // `pending` is null.
  void SetUp() override {
    ResetAll();
    auto owned = std::make_unique<FakeSdk>();
    sdk = owned.get();
    pending = std::move(owned);
    SdkMgr::Instance().SetProxyFactory([this] { return std::move(pending); });
  }
  void TearDown() override { ResetAll(); }

  // Runs on both sides of a test because these objects are process-wide. The proxy factory
  // captures the fixture, and sinks, listeners or queued actions may refer to a test's locals, so
  // none of them may outlive it.
  static void ResetAll() {
    Loom::Instance().Clear();
    SdkMgr::Instance().ResetForTesting();
    ShareMgr::Instance().ResetForTesting();
    GameTagHelper::instance().ResetForTesting();
    SdkDefaultProxy::SetStaticsSink({});
    log::SetSink({});
    Util::IsLog = false;
    Util::IsTestMode = false;
  }

  FakeSdk* sdk = nullptr;  // owned by SdkMgr after OnGameInit
  // Holds the fake between SetUp and the factory call.
  std::unique_ptr<FakeSdk> pending;
};

/// The Java SDK object as the Android proxy sees it: records calls and keeps the callback
/// objects so the test can fire SDK events.
class FakeAndroidBridge : public IAndroidSdkBridge {
 public:
  // Recorded so that a test can check binding comes before any other call.
  bool Bind() override {
    calls.push_back("Bind");
    return true;
  }
  void LoadAd(int32_t) override {}
  bool ShowOpenAd(int32_t p, const std::string& bean, std::shared_ptr<ISdkAdCallback> cb) override {
    return Record("ShowOpenAd", p, bean, std::move(cb));
  }
  bool ShowAd(int32_t p, const std::string& bean, std::shared_ptr<ISdkAdCallback> cb) override {
    return Record("ShowAd", p, bean, std::move(cb));
  }
  bool Load2ShowAd(int32_t p, const std::string& bean,
                   std::shared_ptr<ISdkAdCallback> cb) override {
    return Record("Load2ShowAd", p, bean, std::move(cb));
  }
  void LoadRewardAd(int32_t) override {}
  void Load2ShowRewardAd(int32_t p, const std::string& bean,
                         std::shared_ptr<ISdkAdCallback> cb) override {
    Record("Load2ShowRewardAd", p, bean, std::move(cb));
  }
  bool ShowRewardAd(int32_t p, const std::string& bean,
                    std::shared_ptr<ISdkAdCallback> cb) override {
    return Record("ShowRewardAd", p, bean, std::move(cb));
  }
  // operator[] adds a false entry for an unknown position, so an advert counts as not cached until
  // a test says otherwise.
  bool HadCache(int32_t position) override { return cached[position]; }
  void AdPageShow(int32_t, const std::string&) override {}
  void AdPageClick(int32_t, const std::string&) override {}
  void AddAdListener(int32_t, std::shared_ptr<ISdkAdCallback>) override {}
  void OnGameInit() override { calls.push_back("OnGameInit"); }
  void Jump2PrivacyCenter() override {}
  void Jump2TermsUseCenter() override {}
  void Jump2Email() override {}
  void Jump2GpMark() override {}
  void Jump2FbPage() override {}
  bool IsLoadingReady() override { return true; }
  // This and the advert count below differ from the default proxy's 0 and 15, so the answer shows
  // which side it came from.
  int32_t GetNotchScreen() override { return 7; }
  int32_t GetAdTimes() override { return 3; }
  bool GetLogSwitch() override { return false; }
  std::string GetCrashReportId() override { return {}; }
  bool IsUpdateUser() override { return false; }
  void PostAbRequest(const std::string&) override {}
  std::string GetAbContent(const std::string&) override { return {}; }
  int64_t GetCurrentNtpTime() override { return 0; }
  bool HadInitNtpTime() override { return false; }
  void AddAbListener(const std::string&, std::shared_ptr<ISdkAbCallback>) override {}
  void AddNtpListener(std::shared_ptr<ISdkNtpCallback>) override {}
  // Entries read as method, name and payload, for example "Statics513:g_level_up:g_level,2#".
  void Statics512(const std::string& name, const std::string& payload) override {
    calls.push_back("Statics512:" + name + ":" + payload);
  }
  void Statics513(const std::string& name, const std::string& payload) override {
    calls.push_back("Statics513:" + name + ":" + payload);
  }
  std::string GetEmail() override { return {}; }
  std::string GetAppName() override { return {}; }
  void Jump2EmailForReal() override {}
  bool IsNetworkOk() override { return true; }
  std::string GetSysLanguageCode() override { return {}; }
  void SetAppLanguageCode(const std::string&) override {}
  std::optional<std::string> GetCurrentRegion() override { return "BR"; }
  std::string GetGaId() override { return {}; }
  void CopyTextToClipboard(const std::string&) override {}
  void PostRequest(const std::string& url, const std::string& payload,
                   std::shared_ptr<ISdkNetCallback> cb) override {
    calls.push_back("PostRequest:" + url + ":" + payload);
    // Keeps the latest callback only; a second request replaces the first one's.
    netCallback = std::move(cb);
  }
  void Jump2Amozon() override {}
  bool AllowGameFunc() override { return true; }
  std::string GetMediaSource() override { return {}; }
  std::string GetMediaSourceAdSet() override { return {}; }

  std::map<int32_t, bool> cached;
  // Tests index this list by position, and many methods above leave no entry. Recording one more
  // of them would shift the later indexes.
  std::vector<std::string> calls;
  std::shared_ptr<ISdkAdCallback> lastAdCallback;
  std::shared_ptr<ISdkNetCallback> netCallback;

 private:
  // Shared by the advert show calls. Position 1201 with bean text "ext_key1,fl_1#" gives
  // "Load2ShowAd:1201:ext_key1,fl_1#", and an empty bean leaves the closing colon, as in
  // "ShowOpenAd:1001:". The result is true whatever the cache map says, so caching rules are left
  // to the proxy.
  bool Record(const char* what, int32_t p, const std::string& bean,
              std::shared_ptr<ISdkAdCallback> cb) {
    calls.push_back(std::string(what) + ":" + std::to_string(p) + ":" + bean);
    lastAdCallback = std::move(cb);
    return true;
  }
};

}  // namespace hd::testing
