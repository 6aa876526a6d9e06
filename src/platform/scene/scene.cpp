// SPDX-License-Identifier: MIT
#include "platform/scene/scene.h"

#include <algorithm>

namespace hd {

Scene& Scene::Instance() {
  static Scene scene;
  return scene;
}

GameObject* Scene::CreateObject(std::string_view name, GameObject* parent) {
  _objects.push_back(std::make_unique<GameObject>(std::string(name)));
  GameObject* object = _objects.back().get();
  uint32_t index;
  if (!_freeSlots.empty()) {
    index = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(_slots.size());
    _slots.push_back({});
  }
  Slot& slot = _slots[index];
  slot.object = object;
  if (++slot.generation == 0) slot.generation = 1;  // 0 means null
  object->_id = {index, slot.generation};
  if (parent) object->SetParent(parent, false);
  return object;
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : _objects) {
    if (o->name() == name && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  GameObject* inactiveMatch = nullptr;
  for (const auto& o : _objects) {
    if (o->parent() || o->name() != rootName) continue;
    GameObject* found =
        slash == std::string_view::npos ? o.get() : o->FindChild(path.substr(slash + 1));
    if (!found) continue;
    if (o->activeSelf()) return found;
    if (!inactiveMatch) inactiveMatch = found;
  }
  return inactiveMatch;
}

GameObject* Scene::Resolve(ObjectId id) const {
  if (id.IsNull() || id.index >= _slots.size()) return nullptr;
  const Slot& slot = _slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

void Scene::Destroy(GameObject* object) {
  if (!object) return;
  if (std::find(_pendingDestroy.begin(), _pendingDestroy.end(), object) == _pendingDestroy.end()) {
    _pendingDestroy.push_back(object);
  }
  if (_deferDepth == 0) FlushDestroyed();
}

bool Scene::IsPendingDestroy(const GameObject* object) const {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (std::find(_pendingDestroy.begin(), _pendingDestroy.end(), o) != _pendingDestroy.end()) {
      return true;
    }
  }
  return false;
}

void Scene::ReleaseId(GameObject* object) {
  ObjectId id = object->_id;
  if (id.IsNull() || id.index >= _slots.size() || _slots[id.index].object != object) return;
  _slots[id.index].object = nullptr;
  _freeSlots.push_back(id.index);
}

void Scene::FlushDestroyed() {
  // A component's OnDestroy may ask for more destruction; keep going until none is left.
  while (!_pendingDestroy.empty()) {
    GameObject* dead = _pendingDestroy.back();
    _pendingDestroy.pop_back();
    // Children first, so each OnDestroy still sees its parents.
    _scratch.clear();
    _scratch.push_back(dead);
    for (size_t i = 0; i < _scratch.size(); ++i) {
      for (GameObject* child : _scratch[i]->children())
        _scratch.push_back(child);
    }
    for (auto it = _scratch.rbegin(); it != _scratch.rend(); ++it) {
      GameObject* victim = *it;
      std::erase(_pendingDestroy, victim);
      auto owned = std::find_if(_objects.begin(), _objects.end(),
                                [victim](const auto& o) { return o.get() == victim; });
      if (owned == _objects.end()) continue;  // not ours, or already gone
      ReleaseId(victim);
      std::unique_ptr<GameObject> keep = std::move(*owned);
      _objects.erase(owned);
      keep.reset();
      ++Component::s_hookLayoutVersion;
    }
  }
}

void Scene::StartIfNeeded(Component* component) {
  if (component->_started) return;
  component->_started = true;
  component->Start();
}

// The per-frame walks use flat lists of the components that have work, rebuilt only when
// components come or go, so idle objects (pooled balls, static geometry) cost nothing.
// Inactive objects are left out too; any change of an active flag or a parent rebuilds them.
// Components attached or activated during a walk join the lists on the next walk.
void Scene::RebuildHookLists() {
  _updateList.clear();
  _fixedList.clear();
  for (const auto& o : _objects) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      if (!c->_started || !c->_noUpdate) _updateList.push_back(c.get());
      if (!c->_started || !c->_noFixedUpdate) _fixedList.push_back(c.get());
    }
  }
  _hookListVersion = Component::s_hookLayoutVersion;
  _hookListHierarchyVersion = GameObject::hierarchyVersion();
}

bool Scene::HookListsStale() const {
  return _hookListVersion != Component::s_hookLayoutVersion ||
         _hookListHierarchyVersion != GameObject::hierarchyVersion();
}

void Scene::UpdateAll() {
  DeferDestroyScope defer(*this);
  ++_walkSerial;
  // Objects made or activated during a pass (a spawn, a scene switch) get their turn in the
  // next pass of the same frame, as they would in one walk over a growing object list.
  for (int pass = 0; pass < kMaxWalkPasses; ++pass) {
    if (HookListsStale()) RebuildHookLists();
    const size_t count = _updateList.size();
    for (size_t i = 0; i < count; ++i) {
      Component* component = _updateList[i];
      if (component->_updateWalk == _walkSerial) continue;
      if (!component->enabled || !component->gameObject()->activeInHierarchy()) continue;
      component->_updateWalk = _walkSerial;
      StartIfNeeded(component);
      if (component->enabled && component->gameObject()->activeInHierarchy()) component->Update();
    }
    if (!HookListsStale()) break;
  }
}

void Scene::FixedUpdateAll() {
  DeferDestroyScope defer(*this);
  ++_walkSerial;
  for (int pass = 0; pass < kMaxWalkPasses; ++pass) {
    if (HookListsStale()) RebuildHookLists();
    const size_t count = _fixedList.size();
    for (size_t i = 0; i < count; ++i) {
      Component* component = _fixedList[i];
      if (component->_fixedWalk == _walkSerial) continue;
      if (!component->enabled || !component->gameObject()->activeInHierarchy()) continue;
      component->_fixedWalk = _walkSerial;
      StartIfNeeded(component);
      if (component->enabled && component->gameObject()->activeInHierarchy()) {
        component->FixedUpdate();
      }
    }
    if (!HookListsStale()) break;
  }
}

void Scene::BroadcastApplicationPause(bool paused) {
  DeferDestroyScope defer(*this);
  for (size_t i = 0; i < _objects.size(); ++i) {
    GameObject* o = _objects[i].get();
    for (size_t c = 0; c < o->components().size(); ++c) {
      o->components()[c]->OnApplicationPause(paused);
    }
  }
}

void Scene::UnloadScene() {
  for (const auto& o : _objects) {
    if (!o->parent() && !o->persistent()) _pendingDestroy.push_back(o.get());
  }
  if (_deferDepth == 0) FlushDestroyed();
}

void Scene::Clear() {
  _pendingDestroy.clear();
  for (const auto& o : _objects) {
    if (!o->parent()) _pendingDestroy.push_back(o.get());
  }
  FlushDestroyed();
  // Slots keep their generations, so ids taken before the clear never resolve again.
  _objects.clear();
  ++Component::s_hookLayoutVersion;
}

}  // namespace hd
