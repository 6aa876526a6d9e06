// SPDX-License-Identifier: MIT
#pragma once

#include "platform/scene_files/scene_loader.h"

namespace hd {

/// Builds the shooting scene: loads assets/scenes/main.json and puts the game's behaviours on
/// the objects that hold them (Basket, BasketManager, SceneManager, LightHole, the catch
/// cubes), then fills the ball pools so play does not instantiate them. Main thread only.
class MainScene {
 public:
  static constexpr int kPrewarmThrown = 4;
  static constexpr int kPrewarmSmall = 200;
  static constexpr int kPrewarmMystery = 20;

  /// Loads and wires the scene into the current Scene and PhysicsWorld. The result is the
  /// loader's (nothing is wired when the file could not be read).
  static LoadResult Load();
};

}  // namespace hd
