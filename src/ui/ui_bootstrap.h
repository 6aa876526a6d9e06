// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace hd {

class GameObject;

/// The game's screens wired together: every dialog's content is registered with the
/// localisation and the currency look when it is built, and activating the scene "Main"
/// builds the shooting scene and its HUD. Install is idempotent; the loading screen and the
/// HUD call it, so either one can be the first screen. Main thread only.
class UiBootstrap {
 public:
  static void Install();
  /// The main scene's activation: unloads the current scene's objects, builds the shooting
  /// scene, creates the "MainUI" object with the HUD and tells `onMainSceneReady`.
  static void ActivateMainScene();
  /// Creates the loading screen's object: the start of the app.
  static GameObject* CreateLoadingScreen();
  /// Runs after the main scene and its HUD were created (the headless session starts its bot
  /// here).
  static inline std::function<void()> onMainSceneReady;
  static void ResetForTesting();

 private:
  static inline bool s_installed = false;
};

}  // namespace hd
