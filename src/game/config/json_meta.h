#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "framework/s_json_meta.h"
#include "game/config/game_core_config.h"
#include "game/config/global_config.h"
#include "game/config/json_resource.h"

namespace hd {

/// The game's configuration holder: the tuning document in force and the global table.
/// The root obtains it through CreateJsonMeta() and calls LoadConfig once at start-up.
/// Main thread only.
class JsonMeta : public SJsonMeta {
 public:
  static JsonMeta& instance();
  /// Back to the state before any load (tests): the built-in document in force, an empty
  /// global table, LoadConfig not yet run.
  static void ResetForTests();

  GlobalConfig global;
  /// The tuning document in force; never null. Read it at the moment a value is needed
  /// (do not keep copies), so an A/B replacement takes effect at once. Until LoadConfig runs
  /// it is the built-in reference document.
  std::shared_ptr<GameCoreConfig> coreConfig;

  /// Reads "global_config" and the shipped "game_core_config", then lets the A/B version
  /// rules choose the document in force. An unreadable shipped document is logged and the
  /// built-in reference document stands in for it.
  void LoadConfig() override;

  /// The app helper's step after copying the SDK switches into the current document: passes
  /// the delivered A/B text to SGameCoreAbManager::UpdateABGameCoreData, puts the result in
  /// force and fills what it lacks from the previous document (VerifyRawConfig).
  void ApplyAbGameCoreData(std::string_view adGameCoreStr);

  /// The app helper's sync copies the SDK switches `feverBall`, `feverCD` and `usdBall` into
  /// the document in force before offering the A/B text, so a document that stays in force
  /// carries them and a newly accepted one gets them on the next sync.
  void ApplySdkSwitches(int32_t feverBall, int32_t feverCD, int32_t usdBall);

  /// With logging on at SDK start-up: runs the shipped document through the start-up choice
  /// for its log lines only; nothing in force changes.
  void LogShippedTuning();

  /// The resource "jsonmeta/" + name, decoded into a T; nullopt (logged) when it is missing or
  /// malformed.
  template <typename T>
  static std::optional<T> Load(std::string_view name) {
    return LoadJsonResource<T>(name);
  }

 private:
  JsonMeta();
};

}  // namespace hd
