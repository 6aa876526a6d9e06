/*
 * Connects the game to the SDK and share managers, mostly by forwarding calls, and adds the
 * start-up sequence and the switch sync on top. Hooks must be installed before CheckInit, which
 * starts the managers, sets the log flags, runs a first sync and then registers listeners that
 * repeat it. Each sync reads the current switches, overlays the A/B values, hands the record to
 * the root and then runs the tuning hooks. Network time works through a cached flag: CheckNtpTime
 * refreshes it, and GetCurrentNtpTime returns 0 until it is set.
 */
#include "sdk/game_tag_helper.h"

#include "framework/util.h"
#include "game/player.h"
#include "platform/app_settings.h"
#include "platform/log.h"
#include "sdk/risk_controller_mgr.h"
#include "sdk/share_mgr.h"

namespace hd {
namespace {

// An absent key is left out of the line entirely, so the log tells it apart from an empty one.
// Step 3 of the guide event reads "Statics512:s_guide key1=3".
std::string StaticsLogLine(std::string_view channel, const std::string& eventName,
                           std::optional<std::string_view> ebk1,
                           std::optional<std::string_view> ebk2) {
  std::string line(channel);
  line.append(eventName);
  if (ebk1) line.append(" key1=").append(*ebk1);
  if (ebk2) line.append(" key2=").append(*ebk2);
  return line;
}

// Booleans travel as 1 (on) and 2 (off) in the A/B groups.
int32_t AbSwitchDefault(bool current) {
  // The inverse of the `== 1` test in SyncSDKGameData. When a group lacks the member, a current
  // true goes in as 1 and comes back true, and false goes in as 2 and comes back false.
  return current ? 1 : 2;
}

}  // namespace

GameTagHelper& GameTagHelper::instance() {
  static GameTagHelper helper;
  return helper;
}

GameSdkData GameTagHelper::CurrentSdkData() const {
  return _hooks.currentSdkData ? _hooks.currentSdkData() : Player::gameSdkData();
}

void GameTagHelper::CheckInit() {
  if (_isInit) return;
  // Set before the work starts, so a call that arrives during the start-up returns at once instead
  // of starting the managers a second time.
  _isInit = true;

  SdkMgr& sdk = SdkMgr::Instance();
  sdk.OnGameInit();
  ShareMgr::Instance().OnGameInit();

  // The log flags must be settled before the first sync, which reads Util::IsLog. A forced test
  // mode wins over the SDK's answer; otherwise test mode follows logging.
  const bool logOn = sdk.NeedLog();
  Util::IsLog = logOn;
  Util::IsTestMode = Util::ForcedTestMode.value_or(logOn);
  if (logOn) {
    if (Util::IsAndroid() || Util::IsIOS()) AppSettings::stackTraceForLogs = false;
    if (_hooks.logShippedTuning) _hooks.logShippedTuning();
  }

  const std::string crashReportId = sdk.GetCrashReportId();
  if (!crashReportId.empty()) {
    if (_hooks.startCrashReporter) {
      _hooks.startCrashReporter(crashReportId);
      Util::LogDebug(TAG, "crash reporter started, appId:" + crashReportId);
    } else {
      Util::LogDebug(TAG, "no crash reporter in this build, appId:" + crashReportId);
    }
  }

  // Run directly so that the switches are in place without waiting for an A/B update to arrive.
  SyncSDKGameData(false);

  // One action serves all three keys, so an update of a single group rebuilds the whole record. It
  // captures `this`, which stays valid because the helper is a function-local static.
  _syncAction = AbAction([this](bool isCache) { SyncSDKGameData(isCache); });
  sdk.AddAbListener(AB_KEY_EID, _syncAction);
  sdk.AddAbListener(AB_KEY_EVALUATE, _syncAction);
  sdk.AddAbListener(AB_KEY_FUNC_CTRL, _syncAction);

  _ntpCheckAction = NtpAction([this] { CheckNtpTime(); });
  sdk.AddNtpListener(_ntpCheckAction);
  // Asked once right after registering, so network time that the SDK obtained earlier is noticed
  // without a listener call.
  CheckNtpTime();

  OnLanguageChange();
}

void GameTagHelper::SyncSDKGameData(bool /*isCache*/) {
  SdkMgr& sdk = SdkMgr::Instance();
  // Taken once before anything is changed, so every default below comes from the same set of
  // switches.
  const GameSdkData current = CurrentSdkData();
  GameSdkData data;  // numberVersion keeps its default: the sync does not touch it
  data.openMoney =
      sdk.GetAB<int32_t>(AB_KEY_EID, "game_gold_switch", AbSwitchDefault(current.openMoney)) == 1;
  data.openRate = sdk.GetAB<int32_t>(AB_KEY_EVALUATE, "fun_rate_switch",
                                     AbSwitchDefault(current.openRate)) == 1;
  data.feverBall = sdk.GetAB<int32_t>(AB_KEY_FUNC_CTRL, "fever_ball", current.feverBall);
  data.feverCD = sdk.GetAB<int32_t>(AB_KEY_FUNC_CTRL, "fever_cd", current.feverCD);
  data.usdBall = sdk.GetAB<int32_t>(AB_KEY_FUNC_CTRL, "usd_ball", current.usdBall);
  data.EnlargeCdLimit = sdk.GetAB<int32_t>(AB_KEY_FUNC_CTRL, "enlarge_cd", current.EnlargeCdLimit);
  data.ClearCdLimit = sdk.GetAB<int32_t>(AB_KEY_FUNC_CTRL, "clear_cd", current.ClearCdLimit);
  data.LightCdLimit = sdk.GetAB<int32_t>(AB_KEY_FUNC_CTRL, "light_cd", current.LightCdLimit);
  data.showSkinStarInterval =
      sdk.GetAB<int32_t>(AB_KEY_FUNC_CTRL, "skin_star_switch", current.showSkinStarInterval);
  data.showAddRedeem = sdk.GetAB<int32_t>(AB_KEY_FUNC_CTRL, "show_add_redeem",
                                          AbSwitchDefault(current.showAddRedeem)) == 1;

  const bool allowGameFunc = sdk.AllowGameFunc();
  // The A/B switch alone cannot turn this on: a group value of 1 still ends as false while
  // AllowGameFunc says no.
  data.openMoney = data.openMoney && allowGameFunc;
  if (Util::IsLog) {
    Util::LogDebug("GameSyncData",
                   std::string("AllowGameFunc :") + (allowGameFunc ? "True" : "False"));
  }

  // The root receives the record before the tuning hooks run. Keep this order, so that a hook
  // looking at the root's switches finds the new ones.
  if (_hooks.updateGameSdkData) {
    _hooks.updateGameSdkData(data);
  } else {
    Player::Instance().UpdateGameSDKData(data);
  }
  if (Util::IsLog) Util::LogDebug("GameSyncData", data.GetDataStr());

  if (_hooks.applySdkSwitchesToTuning) {
    _hooks.applySdkSwitchesToTuning(data);
  } else {
    Util::LogDebug(TAG, "SyncSDKGameData: no tuning hook, switches not copied into the tuning");
  }
  // The hook is called on every sync, even when the group holds no text, so it has to accept an
  // empty string.
  const std::string abGameCoreText =
      sdk.GetAB<std::string>(AB_KEY_FUNC_CTRL, "numerical_version", std::string());
  if (_hooks.updateTuningFromAb) {
    _hooks.updateTuningFromAb(abGameCoreText);
  } else {
    Util::LogDebug(TAG, "SyncSDKGameData: no tuning hook, A/B tuning text not offered");
  }
}

void GameTagHelper::EnterMainScene() {
  // The SDK is told about the scene first; the two preloads then go by fixed position, without an
  // advert point.
  SdkMgr::Instance().OnGameEnter();
  LoadVideo();
  LoadFullAd();
}

bool GameTagHelper::isLoadingReady() {
  return SdkMgr::Instance().IsLoadingReady();
}

int64_t GameTagHelper::GetCurrentNtpTime() {
  // Uses the cached flag and not a fresh query, so the result stays 0 until CheckNtpTime has seen
  // the SDK's time. The SDK value is divided by 1000 with the fraction dropped, so 5999 gives 5.
  if (!HadInitNtpTime) return 0;
  return SdkMgr::Instance().GetCurrentNtpTime() / 1000;
}

void GameTagHelper::CheckNtpTime() {
  HadInitNtpTime = SdkMgr::Instance().HadInitNtpTime();
}

void GameTagHelper::Jump2PrivacyCenter() {
  SdkMgr::Instance().Jump2PrivacyCenter();
}
void GameTagHelper::Jump2TermsUseCenter() {
  SdkMgr::Instance().Jump2TermsUseCenter();
}
void GameTagHelper::Jump2Email() {
  SdkMgr::Instance().Jump2Email();
}
void GameTagHelper::Jump2EmailForReal() {
  SdkMgr::Instance().Jump2EmailForReal();
}
void GameTagHelper::Jump2GpMark() {
  SdkMgr::Instance().Jump2GpMark();
}
std::string GameTagHelper::GetAppName() {
  return SdkMgr::Instance().GetAppName();
}
std::string GameTagHelper::SysLanguageCode() {
  return SdkMgr::Instance().GetSysLanguageCode();
}
std::string GameTagHelper::GetEmail() {
  return SdkMgr::Instance().GetEmail();
}
bool GameTagHelper::IsNetworkOk() {
  return SdkMgr::Instance().IsNetworkOk();
}
bool GameTagHelper::IsUpdateUser() {
  return SdkMgr::Instance().IsUpdateUser();
}

void GameTagHelper::LoadVideo() {
  SdkMgr::Instance().LoadRewardAd(kVideoAdPosition);
}
void GameTagHelper::LoadFullAd() {
  SdkMgr::Instance().LoadAd(kFullAdPosition);
}

void GameTagHelper::Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                               std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  // The flag is tested here so that the line is not built when logging is off. `expands` goes to
  // the SDK but does not appear in the log.
  if (Util::IsLog)
    Util::LogDebug("GameTagHelper", StaticsLogLine("Statics512:", eventName, ebk1, ebk2));
  SdkMgr::Instance().Statics512(eventName, ebk1, ebk2, expands);
}

