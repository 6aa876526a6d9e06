// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/i_sdk.h"

namespace hd {

/// One analytics event as the SDK receives it.
struct SdkStaticsEvent {
  int32_t channel = 512;  // 512 or 513
  std::string_view eventName;
  std::optional<std::string_view> ebk1;
  std::optional<std::string_view> ebk2;
  const StaticsMap* expands = nullptr;
  /// `SdkStaticsBean::Convert2StaticsString(ebk1, ebk2, expands)`, what the device SDK gets.
  std::string_view payload;
};

/// The SDK off the phone: fixed answers so the game runs without one. Adverts complete at once,
/// the network time is the device clock, analytics events are dropped (or handed to the statics
/// sink when one is set) and every A/B group serves the same default content, which carries the
/// shipped tuning document as Base64. Tests derive from it to change single answers.
class SdkDefaultProxy : public ISdk {
 public:
  using StaticsSink = std::function<void(const SdkStaticsEvent&)>;
  /// Supplies the shipped tuning document's text, nullopt when it cannot be read.
  using TuningSource = std::function<std::optional<std::string>()>;

  /// `tuningSource` defaults to reading the shipped "game_core_config" asset.
  explicit SdkDefaultProxy(TuningSource tuningSource = {});

  /// Receives every analytics event the game sends (for a JSON-lines log). Empty: dropped.
  /// Process-wide, main thread only; set it before the SDK starts or at any time after.
  static void SetStaticsSink(StaticsSink sink);

  /// How an advert shows off the phone. `rewarded` tells a rewarded video from an interstitial;
  /// the stage calls `finished` (possibly empty) once the advert ran to its end, which pays a
  /// rewarded video, and never calls it for an advert the player closed early.
  using AdStage = std::function<void(bool rewarded, std::function<void()> finished)>;
  /// Installs the stage (the window's stand-in card); empty, the default and headless, every
  /// advert completes at once. Process-wide, main thread only.
  static void SetAdStage(AdStage stage);

  /// The default A/B content: a JSON object with "game_gold_switch": 1, "lucky_gold_switch": 1,
  /// "fun_rate_switch": 1, "lucky_gift_state": 1, "audit_mode_switch": 2,
  /// "skin_star_switch": 120, "numerical_version": Base64 of `tuningText` (the text as is),
  /// "show_add_redeem": 1, members in that order.
  static std::string BuildDefaultAbContent(std::string_view tuningText);

  // ISdk, in slot order.
  void LoadAd(int32_t) override {}
  bool ShowOpenAd(int32_t, const SdkStaticsBean*, std::function<void()> sdkCallback) override;
  bool ShowAd(int32_t, const SdkStaticsBean*, std::function<void()> sdkCallback) override;
  bool Load2ShowAd(int32_t, const SdkStaticsBean*, std::function<void()> sdkCallback) override;
  void LoadRewardAd(int32_t) override {}
  void Load2ShowRewardAd(int32_t, const SdkStaticsBean*,
                         std::function<void()> sdkCallback) override;
  bool ShowRewardAd(int32_t, const SdkStaticsBean*, std::function<void()> sdkCallback) override;
  bool HadCache(int32_t) override { return true; }
  void AdPageShow(int32_t, const SdkStaticsBean*) override {}
  void AdPageClick(int32_t, const SdkStaticsBean*) override {}
  void AddAdListener(int32_t, std::shared_ptr<ISdkAdCallback>) override {}
  void OnGameInit() override {}
  void OnGameEnter() override {}
  void Jump2PrivacyCenter() override {}
  void Jump2TermsUseCenter() override {}
  void Jump2Email() override {}
  void Jump2GpMark() override {}
  void Jump2FbPage() override {}
  bool IsLoadingReady() override { return true; }
  int32_t GetNotchScreen() override { return 0; }
  int32_t GetAdTimes() override { return 15; }
  bool GetLogSwitch() override { return true; }
  std::string GetCrashReportId() override { return {}; }
  bool IsUpdateUser() override { return false; }
  void PostAbRequest(const std::string&) override {}
  std::string GetAbContent(const std::string& serverIdName) override;
  int64_t GetCurrentNtpTime() override;
  bool HadInitNtpTime() override { return true; }
  void AddAbListener(const std::string&, std::shared_ptr<ISdkAbCallback>) override {}
  void AddNtpListener(std::shared_ptr<ISdkNtpCallback> action) override;
  void Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands) override;
  void Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands) override;
  std::string GetEmail() override { return kPlaceholderEmail; }
  // The phone's SDK names the app; off the phone the loading screen shows this game's name
  // rather than a placeholder.
  std::string GetAppName() override { return "hoopdrop"; }
  void Jump2EmailForReal() override {}
  /// The network as this SDK reports it: up unless SetNetworkOk(false) (the app's --offline
  /// and tests), so the refusals a phone without a network sees can be seen off it too.
  bool IsNetworkOk() override { return s_networkOk; }
  static void SetNetworkOk(bool ok) { s_networkOk = ok; }
  /// Whether the A/B answer turns the money switch ("game_gold_switch") on: on unless set
  /// off (the app's --hide-real-money), for runs of the regime without redeem screens.
  static void SetMoneySwitch(bool on) { s_moneySwitch = on; }
  std::string GetSysLanguageCode() override { return "en"; }
  void SetAppLanguageCode(const std::string&) override {}
  std::optional<std::string> GetCurrentRegion() override { return std::nullopt; }
  std::string GetGaId() override { return "123"; }
  void CopyTextToClipboard(const std::string&) override {}
  void PostRequest(const std::string&, const StaticsMap*,
                   std::shared_ptr<ISdkNetCallback>) override {}
  void Jump2Amozon() override {}
  bool AllowGameFunc() override { return true; }
  std::string GetMediaSource() override { return kPlaceholderMediaSource; }
  std::string GetMediaSourceAdSet() override { return kPlaceholderMediaSourceAdSet; }

  std::string_view ProxyName() const override { return "default"; }

  static constexpr const char* kPlaceholderEmail = "support@hoopdrop.invalid";
  static constexpr const char* kPlaceholderMediaSource = "offline_media_source";
  static constexpr const char* kPlaceholderMediaSourceAdSet = "offline_media_ad_set";

 private:
  static inline bool s_networkOk = true;
  static inline bool s_moneySwitch = true;
  void Statics(int32_t channel, const std::string& eventName, std::optional<std::string_view> ebk1,
               std::optional<std::string_view> ebk2, const StaticsMap* expands);

  TuningSource _tuningSource;
  std::optional<std::string> _abContent;  // built on first request
};

}  // namespace hd
