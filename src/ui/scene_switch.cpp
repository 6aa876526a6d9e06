// SPDX-License-Identifier: MIT
#include "ui/scene_switch.h"

#include <map>

#include "platform/log.h"

namespace hd {

namespace {

// Maps scene names to the functions that build them, and steps a load operation that calls the
// matching one on activation.
std::map<std::string, SceneSwitch::Activator, std::less<>>& Activators() {
  static std::map<std::string, SceneSwitch::Activator, std::less<>> activators;
  return activators;
}

}  // namespace

void SceneLoadOperation::Update() {
  if (_done) return;
  if (_progress < 0.9f) {
    _progress = 0.9f;
    // Returning here means a load takes at least two steps, even if activation is already allowed.
    return;
  }
  if (!allowSceneActivation) return;
  // Set before the activator runs, so a nested Update can't build the scene twice.
  _done = true;
  SceneSwitch::Activate(_name);
  _progress = 1;
}

void SceneSwitch::SetActivator(std::string_view sceneName, Activator activator) {
  Activators()[std::string(sceneName)] = std::move(activator);
}

bool SceneSwitch::HasActivator(std::string_view sceneName) {
  return Activators().count(sceneName) > 0;
}

std::unique_ptr<SceneLoadOperation> SceneSwitch::LoadSceneAsync(std::string_view sceneName) {
  return std::make_unique<SceneLoadOperation>(std::string(sceneName));
}

void SceneSwitch::Activate(std::string_view sceneName) {
  auto it = Activators().find(sceneName);
  // An empty function counts as missing here, although HasActivator reports its name as present.
  if (it == Activators().end() || !it->second) {
    log::Error("SceneSwitch: nothing builds the scene '" + std::string(sceneName) + "'");
    return;
  }
  // Copy: the activator may replace itself.
  Activator activator = it->second;
  activator();
}

void SceneSwitch::ResetForTesting() {
  Activators().clear();
}

}  // namespace hd
