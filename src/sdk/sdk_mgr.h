// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/i_sdk.h"

namespace hd {

/// The one way into the platform SDK. Holds the implementation chosen at `OnGameInit` (the
/// off-device `SdkDefaultProxy` unless a proxy factory was installed, e.g. by the Android
/// platform layer once its JNI bridge exists) and the game-side listener maps for A/B groups,
/// advert positions and network time. Main thread only, except `NeedLog` and `Log`, which the
/// SDK-thread callback objects use.
///
/// Every operation other than `OnGameInit` needs the proxy; a call before it is a programmer's
/// mistake, logged as an error, and served by the platform proxy created on the spot.
class SdkMgr {
 public:
  using ProxyFactory = std::function<std::unique_ptr<ISdk>()>;

  static SdkMgr& Instance();

  /// Replaces how `OnGameInit` creates the proxy; empty restores the platform default.
  void SetProxyFactory(ProxyFactory factory);

  /// Chooses and creates the proxy, forwards `OnGameInit` to it and reads the log switch.
  void OnGameInit();
  bool HasProxy() const { return _sdk != nullptr; }
  /// "default" off-device, "android" on the phone; "none" before `OnGameInit`.
  std::string_view ProxyName() const;

  /// The SDK's log switch as read at `OnGameInit`. Any thread.
  bool NeedLog() const { return _needLog.load(std::memory_order_relaxed); }
  /// Writes "SdkManager_Game--" + `message` while the log switch is on. Any thread.
  static void Log(std::string_view message);

  // Forwarders, in the SDK's slot order. Advert operations and jumps log their name first.
  void LoadAd(int32_t position);
  bool ShowOpenAd(int32_t position, const SdkStaticsBean* staticsBean,
                  std::function<void()> sdkCallback);
  bool ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
              std::function<void()> sdkCallback);
  bool Load2ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
                   std::function<void()> sdkCallback);
  void LoadRewardAd(int32_t position);
  void Load2ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                         std::function<void()> sdkCallback);
  bool ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                    std::function<void()> sdkCallback);
  bool HadCache(int32_t position);
  void AdPageShow(int32_t position, const SdkStaticsBean* staticsBean);
  void AdPageClick(int32_t position, const SdkStaticsBean* staticsBean);
  void OnGameEnter();
  void Jump2PrivacyCenter();
  void Jump2TermsUseCenter();
  void Jump2Email();
  void Jump2GpMark();
  void Jump2FbPage();
  bool IsLoadingReady();
  int32_t GetNotchScreen();
  int32_t GetAdTimes();
  bool GetLogSwitch();
  std::string GetCrashReportId();
  bool IsUpdateUser();
  void PostAbRequest(const std::string& serverIdName);
  std::string GetAbContent(const std::string& serverIdName);
  /// Milliseconds since 1970-01-01 UTC.
  int64_t GetCurrentNtpTime();
  bool HadInitNtpTime();
  void Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands);
  void Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands);
  std::string GetEmail();
  std::string GetAppName();
  void Jump2EmailForReal();
  bool IsNetworkOk();
  std::string GetSysLanguageCode();
  void SetAppLanguageCode(const std::string& code);
  std::optional<std::string> GetCurrentRegion();
  std::string GetGaId();
  void CopyTextToClipboard(const std::string& content);
  /// `action` runs on the main thread when the SDK reports the result.
  void PostRequest(const std::string& url, const StaticsMap* expands, NetAction action);
  void Jump2Amozon();
  bool AllowGameFunc();
  std::string GetMediaSource();
  std::string GetMediaSourceAdSet();

  /// Member `childKey` of the A/B group `key`'s JSON object as a T, or `defaultValue` when the
  /// content is empty, the member is missing or its text is empty, or it does not convert
  /// (logged). T is int32_t, int64_t, double or std::string.
  template <typename T>
  T GetAB(const std::string& key, const std::string& childKey, T defaultValue);

  /// The first listener of a name registers one callback object for it with the SDK; the same
  /// action added twice is kept once.
  void AddAbListener(const std::string& abName, AbAction action);
  void RemoveAbListener(const std::string& abName, const AbAction& action);
  /// Main thread: every listener of `abName`, in the order added.
  void PostAbListener(const std::string& abName, bool isCache);
  void PostAllAbListener(bool isCache);

  void AddAdListener(int32_t position, AdAction action);
  void RemoveAdListener(int32_t position, const AdAction& action);
  /// Main thread: every listener of `position` with `type`, in the order added.
  void PostAdListener(int32_t position, AdType type);

  /// Runs `action` at once when the network time is already there; otherwise keeps it (once)
  /// until the SDK reports the time, registering one callback with the SDK on the first call.
  void AddNtpListener(NtpAction action);
  void RemoveNtpListener(const NtpAction& action);
  /// Main thread: every waiting network-time listener, in the order added.
  void PostNtpListener();

  /// Drops the proxy, the listeners and the factory (tests).
  void ResetForTesting();

 private:
  SdkMgr() = default;
  ISdk& Sdk();
  std::unique_ptr<ISdk> CreateProxy();

  ProxyFactory _proxyFactory;
  std::unique_ptr<ISdk> _sdk;
  std::atomic<bool> _needLog{false};

  std::map<std::string, std::vector<AbAction>> abCallbacks;
  std::map<int32_t, std::vector<AdAction>> adCallbacks;
  std::optional<std::vector<NtpAction>> ntpCallbacks;
  // The callback objects handed to the SDK; they live as long as the maps.
  std::map<std::string, std::shared_ptr<SdkAbAndroidCallbackImp>> _abCallbackObjects;
  std::shared_ptr<SdkNtpAndroidCallbackImp> _ntpCallbackObject;
};

}  // namespace hd
