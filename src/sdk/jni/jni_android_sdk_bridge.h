#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/jni/bound_java_object.h"
#include "platform/jni/jni_ref.h"
#include "sdk/android_sdk_bridge.h"

namespace hd {

/// `IAndroidSdkBridge` over JNI: every operation calls the method of the same name on
/// "sInstance" of "com.orvane.SdkCenter". A Java exception is logged with its message and the
/// call gives its failure value (false, 0, empty text, or no region); so does every call before
/// a successful `Bind` or after a failed one.
///
/// Callback objects go to Java as wrappers of ours (`CallbackWrappers`). The advert, A/B and
/// network-time objects, which the game keeps for the whole run, get one wrapper each, reused
/// for every call that hands them over; a network post's object gets its own wrapper, released
/// once Java has dropped it. Main thread only.
class JniAndroidSdkBridge final : public IAndroidSdkBridge {
 public:
  JniAndroidSdkBridge();
  ~JniAndroidSdkBridge() override;

  bool Bind() override;

  void LoadAd(int32_t position) override;
  bool ShowOpenAd(int32_t position, const std::string& bean,
                  std::shared_ptr<ISdkAdCallback> callback) override;
  bool ShowAd(int32_t position, const std::string& bean,
              std::shared_ptr<ISdkAdCallback> callback) override;
  bool Load2ShowAd(int32_t position, const std::string& bean,
                   std::shared_ptr<ISdkAdCallback> callback) override;
  void LoadRewardAd(int32_t position) override;
  void Load2ShowRewardAd(int32_t position, const std::string& bean,
                         std::shared_ptr<ISdkAdCallback> callback) override;
  bool ShowRewardAd(int32_t position, const std::string& bean,
                    std::shared_ptr<ISdkAdCallback> callback) override;
  bool HadCache(int32_t position) override;
  void AdPageShow(int32_t position, const std::string& bean) override;
  void AdPageClick(int32_t position, const std::string& bean) override;
  void AddAdListener(int32_t position, std::shared_ptr<ISdkAdCallback> callback) override;
  void OnGameInit() override;
  void Jump2PrivacyCenter() override;
  void Jump2TermsUseCenter() override;
  void Jump2Email() override;
  void Jump2GpMark() override;
  void Jump2FbPage() override;
  bool IsLoadingReady() override;
  int32_t GetNotchScreen() override;
  int32_t GetAdTimes() override;
  bool GetLogSwitch() override;
  std::string GetCrashReportId() override;
  bool IsUpdateUser() override;
  void PostAbRequest(const std::string& serverIdName) override;
  std::string GetAbContent(const std::string& serverIdName) override;
  int64_t GetCurrentNtpTime() override;
  bool HadInitNtpTime() override;
  void AddAbListener(const std::string& abName, std::shared_ptr<ISdkAbCallback> callback) override;
  void AddNtpListener(std::shared_ptr<ISdkNtpCallback> callback) override;
  void Statics512(const std::string& eventName, const std::string& payload) override;
  void Statics513(const std::string& eventName, const std::string& payload) override;
  std::string GetEmail() override;
  std::string GetAppName() override;
  void Jump2EmailForReal() override;
  bool IsNetworkOk() override;
  std::string GetSysLanguageCode() override;
  void SetAppLanguageCode(const std::string& code) override;
  std::optional<std::string> GetCurrentRegion() override;
  std::string GetGaId() override;
  void CopyTextToClipboard(const std::string& content) override;
  void PostRequest(const std::string& url, const std::string& payload,
                   std::shared_ptr<ISdkNetCallback> callback) override;
  void Jump2Amozon() override;
  bool AllowGameFunc() override;
  std::string GetMediaSource() override;
  std::string GetMediaSourceAdSet() override;

 private:
  /// The one wrapper of a callback object the game keeps for the run, made on first use.
  /// nullptr for a null callback.
  jobject KeptWrapper(const void* key, const std::function<jobject()>& make);

  void CallVoid(size_t method);
  bool CallBoolean(size_t method);
  int32_t CallInt(size_t method);
  std::optional<std::string> CallString(size_t method);
  void CallWithText(size_t method, const std::string& text);
  bool CallAdvert(size_t method, int32_t position, const std::string& bean,
                  const std::shared_ptr<ISdkAdCallback>& callback, bool returnsBoolean);
  void CallPositionBean(size_t method, int32_t position, const std::string& bean);
  void CallPosition(size_t method, int32_t position);
  void CallTwoTexts(size_t method, const std::string& first, const std::string& second);
  jobject AdWrapper(JNIEnv* env, const std::shared_ptr<ISdkAdCallback>& callback);

  jni::BoundJavaObject _sdk;
  std::unordered_map<const void*, jni::GlobalRef> _keptWrappers;
};

}  // namespace hd
