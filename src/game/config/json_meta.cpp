/*
 * Puts a tuning document in force at start-up and swaps it when A/B text arrives. Both paths let
 * SGameCoreAbManager choose, assign the result to coreConfig, then call VerifyRawConfig on it with
 * the document that went into the choice. LoadShipped supplies the built-in document on failure,
 * so the start-up choice begins from a non-null one.
 */
#include "game/config/json_meta.h"

#include "framework/util.h"
#include "game/config/game_core_config_check.h"
#include "game/config/s_game_core_ab_manager.h"
#include "platform/log.h"

namespace hd {

JsonMeta& JsonMeta::instance() {
  static JsonMeta meta;
  return meta;
}

void JsonMeta::ResetForTests() {
  JsonMeta& meta = instance();
  meta.global = GlobalConfig();
  meta.coreConfig = std::make_shared<GameCoreConfig>(GameCoreConfig::BuiltIn());
  meta._isInit = false;
}

JsonMeta::JsonMeta() : coreConfig(std::make_shared<GameCoreConfig>(GameCoreConfig::BuiltIn())) {}

namespace {

// The shipped document, or the built-in one (logged) when the resource is missing, malformed
// or unplayable.
std::shared_ptr<GameCoreConfig> LoadShipped() {
  if (std::optional<GameCoreConfig> shipped = JsonMeta::Load<GameCoreConfig>("game_core_config")) {
    if (std::optional<std::string> problem = FindConfigProblem(*shipped)) {
      log::Error("JsonMeta->shipped game_core_config is unplayable (" + *problem +
                 "); using the built-in document");
    } else {
      return std::make_shared<GameCoreConfig>(std::move(*shipped));
    }
  }
  return std::make_shared<GameCoreConfig>(GameCoreConfig::BuiltIn());
}

}  // namespace

void JsonMeta::LoadConfig() {
  if (std::optional<GlobalConfig> loaded = Load<GlobalConfig>("global_config")) {
    // A failed load leaves global as it was.
    global = std::move(*loaded);
  }

  std::shared_ptr<GameCoreConfig> raw = LoadShipped();

  // The choice may return raw itself, in which case VerifyRawConfig below gets the same object on
  // both sides.
  coreConfig = SGameCoreAbManager::LoadFromAbGameCoreData(raw);
  coreConfig->VerifyRawConfig(*raw);
}

void JsonMeta::ApplyAbGameCoreData(std::string_view adGameCoreStr) {
  // Holds the outgoing document alive past the reassignment, because VerifyRawConfig still reads
  // it.
  std::shared_ptr<GameCoreConfig> previous = coreConfig;
  coreConfig = SGameCoreAbManager::UpdateABGameCoreData(previous, adGameCoreStr);
  coreConfig->VerifyRawConfig(*previous);
}

void JsonMeta::ApplySdkSwitches(int32_t feverBall, int32_t feverCD, int32_t usdBall) {
  coreConfig->crazyNeedCount = feverBall;
  coreConfig->crazyDuration = feverCD;
  coreConfig->bigBasketballNeedPerfect = usdBall;
}

void JsonMeta::LogShippedTuning() {
  if (!Util::IsLog) return;
  // LoadShipped builds a separate document and the returned pointer is dropped, so coreConfig is
  // untouched.
  SGameCoreAbManager::LoadFromAbGameCoreData(LoadShipped());
}

}  // namespace hd
