#include "game/config/game_core_text.h"

#include "game/config/game_core_config_check.h"
#include "platform/base64.h"

namespace hd {

bool IsWellFormedUtf8(std::string_view bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;  // continuation byte, C0/C1 overlong lead, or past F4
    }
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

GameCoreTextResult DecodeGameCoreAbText(std::string_view base64Text) {
  GameCoreTextResult result;
  if (base64Text.size() > kMaxAbTextBytes) {
    result.error = "text of " + std::to_string(base64Text.size()) + " bytes is too long";
    return result;
  }
  std::optional<std::string> bytes = base64::Decode(base64Text);
  if (!bytes) {
    result.error = "not Base64";
    return result;
  }
  if (!IsWellFormedUtf8(*bytes)) {
    result.error = "not UTF-8";
    return result;
  }
  result.jsonText = std::move(*bytes);
  std::optional<GameCoreConfig> config =
      DecodeConfigText<GameCoreConfig>(result.jsonText, result.error);
  if (!config) return result;
  if (std::optional<std::string> problem = FindConfigProblem(*config)) {
    result.error = "unplayable: " + *problem;
    return result;
  }
  result.config = std::make_shared<GameCoreConfig>(std::move(*config));
  return result;
}

std::string EncodeGameCoreAbText(const GameCoreConfig& config) {
  return base64::Encode(WriteConfig(config).dump());
}

}  // namespace hd
