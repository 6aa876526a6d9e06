// SPDX-License-Identifier: MIT
#include "redeem/diamond_icon_manager.h"

#include <algorithm>
#include <cctype>

#include "framework/s_data_manager.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/settings_store.h"
#include "redeem/redeem_presenter.h"
#include "sdk/sdk_mgr.h"

namespace hd {

namespace {

// Settles which partner game is the player's main one and whether its own currency look applies.
// mainPushGameId tries the stored choice, then the derived code from memory or the store, then the
// newcomer-reward rule, and last the ad set. The first useDefaultIcon call feeds that result into
// SetGameId, which sets the shared icon game and the look switch. Codes are upper case in
// gameIdList and in the settings but lower case in gameId and supportList, hence the two case
// helpers.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The cast to unsigned char matters: toupper is undefined for a negative char, which bytes of
// non-ASCII text can be.
std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsKnownCode(std::string_view code) {
  return std::find(DiamondIconManager::gameIdList.begin(), DiamondIconManager::gameIdList.end(),
                   code) != DiamondIconManager::gameIdList.end();
}

// Written with the next save step's flush, like the records.
void StoreSetting(std::string_view key, std::string_view value) {
  Prefs::Store().SetString(key, value);
  SDataManager::NeedFlushData();
}

}  // namespace

std::optional<std::string_view> DiamondIconManager::AdSetChoice(bool markFound) {
  SdkMgr& sdk = SdkMgr::Instance();
  const std::string mediaSource = sdk.GetMediaSource();
  const std::string adSet = sdk.GetMediaSourceAdSet();
  if (mediaSource.empty() || adSet.empty()) return std::nullopt;
  if (s_attributionWord.empty() ||
      AsciiLower(mediaSource).find(s_attributionWord) == std::string::npos)
    return std::nullopt;
  // The code named earliest in the ad-set name wins; on a tie the earlier list entry.
  std::optional<std::string_view> choice;
  size_t best = std::string::npos;
  for (std::string_view code : gameIdList) {
    const size_t at = adSet.find(code);
    // With "RB_FF_01", FF is found first at 3, then RB at 0 replaces it. The search is
    // case-sensitive, so "rb" in an ad-set name does not count.
    if (at == std::string::npos || (best != std::string::npos && at >= best)) continue;
    if (markFound) StoreSetting(DiamondIconManager::kMainPushGameOkKey, "2");
    best = at;
    choice = code;
  }
  return choice;
}

std::string DiamondIconManager::mainPushGameId() {
  ISettingsStore& store = Prefs::Store();
  std::string selected = store.GetString(kSelectMainGameIdKey, "");
  // The choice is read from the store on every call and never cached, so a selection made through
  // SetGameId takes effect at once, even after a code was derived.
  if (!selected.empty()) return selected;
  if (_mainPushGameId) return *_mainPushGameId;

  const std::string pref = store.GetString(kMainPushGameIdKey, "");
  // An unknown stored code is ignored; the steps below then derive a new one.
  if (IsKnownCode(pref)) _mainPushGameId = pref;
  if (Util::DebugLogOn()) {
    Util::LogDebug("MainPushGameId", "pref:", pref,
                   "finalGameId:", _mainPushGameId ? std::string_view(*_mainPushGameId) : "null");
  }
  if (_mainPushGameId) return *_mainPushGameId;

  if (Player::redeem != nullptr && Player::redeem->isReceiveGuideVal()) {
    // Claimed the newcomer reward before games could be chosen: keep the look they had.
    _mainPushGameId = std::string(gameIdList[0]);
    Util::LogDebug("MainPushGameId", "old user force use FF");
    return *_mainPushGameId;
  }

  const std::optional<std::string_view> choice = AdSetChoice(true);
  _mainPushGameId = std::string(choice.value_or(gameIdList[0]));
  // Storing the result fixes it: later starts find it above and no longer consult the ad set.
  StoreSetting(kMainPushGameIdKey, *_mainPushGameId);
  return *_mainPushGameId;
}

bool DiamondIconManager::IsAttributionUser() {
  const std::optional<std::string_view> choice = AdSetChoice(false);
  // Without a match the left side is empty, which mainPushGameId never returns, so the answer is
  // false.
  return std::string(choice.value_or("")) == mainPushGameId();
}

void DiamondIconManager::SetGameId(std::string_view value, bool isSelect) {
  // Set before the presenter is told, so that a useDefaultIcon call made from its handler does not
  // enter SetGameId again.
  isInitGameId = true;
  gameId = AsciiLower(value);
  Util::LogDebug("CashIconManager", "SetCountryCode:", gameId);
  _useDefaultIcon = std::find(supportList.begin(), supportList.end(), gameId) == supportList.end();
  if (isSelect) StoreSetting(kSelectMainGameIdKey, AsciiUpper(value));
  if (Player::redeem != nullptr) Player::redeem->OnChooseGameChanges();
}

bool DiamondIconManager::useDefaultIcon() {
  // Passing false keeps a derived code from being saved as the player's own choice, which would
  // outrank everything else. This first read also raises OnChooseGameChanges.
  if (!isInitGameId) SetGameId(mainPushGameId(), false);
  return _useDefaultIcon;
}

// Stored settings are left alone, so a saved choice or derived code still decides the next
// mainPushGameId call.
void DiamondIconManager::ResetForTesting() {
  _mainPushGameId.reset();
  gameId = "rb";
  isInitGameId = false;
  _useDefaultIcon = true;
  supportList = {"rb"};
  s_attributionWord = std::string(kDefaultAttributionNetworkWord);
  s_swapper.reset();
}

}  // namespace hd
