#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/game_object.h"

namespace hd {

/// Resources loaded by path, relative to the asset root: templates ("Main/BasketBall" is
/// prefabs/Main/BasketBall.json) and raw text. Paths are resource names chosen by code; any
/// that would leave the asset root (absolute, "..") are refused. Main thread only.
class Resources {
 public:
  /// Defaults to the source tree's assets/ folder; the app points it at its installed copy.
  static void SetAssetRoot(std::filesystem::path root);
  static const std::filesystem::path& assetRoot();

  /// A new copy of the template at `path` under `parent` (nullptr = scene root), its local
  /// transform as the template says. nullptr when the template is missing or unreadable; the
  /// error is logged once per path (the parsed template is cached, so is its failure).
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
  /// Whether the template at `path` loads.
  static bool HasTemplate(std::string_view path);
  static void ClearCache();

  /// Text of assets/<relative>, or nullopt (logged) when it is missing or the path is refused.
  static std::optional<std::string> ReadText(std::string_view relative);
  /// Whether a resource path stays inside the asset root.
  static bool IsSafePath(std::string_view relative);
};

}  // namespace hd
