// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sdk/sdk_callbacks.h"

namespace hd {

/// The phone SDK object ("sInstance" of the Java class "com.orvane.SdkCenter") as the Android
/// proxy sees it: one method per Java method, taking exactly the arguments passed over the
/// bridge (bean and pair texts already converted, callback objects that the JNI layer wraps in
/// interface proxies of "com.orvane.interf.ISdkAdCallback", "...ISdkAbCallback",
/// "...ISdkNetCallback" and "...ISdkNtpCallback").
///
/// NOT IMPLEMENTED YET: no JNI implementation exists in this tree. Off the phone the build uses
/// `SdkDefaultProxy`; tests drive `SdkAndroidProxy` through a fake bridge.
class IAndroidSdkBridge {
 public:
  virtual ~IAndroidSdkBridge() = default;

  /// Looks up the Java SDK object; false when it is not there.
  virtual bool Bind() = 0;

  virtual void LoadAd(int32_t position) = 0;
  virtual bool ShowOpenAd(int32_t position, const std::string& bean,
                          std::shared_ptr<ISdkAdCallback> callback) = 0;
  virtual bool ShowAd(int32_t position, const std::string& bean,
                      std::shared_ptr<ISdkAdCallback> callback) = 0;
  virtual bool Load2ShowAd(int32_t position, const std::string& bean,
                           std::shared_ptr<ISdkAdCallback> callback) = 0;
  virtual void LoadRewardAd(int32_t position) = 0;
  virtual void Load2ShowRewardAd(int32_t position, const std::string& bean,
                                 std::shared_ptr<ISdkAdCallback> callback) = 0;
  virtual bool ShowRewardAd(int32_t position, const std::string& bean,
                            std::shared_ptr<ISdkAdCallback> callback) = 0;
  virtual bool HadCache(int32_t position) = 0;
  virtual void AdPageShow(int32_t position, const std::string& bean) = 0;
  virtual void AdPageClick(int32_t position, const std::string& bean) = 0;
  virtual void AddAdListener(int32_t position, std::shared_ptr<ISdkAdCallback> callback) = 0;
  virtual void OnGameInit() = 0;
  virtual void Jump2PrivacyCenter() = 0;
  virtual void Jump2TermsUseCenter() = 0;
  virtual void Jump2Email() = 0;
  virtual void Jump2GpMark() = 0;
  virtual void Jump2FbPage() = 0;
  virtual bool IsLoadingReady() = 0;
  virtual int32_t GetNotchScreen() = 0;
  virtual int32_t GetAdTimes() = 0;
  virtual bool GetLogSwitch() = 0;
  virtual std::string GetCrashReportId() = 0;
  virtual bool IsUpdateUser() = 0;
  virtual void PostAbRequest(const std::string& serverIdName) = 0;
  virtual std::string GetAbContent(const std::string& serverIdName) = 0;
  virtual int64_t GetCurrentNtpTime() = 0;
  virtual bool HadInitNtpTime() = 0;
  virtual void AddAbListener(const std::string& abName,
                             std::shared_ptr<ISdkAbCallback> callback) = 0;
  virtual void AddNtpListener(std::shared_ptr<ISdkNtpCallback> callback) = 0;
  virtual void Statics512(const std::string& eventName, const std::string& payload) = 0;
  virtual void Statics513(const std::string& eventName, const std::string& payload) = 0;
  virtual std::string GetEmail() = 0;
  virtual std::string GetAppName() = 0;
  virtual void Jump2EmailForReal() = 0;
  virtual bool IsNetworkOk() = 0;
  virtual std::string GetSysLanguageCode() = 0;
  virtual void SetAppLanguageCode(const std::string& code) = 0;
  /// nullptr from Java arrives as nullopt.
  virtual std::optional<std::string> GetCurrentRegion() = 0;
  virtual std::string GetGaId() = 0;
  virtual void CopyTextToClipboard(const std::string& content) = 0;
  virtual void PostRequest(const std::string& url, const std::string& payload,
                           std::shared_ptr<ISdkNetCallback> callback) = 0;
  virtual void Jump2Amozon() = 0;
  virtual bool AllowGameFunc() = 0;
  virtual std::string GetMediaSource() = 0;
  virtual std::string GetMediaSourceAdSet() = 0;
};

}  // namespace hd
