// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace hd {

/// The background load of a scene as the loading screen sees it: a progress in 0..1 that
/// stops at 0.9 until activation is allowed, then the scene is built and replaces the current
/// one. Stepped by its owner every frame. Main thread only.
class SceneLoadOperation {
 public:
  explicit SceneLoadOperation(std::string name) : _name(std::move(name)) {}
  /// Progress 0.9 after the first step (the scene's data is read and built when it is
  /// activated), then activation on the first step with activation allowed (progress 1, done).
  void Update();
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  const std::string& name() const { return _name; }
  bool allowSceneActivation = false;

 private:
  std::string _name;
  float _progress = 0;
  bool _done = false;
};

/// What activating a scene does, by name. The game installs the main scene's builder
/// (MainSceneEntry); a name without one logs an error when activated.
class SceneSwitch {
 public:
  using Activator = std::function<void()>;
  static void SetActivator(std::string_view sceneName, Activator activator);
  static bool HasActivator(std::string_view sceneName);
  static std::unique_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view sceneName);
  /// Builds the scene (the operation calls it once).
  static void Activate(std::string_view sceneName);
  static void ResetForTesting();
};

}  // namespace hd
