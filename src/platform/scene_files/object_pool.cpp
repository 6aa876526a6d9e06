// SPDX-License-Identifier: MIT
#include "platform/scene_files/object_pool.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/resources.h"

namespace hd {

// Recycles scene objects per resource path through first-in, first-out lists of object ids. Spawn
// resolves the oldest id through the Scene and turns to Resources when that gives nothing, while
// UnSpawn and Prewarm append the ids of deactivated objects. The Scene keeps ownership; because a
// pool holds only ids, an object destroyed elsewhere shows up as an id that no longer resolves.
ObjectPool& ObjectPool::Instance() {
  static ObjectPool pool;
  return pool;
}

ObjectPool::Pool& ObjectPool::PoolFor(std::string_view path) {
  auto it = _pools.find(path);
  if (it == _pools.end()) it = _pools.emplace(std::string(path), Pool{}).first;
  return it->second;
}

void ObjectPool::SetPool(std::string_view path) {
  PoolFor(path);
}

GameObject* ObjectPool::Spawn(std::string_view path, GameObject* parent) {
  Pool& pool = PoolFor(path);
  GameObject* object = nullptr;
  // At most one id is taken per call. If it no longer resolves, a new object is built even when
  // later ids are live: idle [dead, live] leaves [live].
  if (!pool.idle.empty()) {
    ObjectId id = pool.idle.front();
    pool.idle.erase(pool.idle.begin());
    object = Scene::Instance().Resolve(id);  // gone when its scene was unloaded
  }
  if (!object) {
    object = Resources::Instantiate(path, parent);
    if (!object) {
      ++pool.stats.failed;
      pool.stats.idle = pool.idle.size();
      return nullptr;
    }
    ++pool.stats.created;
  }
  object->SetActive(true);
  object->SetParent(parent, true);
  ++pool.stats.spawned;
  pool.stats.idle = pool.idle.size();
  return object;
}

void ObjectPool::UnSpawn(std::string_view path, GameObject* object) {
  if (!object) return;
  Pool& pool = PoolFor(path);
  // Searching by id keeps an object in the list once, so two Spawn calls cannot hand out the same
  // one.
  if (std::find(pool.idle.begin(), pool.idle.end(), object->id()) != pool.idle.end()) {
    ++pool.stats.duplicateReturns;
  } else {
    pool.idle.push_back(object->id());
    ++pool.stats.returned;
  }
  object->SetActive(false);
  pool.stats.idle = pool.idle.size();
}

int ObjectPool::Prewarm(std::string_view path, int count) {
  Pool& pool = PoolFor(path);
  int made = 0;
  pool.idle.reserve(pool.idle.size() + static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    GameObject* object = Resources::Instantiate(path, nullptr);
    if (!object) break;
    object->SetActive(false);
    pool.idle.push_back(object->id());
    ++pool.stats.created;
    ++made;
  }
  pool.stats.idle = pool.idle.size();
  return made;
}

void ObjectPool::DestroyPool(std::string_view path) {
  auto it = _pools.find(path);
  if (it == _pools.end()) return;
  for (ObjectId id : it->second.idle)
    Scene::Instance().Destroy(Scene::Instance().Resolve(id));
  _pools.erase(it);
}

PoolStats ObjectPool::Stats(std::string_view path) const {
  auto it = _pools.find(path);
  return it == _pools.end() ? PoolStats{} : it->second.stats;
}

void ObjectPool::Clear() {
  // Drops lists and counters only; unlike DestroyPool, it leaves the idle objects in the Scene.
  _pools.clear();
}

}  // namespace hd
