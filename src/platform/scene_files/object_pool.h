// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"

namespace hd {

/// Counters of one pool, so the game can check that what it takes comes back.
struct PoolStats {
  int64_t spawned = 0;           // Spawn calls that returned an object
  int64_t created = 0;           // objects instantiated from the template
  int64_t returned = 0;          // UnSpawn calls that put an object back
  int64_t duplicateReturns = 0;  // UnSpawn of an object already idle (ignored)
  int64_t failed = 0;            // Spawn calls that found no usable template
  size_t idle = 0;               // objects waiting in the pool
  /// Taken and not (yet) returned: balls in play, or lost (destroyed while out).
  int64_t outstanding() const { return spawned - returned; }
};

/// Scene objects recycled by resource path. Idle objects are inactive and kept by id, so
/// one destroyed with its scene is noticed and replaced. Main thread only.
class ObjectPool {
 public:
  static ObjectPool& Instance();

  /// Takes the oldest idle object of `path` (or instantiates the template when none is left
  /// or it no longer exists), activates it and parents it under `parent` keeping its world
  /// pose. nullptr only when the template cannot be loaded.
  GameObject* Spawn(std::string_view path, GameObject* parent = nullptr);
  /// Deactivates `object` and keeps it for the next Spawn (once: a second UnSpawn of the same
  /// object is counted as a duplicate and ignored).
  void UnSpawn(std::string_view path, GameObject* object);
  /// Creates the pool's list if missing.
  void SetPool(std::string_view path);
  /// Destroys the idle objects and forgets the pool.
  void DestroyPool(std::string_view path);
  /// Instantiates idle objects up front (scene load), so play does not allocate them.
  int Prewarm(std::string_view path, int count);

  PoolStats Stats(std::string_view path) const;
  void Clear();

 private:
  struct Pool {
    std::vector<ObjectId> idle;
    PoolStats stats;
  };
  Pool& PoolFor(std::string_view path);

  std::map<std::string, Pool, std::less<>> _pools;
};

}  // namespace hd