void GameTagHelper::Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                               std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  if (Util::IsLog)
    Util::LogDebug("GameTagHelper", StaticsLogLine("Statics513:", eventName, ebk1, ebk2));
  SdkMgr::Instance().Statics513(eventName, ebk1, ebk2, expands);
}

void GameTagHelper::OnLanguageChange() {
  // Calling an empty std::function would throw, so without a language hook the SDK simply gets no
  // code.
  if (!_hooks.currentLanguageKey) {
    Util::LogDebug(TAG, "no language manager hooked, app language code not sent");
    return;
  }
  SdkMgr::Instance().SetAppLanguageCode(_hooks.currentLanguageKey());
}

void GameTagHelper::EnterShare(int32_t from) {
  ShareMgr::Instance().EnterShare(from);
}
void GameTagHelper::SetShareAppSwitch(bool open) {
  ShareMgr::Instance().SetShareAppSwitch(open);
}
ShareAction GameTagHelper::AddShareListener(ShareAction action) {
  return ShareMgr::Instance().AddShareListener(std::move(action));
}
void GameTagHelper::RemoveShareListener(const ShareAction& action) {
  ShareMgr::Instance().RemoveShareListener(action);
}

void GameTagHelper::OnAuditAbChange(bool /*isCache*/) {
  // The event carries no value, so listeners must look up the new state themselves.
  RiskControllerMgr::Instance().listener.EmitEvent(RiskControllerMgr::EventType::OnABSwitchChange);
}

// Clears only this object's own state; the SDK and share managers are not reset here. The hooks
// are dropped too, so a test has to install them again before its next CheckInit, which then runs
// in full.
void GameTagHelper::ResetForTesting() {
  _isInit = false;
  _hooks = {};
  _syncAction = {};
  _ntpCheckAction = {};
  SkipVideoAd = false;
  HadInitNtpTime = false;
}

}  // namespace hd
