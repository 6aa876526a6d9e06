// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/game_sdk_data.h"
#include "sdk/i_share.h"
#include "sdk/sdk_mgr.h"
#include "sdk/sdk_types.h"

namespace hd {

class AdPointId;

/// The single object through which the game reaches the platform: the SDK start-up and the SDK
/// data sync, links, device information, network time, analytics and the share bridge, with
/// the game-side rules on top. Main thread only.
///
/// The advert entry points that take an advert point (ClickVideoButton, ShowFullAd, ...) are
/// defined with the advert points, in game_tag_helper_ads.cpp.
class GameTagHelper {
 public:
  static constexpr const char* TAG = "TagHelper";
  static constexpr const char* AB_KEY_EID = "eid";
  static constexpr const char* AB_KEY_EVALUATE = "fun_rate_switch";
  static constexpr const char* AB_KEY_FUNC_CTRL = "ab_ad_interval";
  static constexpr const char* AB_KEY_SHIWU = "fun_shiwu";
  static constexpr const char* AB_KEY_AUDIT = "audit_mode";

  /// What the start-up and the sync need from the rest of the game. The root installs them
  /// before `CheckInit`. Root hooks left empty use `Player`; the others are skipped (with a
  /// debug line) while empty.
  struct Hooks {
    /// The root's current switches (default `Player::gameSdkData()`).
    std::function<GameSdkData()> currentSdkData;
    /// Hands a synced record to the root (default `Player::Instance().UpdateGameSDKData`).
    std::function<void(const GameSdkData&)> updateGameSdkData;
    /// Writes `feverBall`, `feverCD`, `usdBall` into the tuning in force as `crazyNeedCount`,
    /// `crazyDuration`, `bigBasketballNeedPerfect`.
    std::function<void(const GameSdkData&)> applySdkSwitchesToTuning;
    /// Offers the A/B tuning text ("ab_ad_interval"/"numerical_version", possibly empty) to
    /// `SGameCoreAbManager::UpdateABGameCoreData`, puts the result in force and verifies it
    /// against the previous document.
    std::function<void(const std::string& abGameCoreText)> updateTuningFromAb;
    /// With logging on: loads the shipped "game_core_config" and passes it through
    /// `SGameCoreAbManager::LoadFromAbGameCoreData` for its log lines; the result is dropped.
    std::function<void()> logShippedTuning;
    /// Starts the crash reporter with the SDK's application id (no reporter off the phone).
    std::function<void(const std::string& appId)> startCrashReporter;
    /// The language manager's current language key.
    std::function<std::string()> currentLanguageKey;
  };

  static GameTagHelper& instance();

  void SetHooks(Hooks hooks) { _hooks = std::move(hooks); }

  /// The SDK start-up, once: SDK facade, share bridge, log switches, crash reporter, first sync,
  /// sync on A/B updates of "eid", "fun_rate_switch", "ab_ad_interval", network-time check,
  /// language code.
  void CheckInit();
  bool isInit() const { return _isInit; }

  /// Rebuilds the SDK switches from the A/B groups (a missing member keeps the current value),
  /// hands them to the root and updates the tuning.
  void SyncSDKGameData(bool isCache);

  /// The main scene started: tell the SDK and preload a rewarded video and an interstitial.
  void EnterMainScene();
  void EnterLoadingScene() {}
  bool isLoadingReady();

  /// Network time in Unix seconds once the SDK has it, else 0.
  int64_t GetCurrentNtpTime();
  /// Refreshes `HadInitNtpTime` from the SDK.
  void CheckNtpTime();

  void Jump2PrivacyCenter();
  void Jump2TermsUseCenter();
  void Jump2Email();
  void Jump2EmailForReal();
  void Jump2GpMark();
  std::string GetAppName();
  std::string SysLanguageCode();
  std::string GetEmail();
  bool IsNetworkOk();
  bool IsUpdateUser();
  /// 0 on every device; the SDK is not asked.
  int32_t GetNotchScreen() const { return 0; }

  /// Preloads by position (rewarded video 1401, interstitial 1201).
  void LoadVideo();
  void LoadFullAd();

  // --- advert entry points by advert point (game_tag_helper_ads.cpp) ---
  /// Requests the point's rewarded video; when it pays out, OnSDKVideoAdFinish. In test mode
  /// with SkipVideoAd the reward is granted at once. A null point does nothing.
  void ClickVideoButton(const AdPointId* pointId);
  /// A rewarded video paid out: AdPresenter::OnVideoAdFinish once the start-up has run.
  void OnSDKVideoAdFinish(const AdPointId* pointId);
  /// Shows the point's interstitial; the SDK's answer (false in test mode with SkipVideoAd,
  /// and for a null point).
  bool ShowFullAd(const AdPointId* pointId);
  /// Shows the open advert without a completion action; false for a null point.
  bool ShowOpenAd(const AdPointId* pointId);
  /// Preloads the point's advert kind; 1401 / 1201 when the point is null.
  void LoadVideo(const AdPointId* pointId);
  void LoadFullAd(const AdPointId* pointId);
  /// Preloads the point's advert (a rewarded video for video points); null does nothing.
  void LoadAd(const AdPointId* pointId);
  /// A video button was shown / pressed; null does nothing.
  void AdPageShow(const AdPointId* pointId);
  void AdPageClick(const AdPointId* pointId);

  /// Analytics, logged under "GameTagHelper" while logging is on, then passed to the SDK.
  void Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands);
  void Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                  std::optional<std::string_view> ebk2, const StaticsMap* expands);

  template <typename T>
  T getAB(const std::string& abKey, const std::string& configKey, T defaultVal) {
    return SdkMgr::Instance().GetAB<T>(abKey, configKey, std::move(defaultVal));
  }

  /// The language changed (and once at start-up): pass the current key to the SDK. The
  /// language manager calls this from its change event.
  void OnLanguageChange();

  void EnterShare(int32_t from);
  void SetShareAppSwitch(bool open);
  ShareAction AddShareListener(ShareAction action);
  void RemoveShareListener(const ShareAction& action);

  /// Raises the risk switch's change event. Not registered by the start-up.
  void OnAuditAbChange(bool isCache);
  void OnSwAbChange(bool /*isCache*/) {}

  void OpenSkinChipReward() {}
  void CloseSkinChipReward() {}

  /// In test mode, adverts are skipped.
  bool SkipVideoAd = false;
  /// The SDK's network time is available.
  bool HadInitNtpTime = false;

  void ResetForTesting();

 private:
  GameTagHelper() = default;
  GameSdkData CurrentSdkData() const;

  bool _isInit = false;
  Hooks _hooks;
  AbAction _syncAction;
  NtpAction _ntpCheckAction;
};

}  // namespace hd
