#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"

namespace hd {

/// The live objects of the engine stand-in. Persistent objects survive UnloadScene.
/// The driver calls UpdateAll once per frame and FixedUpdateAll once per physics step.
/// Main thread only.
class Scene {
 public:
  static Scene& Instance();

  GameObject* CreateObject(std::string_view name);
  /// Marks an object to survive scene changes.
  static void DontDestroyOnLoad(GameObject* object) { object->SetPersistent(true); }
  /// The first active object with this name, or nullptr.
  GameObject* Find(std::string_view name) const;
  /// Destroys the object at the end of the current frame.
  void Destroy(GameObject* object);

  void UpdateAll();
  void FixedUpdateAll();
  void BroadcastApplicationPause(bool paused);
  /// Destroys every object that is not persistent.
  void UnloadScene();
  /// Destroys everything (tests, end of process).
  void Clear();

  size_t objectCount() const { return _objects.size(); }

 private:
  void FlushDestroyed();

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _pendingDestroy;
  bool _iterating = false;
};

}  // namespace hd
