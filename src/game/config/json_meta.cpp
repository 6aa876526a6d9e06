#include "game/config/json_meta.h"

#include "game/config/game_core_config_check.h"
#include "game/config/s_game_core_ab_manager.h"
#include "platform/log.h"

namespace hd {

JsonMeta& JsonMeta::instance() {
  static JsonMeta meta;
  return meta;
}

JsonMeta::JsonMeta() : coreConfig(std::make_shared<GameCoreConfig>(GameCoreConfig::BuiltIn())) {}

void JsonMeta::LoadConfig() {
  if (std::optional<GlobalConfig> loaded = Load<GlobalConfig>("global_config")) {
    global = std::move(*loaded);
  }

  std::shared_ptr<GameCoreConfig> raw;
  if (std::optional<GameCoreConfig> shipped = Load<GameCoreConfig>("game_core_config")) {
    if (std::optional<std::string> problem = FindConfigProblem(*shipped)) {
      log::Error("JsonMeta->shipped game_core_config is unplayable (" + *problem +
                 "); using the built-in document");
    } else {
      raw = std::make_shared<GameCoreConfig>(std::move(*shipped));
    }
  }
  if (!raw) raw = std::make_shared<GameCoreConfig>(GameCoreConfig::BuiltIn());

  coreConfig = SGameCoreAbManager::LoadFromAbGameCoreData(raw);
  coreConfig->VerifyRawConfig(*raw);
}

void JsonMeta::ApplyAbGameCoreData(std::string_view adGameCoreStr) {
  std::shared_ptr<GameCoreConfig> previous = coreConfig;
  coreConfig = SGameCoreAbManager::UpdateABGameCoreData(previous, adGameCoreStr);
  coreConfig->VerifyRawConfig(*previous);
}

}  // namespace hd
