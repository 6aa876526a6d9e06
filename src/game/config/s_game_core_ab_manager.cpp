// SPDX-License-Identifier: MIT
#include "game/config/s_game_core_ab_manager.h"

#include <cassert>
#include <string>

#include "framework/util.h"
#include "game/config/game_core_text.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace hd {
namespace {

constexpr std::string_view kTag = SGameCoreAbManager::kTag;

std::string S(int32_t v) {
  return std::to_string(v);
}

// Enough of a refused text to recognise it in the log; the stored copy stays in the settings.
std::string Excerpt(std::string_view text) {
  // Counts bytes: a 500-byte text gives its first 120 bytes and then "... (500 bytes)", while a
  // text of up to 120 bytes comes out whole.
  constexpr size_t kMax = 120;
  std::string out(text.substr(0, kMax));
  if (text.size() > kMax) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

void LogResult(std::string_view prefix, const GameCoreConfig& result) {
  Util::LogDebug(kTag, std::string(prefix) + " version:" + S(result.version),
                 "subVersion:" + S(result.subVersion), "minSubVersion:" + S(result.minSubVersion));
}

// Returns either raw itself or a newly decoded document, and writes no setting. A playVersion of 0
// means no base version is fixed yet, which skips both comparisons against it and leaves the
// decision to the sub-versions.
std::shared_ptr<GameCoreConfig> ChooseAtLoad(const std::shared_ptr<GameCoreConfig>& raw,
                                             int32_t playVersion) {
  ISettingsStore& store = Prefs::Store();
  const std::string stored = store.GetString(SGameCoreAbManager::kAbGameCoreDataKey);
  if (stored.empty()) {
    Util::LogDebug(kTag, "sp AbGameCoreData is empty");
    return raw;
  }
  Util::LogDebug(kTag, "initVersion:" + S(raw->version), "initSubVersion:" + S(raw->subVersion),
                 "initMinSubVersion:" + S(raw->minSubVersion));
  Util::LogDebug(kTag, "load player pref AbGameCoreData str:" + stored);
  GameCoreTextResult decoded = DecodeGameCoreAbText(stored);
  if (!decoded.config) {
    log::Error(
        Util::ToLogMessage(kTag, "stored AbGameCoreData refused (" + decoded.error +
                                     "), using the shipped document; text: " + Excerpt(stored)));
    return raw;
  }
  const std::shared_ptr<GameCoreConfig>& sp = decoded.config;
  Util::LogDebug(kTag, "spVersion:" + S(sp->version), "spSubVersion:" + S(sp->subVersion),
                 "spMinSubVersion:" + S(sp->minSubVersion));

  // With playVersion 1 and a shipped version 2, the stored document is returned here, before any
  // sub-version is compared.
  if (playVersion != 0 && raw->version != playVersion) {
    // The app now ships a new base version; the player stays on the one they played.
    Util::LogDebug(
        kTag, "use sp data, initVersion:" + S(raw->version) + "!= playVersion:" + S(playVersion));
    return sp;
  }
  Util::LogDebug(kTag, "playVersion:" + S(playVersion), "initVersion:" + S(raw->version),
                 "spVersion:" + S(sp->version));
  // From here the shipped version equals playVersion or playVersion is 0, so a stored document of
  // another base version loses to the shipped one.
  if (playVersion != 0 && sp->version != playVersion) return raw;
  // The stored document wins only for minSubVersion <= shipped subVersion < its own subVersion.
  // With a stored minSubVersion of 3 and subVersion of 7, shipped 3 to 6 take it; shipped 2 is too
  // old for it, and shipped 7 has caught up with it.
  if (raw->subVersion < sp->minSubVersion || raw->subVersion >= sp->subVersion) {
    Util::LogDebug(kTag, "not use sp data:version is wrong");
    return raw;
  }
  return sp;
}

}  // namespace

std::shared_ptr<GameCoreConfig> SGameCoreAbManager::LoadFromAbGameCoreData(
    std::shared_ptr<GameCoreConfig> coreConfig) {
  // ChooseAtLoad can hand this pointer straight back and LogResult dereferences the outcome, so
  // null is not accepted.
  assert(coreConfig && "LoadFromAbGameCoreData needs the shipped document");
  const int32_t playVersion = Prefs::Store().GetInt(kPlayCoreDataVersionKey);
  Util::LogDebug(kTag, "load start========");
  Util::LogDebug(kTag, "PlayCoreDataVersion:" + S(playVersion));
  std::shared_ptr<GameCoreConfig> result = ChooseAtLoad(coreConfig, playVersion);
  LogResult("load finish,", *result);
  Util::LogDebug(kTag, "load ended========");
  return result;
}

std::shared_ptr<GameCoreConfig> SGameCoreAbManager::UpdateABGameCoreData(
    std::shared_ptr<GameCoreConfig> coreConfig, std::string_view adGameCoreStr) {
  assert(coreConfig && "UpdateABGameCoreData needs the document in force");
  int32_t playVersion = Prefs::Store().GetInt(kPlayCoreDataVersionKey);
  Util::LogDebug(kTag, "ab start========");
  Util::LogDebug(kTag, "PlayCoreDataVersion:" + S(playVersion));

  // Starts as the document in force, so every path that does not accept the delivery returns the
  // caller's own pointer.
  std::shared_ptr<GameCoreConfig> result = coreConfig;
  if (adGameCoreStr.empty()) {
    Util::LogDebug(kTag, "ab game_core_data is empty");
  } else {
    Util::LogDebug(kTag, "adGameCoreStr:" + std::string(adGameCoreStr));
    GameCoreTextResult decoded = DecodeGameCoreAbText(adGameCoreStr);
    // Logged ahead of the config check, so a refused delivery still shows its decoded text when
    // there is any.
    if (!decoded.jsonText.empty())
      Util::LogDebug(kTag, "decode base64 jsonStr:" + decoded.jsonText);
    if (!decoded.config) {
      log::Error(Util::ToLogMessage(
          kTag, "delivered A/B document refused (" + decoded.error +
                    "), keeping the document in force; text: " + Excerpt(adGameCoreStr)));
    } else {
      const GameCoreConfig& cur = *coreConfig;
      const GameCoreConfig& ab = *decoded.config;
      Util::LogDebug(kTag, "PlayCoreDataVersion:" + S(playVersion), "curVersion:" + S(cur.version),
                     "curSubVersion:" + S(cur.subVersion),
                     "curMinSubVersion:" + S(cur.minSubVersion));
      Util::LogDebug(kTag, "abVersion:" + S(ab.version), "abSubVersion:" + S(ab.subVersion),
                     "abMinSubVersion:" + S(ab.minSubVersion));
      // Only the local copy changes. After it, the version test below cannot fail, and the
      // sub-versions alone decide.
      if (playVersion == 0) {
        // Not yet fixed (no main-scene entry so far): this decision takes the delivered
        // version; the setting itself is written only at main-scene entry.
        playVersion = ab.version;
        Util::LogDebug(kTag, "playVersion is 0 force set to ab version:" + S(playVersion));
      }
      // With subVersion 4 in force, a delivery with minSubVersion 3 and subVersion 5 is accepted.
      // Once that one is in force, the same text arriving on the next sync is refused because 5 >=
      // 5, so repeated syncs do not store it again.
      if (ab.version != playVersion || cur.subVersion < ab.minSubVersion ||
          cur.subVersion >= ab.subVersion) {
        Util::LogDebug(kTag, "not update to player pref:version is wrong");
      } else {
        Util::LogDebug(kTag, "set ok player pref AbGameCoreData");
        // Stores the delivered text rather than the decoded document, so ChooseAtLoad can pass it
        // through the same decoder at the next start. A refused delivery does not reach this line
        // and leaves the earlier stored text in place.
        Prefs::Store().SetString(kAbGameCoreDataKey, adGameCoreStr);
        result = decoded.config;
      }
    }
  }
  LogResult("update finish,", *result);
  Util::LogDebug(kTag, "ab ended========");
  return result;
}

// Overwrites the play version without looking at the old value. Once it is non-zero, both choices
// above compare base versions against it.
void SGameCoreAbManager::TagGameCoreVersion(const GameCoreConfig& coreConfig) {
  ISettingsStore& store = Prefs::Store();
  store.SetInt(kPlayCoreDataVersionKey, coreConfig.version);
  // Reads the value back from the store, so the log shows what was kept rather than what was
  // passed in.
  Util::LogDebug(
      kTag, "TagGameCoreVersion, PlayCoreDataVersion:" + S(store.GetInt(kPlayCoreDataVersionKey)));
  store.Flush();
}

}  // namespace hd
