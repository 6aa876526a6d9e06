// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/game_object.h"

namespace hd {

/// Object templates loaded by resource path from the asset folder (Assets::Root()):
/// "Main/BasketBall" is prefabs/Main/BasketBall.json. Paths that would leave the asset folder
/// are refused by Assets. Main thread only.
class Resources {
 public:
  /// A new copy of the template at `path` under `parent` (nullptr = scene root), its local
  /// transform as the template says. nullptr when the template is missing or unreadable; the
  /// error is logged once per path (the parsed template is cached, so is its failure).
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
  /// Whether the template at `path` loads.
  static bool HasTemplate(std::string_view path);
  /// Forgets the parsed templates (tests, a changed asset folder).
  static void ClearCache();
};

}  // namespace hd
