// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/config/game_core_config.h"

namespace hd {

/// A tuning document decoded from A/B text, or why it was refused.
struct GameCoreTextResult {
  std::shared_ptr<GameCoreConfig> config;  ///< null when refused
  std::string jsonText;                    ///< the decoded JSON, once Base64 and UTF-8 passed
  std::string error;                       ///< set when refused
};

/// A/B texts above this size are refused unread; the reference document is about 12 KB.
inline constexpr size_t kMaxAbTextBytes = 1 << 20;

/// Base64 text -> UTF-8 JSON -> GameCoreConfig, refusing on the first step that fails and
/// finally any document FindConfigProblem objects to.
GameCoreTextResult DecodeGameCoreAbText(std::string_view base64Text);

/// Base64 of the document's JSON, the form the A/B service delivers (tests, off-device SDK).
std::string EncodeGameCoreAbText(const GameCoreConfig& config);

}  // namespace hd
