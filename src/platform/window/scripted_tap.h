// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hd {

/// A tap a script asks for: design coordinates (540×960 portrait, y down) at a frame index.
struct ScriptedTap {
  float x = 0;
  float y = 0;
  int64_t frame = 0;
};

/// "X,Y@FRAME" (for example "270,800@30"); nullopt for anything else, negative frames and
/// non-finite coordinates included.
std::optional<ScriptedTap> ParseScriptedTap(std::string_view text);

}  // namespace hd
