// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"

namespace hd {

/// The live objects of the engine stand-in. Persistent objects survive UnloadScene.
/// The driver calls UpdateAll once per frame and FixedUpdateAll once per physics step
/// (FixedStepLoop does the latter together with the physics world). Main thread only.
///
/// Objects are kept in creation order, which is also the order of every hook call, so a run
/// repeats exactly. Destruction requested while hooks or physics reports run is deferred
/// until they are done.
class Scene {
 public:
  static Scene& Instance();

  /// A new active object under `parent` (nullptr = scene root), with local identity transform.
  GameObject* CreateObject(std::string_view name, GameObject* parent = nullptr);
  /// Marks an object to survive scene changes.
  static void DontDestroyOnLoad(GameObject* object) { object->SetPersistent(true); }
  /// The first active object with this name, or nullptr.
  GameObject* Find(std::string_view name) const;
  /// A root object by name followed by a slash-separated child path ("Basket/Circle/Hit_0"),
  /// whatever their active state (scene references to effects that start hidden). An active
  /// root wins over an inactive one of the same name.
  GameObject* FindPath(std::string_view path) const;
  /// The object behind an id, or nullptr when it was destroyed.
  GameObject* Resolve(ObjectId id) const;
  /// Destroys the object and its children (at the end of the current hook pass if one runs).
  void Destroy(GameObject* object);
  bool IsPendingDestroy(const GameObject* object) const;

  void UpdateAll();
  void FixedUpdateAll();
  void BroadcastApplicationPause(bool paused);
  /// Destroys every object whose root is not persistent.
  void UnloadScene();
  /// Destroys everything (tests, end of process).
  void Clear();

  /// Holds destruction back while a caller walks objects (the physics world delivering its
  /// reports). Nestable; destruction runs when the outermost scope ends.
  class DeferDestroyScope {
   public:
    explicit DeferDestroyScope(Scene& scene) : _scene(scene) { ++_scene._deferDepth; }
    ~DeferDestroyScope() {
      if (--_scene._deferDepth == 0 && !_scene._pendingDestroy.empty()) _scene.FlushDestroyed();
    }
    DeferDestroyScope(const DeferDestroyScope&) = delete;
    DeferDestroyScope& operator=(const DeferDestroyScope&) = delete;

   private:
    Scene& _scene;
  };

  size_t objectCount() const { return _objects.size(); }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

 private:
  struct Slot {
    GameObject* object = nullptr;
    uint32_t generation = 0;
  };

  void FlushDestroyed();
  void ReleaseId(GameObject* object);
  static void StartIfNeeded(Component* component);

  void RebuildHookLists();
  bool HookListsStale() const;

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Component*> _updateList;
  std::vector<Component*> _fixedList;
  uint64_t _hookListVersion = ~uint64_t{0};
  uint64_t _hookListHierarchyVersion = ~uint64_t{0};
  /// Counts walks, so a component is called at most once per walk however many passes run.
  uint64_t _walkSerial = 0;
  static constexpr int kMaxWalkPasses = 8;
  std::vector<GameObject*> _pendingDestroy;
  std::vector<GameObject*> _scratch;
  std::vector<Slot> _slots{1};  // slot 0 stays empty so no live id has index 0 and generation 0
  std::vector<uint32_t> _freeSlots;
  int _deferDepth = 0;
};

}  // namespace hd
