// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/sdk_callbacks.h"
#include "sdk/sdk_statics_bean.h"
#include "sdk/sdk_types.h"

namespace hd {

/// Everything the game asks of the phone's platform SDK. The declaration order is the SDK's slot
/// order (numbers in the comments); keep it when adding an implementation. Main thread only;
/// callback objects handed over are called back on SDK threads.
///
/// `staticsBean` may be null (sent as ""). `sdkCallback` is the caller's one-shot completion.
class ISdk {
 public:
  // Virtual so that an implementation can be destroyed through an ISdk pointer.
  virtual ~ISdk() = default;

  virtual void LoadAd(int32_t position) = 0;  // 0
  // `sdkCallback` may be empty: GameTagHelper passes nullptr here, which makes an empty
  // std::function. An implementation has to test it before calling, because calling an empty one
  // throws std::bad_function_call.
  virtual bool ShowOpenAd(int32_t position, const SdkStaticsBean* staticsBean,
                          std::function<void()> sdkCallback) = 0;  // 1
  virtual bool ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
                      std::function<void()> sdkCallback) = 0;  // 2
  virtual bool Load2ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
                           std::function<void()> sdkCallback) = 0;  // 3
  virtual void LoadRewardAd(int32_t position) = 0;                  // 4
  // Returns nothing, while the other four operations that take a completion return bool. The Java
  // method is void as well, so a caller such as ClickVideoButton can learn the outcome only
  // through `sdkCallback`.
  virtual void Load2ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                                 std::function<void()> sdkCallback) = 0;  // 5
  virtual bool ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                            std::function<void()> sdkCallback) = 0;                          // 6
  virtual bool HadCache(int32_t position) = 0;                                               // 7
  virtual void AdPageShow(int32_t position, const SdkStaticsBean* staticsBean) = 0;          // 8
  virtual void AdPageClick(int32_t position, const SdkStaticsBean* staticsBean) = 0;         // 9
  // The listener is shared, not borrowed: the caller may drop its own pointer after the call and
  // the object lives on for as long as the SDK side holds it.
  virtual void AddAdListener(int32_t position, std::shared_ptr<ISdkAdCallback> action) = 0;  // 10
  virtual void OnGameInit() = 0;                                                             // 11
  // Having no Java counterpart, this slot shifts the bridge's Method values after it down by one:
  // Jump2PrivacyCenter is slot 13 here but index 12 there, and the last one, GetMediaSourceAdSet,
  // is slot 45 here and index 44 there.
  virtual void OnGameEnter() = 0;                                                            // 12
  virtual void Jump2PrivacyCenter() = 0;                                                     // 13
  virtual void Jump2TermsUseCenter() = 0;                                                    // 14
  virtual void Jump2Email() = 0;                                                             // 15
  virtual void Jump2GpMark() = 0;                                                            // 16
  virtual void Jump2FbPage() = 0;                                                            // 17
  virtual bool IsLoadingReady() = 0;                                                         // 18
  virtual int32_t GetNotchScreen() = 0;                                                      // 19
  virtual int32_t GetAdTimes() = 0;                                                          // 20
  virtual bool GetLogSwitch() = 0;                                                           // 21
  virtual std::string GetCrashReportId() = 0;                                                // 22
  virtual bool IsUpdateUser() = 0;                                                           // 23
  virtual void PostAbRequest(const std::string& serverIdName) = 0;                           // 24
  // Answers at once with whatever text is there. In the JNI bridge a missing answer becomes "", so
  // an empty result does not tell "no content" from "could not ask".
  virtual std::string GetAbContent(const std::string& serverIdName) = 0;                     // 25
  /// Milliseconds since 1970-01-01 UTC.
  virtual int64_t GetCurrentNtpTime() = 0;  // 26
  // Worth asking before trusting GetCurrentNtpTime: the JNI bridge answers 0 there when the Java
  // call does not run, and 0 reads as the start of 1970.
  virtual bool HadInitNtpTime() = 0;        // 27
  virtual void AddAbListener(const std::string& abName,
                             std::shared_ptr<ISdkAbCallback> action) = 0;    // 28
  virtual void AddNtpListener(std::shared_ptr<ISdkNtpCallback> action) = 0;  // 29
  // The views do not own their text and `expands` is a plain pointer, so an implementation must
  // copy whatever it needs after the call returns. For ebk1 and ebk2, nullopt and empty text are
  // different values.
  virtual void Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                          std::optional<std::string_view> ebk2,
                          const StaticsMap* expands) = 0;  // 30
  virtual void Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                          std::optional<std::string_view> ebk2,
                          const StaticsMap* expands) = 0;        // 31
  virtual std::string GetEmail() = 0;                            // 32
  virtual std::string GetAppName() = 0;                          // 33
  virtual void Jump2EmailForReal() = 0;                          // 34
  virtual bool IsNetworkOk() = 0;                                // 35
  virtual std::string GetSysLanguageCode() = 0;                  // 36
  virtual void SetAppLanguageCode(const std::string& code) = 0;  // 37
  /// nullopt when the SDK knows no region.
  virtual std::optional<std::string> GetCurrentRegion() = 0;         // 38
  // Has no way to say "unknown" other than an empty string, unlike GetCurrentRegion above.
  virtual std::string GetGaId() = 0;                                 // 39
  virtual void CopyTextToClipboard(const std::string& content) = 0;  // 40
  // `action` belongs to this one request. The JNI bridge therefore builds a fresh Java wrapper for
  // each post instead of keeping one, as it does for listeners.
  virtual void PostRequest(const std::string& url, const StaticsMap* expands,
                           std::shared_ptr<ISdkNetCallback> action) = 0;  // 41
  virtual void Jump2Amozon() = 0;                                         // 42
  virtual bool AllowGameFunc() = 0;                                       // 43
  virtual std::string GetMediaSource() = 0;                               // 44
  virtual std::string GetMediaSourceAdSet() = 0;                          // 45

  /// Not an SDK operation: names the implementation for diagnostics ("default", "android").
  virtual std::string_view ProxyName() const = 0;
};

}  // namespace hd
