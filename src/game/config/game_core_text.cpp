// SPDX-License-Identifier: MIT
#include "game/config/game_core_text.h"

#include "game/config/game_core_config_check.h"
#include "platform/base64.h"
#include "platform/utf8.h"

namespace hd {

GameCoreTextResult DecodeGameCoreAbText(std::string_view base64Text) {
  GameCoreTextResult result;
  // Measures the encoded text, so an oversized one costs no decoding; exactly 1048576 bytes still
  // passes.
  if (base64Text.size() > kMaxAbTextBytes) {
    result.error = "text of " + std::to_string(base64Text.size()) + " bytes is too long";
    return result;
  }
  std::optional<std::string> bytes = base64::Decode(base64Text);
  if (!bytes) {
    result.error = "not Base64";
    return result;
  }
  if (!utf8::IsValid(*bytes)) {
    result.error = "not UTF-8";
    return result;
  }
  // Stored before parsing, so a document refused from here on still carries its JSON beside the
  // error.
  result.jsonText = std::move(*bytes);
  std::optional<GameCoreConfig> config =
      DecodeConfigText<GameCoreConfig>(result.jsonText, result.error);
  if (!config) return result;
  if (std::optional<std::string> problem = FindConfigProblem(*config)) {
    result.error = "unplayable: " + *problem;
    return result;
  }
  // Set only after every check has passed, so a non-null config is the sign of success. The move
  // must follow FindConfigProblem, which reads the same object.
  result.config = std::make_shared<GameCoreConfig>(std::move(*config));
  return result;
}

std::string EncodeGameCoreAbText(const GameCoreConfig& config) {
  return base64::Encode(WriteConfig(config).dump());
}

}  // namespace hd
