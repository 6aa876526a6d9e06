// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/scene_files/object_pool.h"

namespace hd {

/// The game's pools of scene objects keyed by resource path, over the platform's ObjectPool
/// (which keeps idle objects by id, so one destroyed with its scene is replaced).
/// Main thread only.
class PoolManeger {
 public:
  static constexpr std::string_view kBasketBall = "Main/BasketBall";
  static constexpr std::string_view kSmall = "Main/small";
  static constexpr std::string_view kMysteryBall = "Main/N_ball";

  /// Takes an idle object of `path` or instantiates the template; active, under `parent`.
  static GameObject* Spawn(std::string_view path, GameObject* parent = nullptr) {
    return ObjectPool::Instance().Spawn(path, parent);
  }
  /// Deactivates `object` and keeps it for the next Spawn (a second return is ignored).
  static void UnSpawn(std::string_view path, GameObject* object) {
    ObjectPool::Instance().UnSpawn(path, object);
  }
  static void SetPool(std::string_view path) { ObjectPool::Instance().SetPool(path); }
  static void DestroyPool(std::string_view path) { ObjectPool::Instance().DestroyPool(path); }
};

}  // namespace hd
