// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>

#include "game/config/game_core_config.h"

namespace hd {

/// Decides which tuning document is in force: the shipped one, the last accepted A/B document
/// (stored as "AbGameCoreData", the text exactly as delivered) or a newly delivered one.
///
/// A player stays on the base `version` they first played ("PlayCoreDataVersion", written at
/// every main-scene entry); within it a document with a higher `subVersion` replaces the one
/// in force when that one's `subVersion` is at least the newcomer's `minSubVersion`.
/// Text that cannot be decoded, or a document that could not be played (FindConfigProblem),
/// is refused with an error log and the document in force stays.
///
/// Stored settings go through Prefs::Store(). Debug lines go out under "GameCoreAbManager"
/// while Util::IsLog is on. Main thread only.
class SGameCoreAbManager {
 public:
  static constexpr std::string_view kAbGameCoreDataKey = "AbGameCoreData";
  static constexpr std::string_view kPlayCoreDataVersionKey = "PlayCoreDataVersion";
  static constexpr std::string_view kTag = "GameCoreAbManager";

  /// Start-up (JsonMeta::LoadConfig): `coreConfig` is the shipped document; returns it or the
  /// stored A/B document, whichever the version rules choose.
  static std::shared_ptr<GameCoreConfig> LoadFromAbGameCoreData(
      std::shared_ptr<GameCoreConfig> coreConfig);

  /// Called by the app helper each time it synchronises the SDK switches, with the A/B value
  /// "numerical_version" of the group "ab_ad_interval" (Base64 of the JSON). Returns the
  /// document in force afterwards: `coreConfig` itself, or the delivered one, which has then
  /// been stored. The caller puts the result in force and calls its VerifyRawConfig with the
  /// previous document (JsonMeta::ApplyAbGameCoreData does both).
  static std::shared_ptr<GameCoreConfig> UpdateABGameCoreData(
      std::shared_ptr<GameCoreConfig> coreConfig, std::string_view adGameCoreStr);

  /// Called by the game root's EnterMainScene: stores `coreConfig.version` as the play
  /// version and flushes the stored settings.
  static void TagGameCoreVersion(const GameCoreConfig& coreConfig);
};

}  // namespace hd
