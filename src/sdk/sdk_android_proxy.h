// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>

#include "sdk/android_sdk_bridge.h"
#include "sdk/i_sdk.h"

namespace hd {

/// The SDK on the phone: forwards every operation to the Java SDK object through
/// `IAndroidSdkBridge`, turning beans and extra pairs into their texts and keeping one advert
/// callback object per position. Show calls attach the caller's completion only when the
/// position has an advert cached; rewarded calls always attach it.
///
/// The bridge's JNI implementation is not written yet (see `IAndroidSdkBridge`).
class SdkAndroidProxy final : public ISdk {
 public:
  // Takes sole ownership of the bridge. It must not be null: the operations use it without a
  // check.
  explicit SdkAndroidProxy(std::unique_ptr<IAndroidSdkBridge> bridge);

  /// The callback object of `position`, created on first use.
  std::shared_ptr<SdkAdAndroidCallbackImp> AdCallback(int32_t position);

  // Attaches no completion and creates no callback object for the position.
  void LoadAd(int32_t position) override { _bridge->LoadAd(position); }
  // Returns the bridge's answer. The completion is not certain to run: it is dropped when the
  // position has no advert cached, so a caller must not rely on it alone to continue.
  bool ShowOpenAd(int32_t position, const SdkStaticsBean* staticsBean,
                  std::function<void()> sdkCallback) override;
  bool ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
              std::function<void()> sdkCallback) override;
  bool Load2ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
                   std::function<void()> sdkCallback) override;
  void LoadRewardAd(int32_t position) override { _bridge->LoadRewardAd(position); }
  // The completion is attached even with nothing cached, since the advert may still have to load.
  void Load2ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                         std::function<void()> sdkCallback) override;
  bool ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                    std::function<void()> sdkCallback) override;
  // Asked of the bridge on each call and not remembered here. The show methods ask it as well, so
  // one `ShowAd` makes two bridge calls.
  bool HadCache(int32_t position) override { return _bridge->HadCache(position); }
  void AdPageShow(int32_t position, const SdkStaticsBean* staticsBean) override;
  void AdPageClick(int32_t position, const SdkStaticsBean* staticsBean) override;
  // The listener goes straight to the bridge and is not stored in `_adCallbacks`, so it neither
  // replaces nor receives the completions given to the show methods.
  void AddAdListener(int32_t position, std::shared_ptr<ISdkAdCallback> action) override {
    _bridge->AddAdListener(position, std::move(action));
  }
  // Binds the bridge, so it has to run before the other operations. Over JNI, whatever is called
  // earlier is lost or gives a failure value, and is not repeated after the bind.
  void OnGameInit() override;
  /// Not forwarded: the Java SDK has no such call.
  void OnGameEnter() override {}
  void Jump2PrivacyCenter() override { _bridge->Jump2PrivacyCenter(); }
  void Jump2TermsUseCenter() override { _bridge->Jump2TermsUseCenter(); }
  void Jump2Email() override { _bridge->Jump2Email(); }
  void Jump2GpMark() override { _bridge->Jump2GpMark(); }
  void Jump2FbPage() override { _bridge->Jump2FbPage(); }
  // Over JNI this is also false when the bind or the call failed, so a loop that waits for true
  // may never end without a time limit of its own.
  bool IsLoadingReady() override { return _bridge->IsLoadingReady(); }
  int32_t GetNotchScreen() override { return _bridge->GetNotchScreen(); }
  int32_t GetAdTimes() override { return _bridge->GetAdTimes(); }
  bool GetLogSwitch() override { return _bridge->GetLogSwitch(); }
  // Empty text is also what a failed JNI call gives, here and in the other text getters.
  std::string GetCrashReportId() override { return _bridge->GetCrashReportId(); }
  bool IsUpdateUser() override { return _bridge->IsUpdateUser(); }
  void PostAbRequest(const std::string& name) override { _bridge->PostAbRequest(name); }
  std::string GetAbContent(const std::string& name) override { return _bridge->GetAbContent(name); }
  // 0 is also the failure value over JNI, so a caller should not take it for a real time.
  int64_t GetCurrentNtpTime() override { return _bridge->GetCurrentNtpTime(); }
  bool HadInitNtpTime() override { return _bridge->HadInitNtpTime(); }
  // The listener is handed over together with its name, and the proxy keeps no record of the pair.
  void AddAbListener(const std::string& abName, std::shared_ptr<ISdkAbCallback> action) override {
    _bridge->AddAbListener(abName, std::move(action));
  }
  void AddNtpListener(std::shared_ptr<ISdkNtpCallback> action) override {
    _bridge->AddNtpListener(std::move(action));
  }
  // The name, the views and the map are borrowed for the length of the call: they are turned into
  // one payload text before the bridge is called. A null `expands` is passed on to the conversion
  // as it is.
  void Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands) override;
  void Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands) override;
  std::string GetEmail() override { return _bridge->GetEmail(); }
  std::string GetAppName() override { return _bridge->GetAppName(); }
  void Jump2EmailForReal() override { _bridge->Jump2EmailForReal(); }
  // False can mean a failed JNI call as well as a missing network.
  bool IsNetworkOk() override { return _bridge->IsNetworkOk(); }
  std::string GetSysLanguageCode() override { return _bridge->GetSysLanguageCode(); }
  void SetAppLanguageCode(const std::string& code) override { _bridge->SetAppLanguageCode(code); }
  // The one text getter that can answer "no value": over JNI a failed call gives no region instead
  // of empty text, so callers have to test the result before using it.
  std::optional<std::string> GetCurrentRegion() override { return _bridge->GetCurrentRegion(); }
  std::string GetGaId() override { return _bridge->GetGaId(); }
  void CopyTextToClipboard(const std::string& content) override {
    _bridge->CopyTextToClipboard(content);
  }
  // `action` is shared with the bridge, so the caller may let go of its own pointer once the call
  // returns.
  void PostRequest(const std::string& url, const StaticsMap* expands,
                   std::shared_ptr<ISdkNetCallback> action) override;
  void Jump2Amozon() override { _bridge->Jump2Amozon(); }
  bool AllowGameFunc() override { return _bridge->AllowGameFunc(); }
  std::string GetMediaSource() override { return _bridge->GetMediaSource(); }
  std::string GetMediaSourceAdSet() override { return _bridge->GetMediaSourceAdSet(); }

  std::string_view ProxyName() const override { return "android"; }

 private:
  /// Attaches the completion to the position's callback object as the show rules say.
  std::shared_ptr<SdkAdAndroidCallbackImp> PrepareShow(int32_t position,
                                                       std::function<void()> sdkCallback);
  // Attaches the completion without looking at the cache, for the two rewarded show methods.
  std::shared_ptr<SdkAdAndroidCallbackImp> PrepareReward(int32_t position,
                                                         std::function<void()> sdkCallback);

  // Set once in the constructor and not replaced afterwards.
  std::unique_ptr<IAndroidSdkBridge> _bridge;
  // One entry for each position used so far, and entries are not removed. That keeps each callback
  // object at one address for the proxy's life, which matters because the JNI bridge finds its
  // reusable Java wrapper by the object's address. A fresh object for each show would add another
  // kept wrapper each time.
  std::map<int32_t, std::shared_ptr<SdkAdAndroidCallbackImp>> _adCallbacks;
};

}  // namespace hd
