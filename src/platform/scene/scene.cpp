#include "platform/scene/scene.h"

#include <algorithm>

namespace hd {

Scene& Scene::Instance() {
  static Scene scene;
  return scene;
}

GameObject* Scene::CreateObject(std::string_view name) {
  _objects.push_back(std::make_unique<GameObject>(std::string(name)));
  return _objects.back().get();
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : _objects) {
    if (o->activeSelf() && o->name() == name) return o.get();
  }
  return nullptr;
}

void Scene::Destroy(GameObject* object) {
  if (std::find(_pendingDestroy.begin(), _pendingDestroy.end(), object) == _pendingDestroy.end()) {
    _pendingDestroy.push_back(object);
  }
  if (!_iterating) FlushDestroyed();
}

void Scene::FlushDestroyed() {
  for (GameObject* dead : _pendingDestroy) {
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [dead](const auto& o) { return o.get() == dead; });
    if (it != _objects.end()) _objects.erase(it);
  }
  _pendingDestroy.clear();
}

// Index loops: a component may create objects while we walk, which can grow the vector.
void Scene::UpdateAll() {
  _iterating = true;
  for (size_t i = 0; i < _objects.size(); ++i) {
    GameObject* o = _objects[i].get();
    if (!o->activeSelf()) continue;
    for (size_t c = 0; c < o->components().size(); ++c) {
      Component* component = o->components()[c].get();
      if (component->enabled) component->Update();
    }
  }
  _iterating = false;
  if (!_pendingDestroy.empty()) FlushDestroyed();
}

void Scene::FixedUpdateAll() {
  _iterating = true;
  for (size_t i = 0; i < _objects.size(); ++i) {
    GameObject* o = _objects[i].get();
    if (!o->activeSelf()) continue;
    for (size_t c = 0; c < o->components().size(); ++c) {
      Component* component = o->components()[c].get();
      if (component->enabled) component->FixedUpdate();
    }
  }
  _iterating = false;
  if (!_pendingDestroy.empty()) FlushDestroyed();
}

void Scene::BroadcastApplicationPause(bool paused) {
  for (size_t i = 0; i < _objects.size(); ++i) {
    for (const auto& component : _objects[i]->components()) component->OnApplicationPause(paused);
  }
}

void Scene::UnloadScene() {
  std::erase_if(_objects, [](const auto& o) { return !o->persistent(); });
}

void Scene::Clear() {
  _objects.clear();
  _pendingDestroy.clear();
}

}  // namespace hd
