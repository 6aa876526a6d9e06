// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace hd {

class GameObject;
class Collider;
struct Collision;

/// Stable handle of a scene object. Pooled objects are recycled, so code that keeps a
/// reference across frames (events, pools, tracking lists) keeps an ObjectId and resolves it
/// through Scene::Resolve, which returns nullptr once the object is gone. Generation 0 is null.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

/// A component's on/off switch. Reads and assigns like a bool; every real change ticks one
/// scene-wide count, so systems that mirror components (the physics world) can tell whether
/// any switch moved without looking at each.
class EnabledFlag {
 public:
  constexpr EnabledFlag() = default;
  operator bool() const { return _on; }
  EnabledFlag& operator=(bool on) {
    if (on != _on) {
      _on = on;
      ++s_changes;
    }
    return *this;
  }
  static uint64_t changes() { return s_changes; }

 private:
  bool _on = true;
  static inline uint64_t s_changes = 0;
};

/// Behaviour attached to a game object. The scene calls the hooks of active objects' enabled
/// components: Start once before the first Update or FixedUpdate, Update once per frame,
/// FixedUpdate once per physics step (before the simulation runs).
///
/// Physics reports arrive after each simulation step, never from inside the physics engine:
/// OnTriggerEnter when this object's collider starts touching a trigger (or, on the trigger's
/// object, when a collider enters it), OnCollisionEnter when two solid colliders start
/// touching. Like the engine the game was made for, reports also reach disabled components.
/// The references are valid for the duration of the call only; keep `other.gameObject()->id()`
/// to refer to the object later.
class Component {
 public:
  virtual ~Component() = default;
  virtual void Awake() {}
  virtual void Start() {}
  // The base hooks mark themselves unused, so the scene stops calling a component that does
  // not override them (most components only react to triggers or to presenter events).
  virtual void Update() {
    _noUpdate = true;
    ++s_hookLayoutVersion;
  }
  virtual void FixedUpdate() {
    _noFixedUpdate = true;
    ++s_hookLayoutVersion;
  }
  virtual void OnTriggerEnter(const Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  /// The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

  GameObject* gameObject() const { return _gameObject; }
  EnabledFlag enabled;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* _gameObject = nullptr;
  bool _started = false;
  bool _noUpdate = false;
  bool _noFixedUpdate = false;
  uint64_t _updateWalk = 0;
  uint64_t _fixedWalk = 0;
  /// Changes whenever the set of components the scene must call may have changed.
  static inline uint64_t s_hookLayoutVersion = 0;
};

/// A named object of the scene with a transform, a layer, an active flag and components.
/// `transform()` is relative to the parent (world space for a root object); the world-space
/// accessors below walk the parents and keep what they found until the pose changes. Every
/// change goes through a setter, so consumers that mirror world poses (the physics world) can
/// tell from `poseStamp()` whether to look again. Objects made through Scene::CreateObject get
/// an id; objects constructed directly (tests, tools) have a null id.
class GameObject {
 public:
  explicit GameObject(std::string name) : _name(std::move(name)) {}
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& layer() const { return _layer; }
  void SetLayer(std::string layer) { _layer = std::move(layer); }
  bool activeSelf() const { return _active; }
  /// Active and every parent active: only such objects update and simulate.
  bool activeInHierarchy() const;
  /// Changes whenever an active flag or a parent link changes anywhere in the scene.
  static uint64_t hierarchyVersion() { return s_hierarchyVersion; }
  void SetActive(bool active);
  /// Counts SetActive changes. A pooled object despawned and spawned again within one frame
  /// gets a new epoch, so the physics world treats it as a fresh arrival.
  uint32_t activationEpoch() const { return _activationEpoch; }
  bool persistent() const { return _persistent; }
  void SetPersistent(bool persistent) { _persistent = persistent; }
  ObjectId id() const { return _id; }

  /// The local transform (relative to the parent).
  const Transform& transform() const { return _transform; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  void SetLocalTransform(const Transform& transform);
  /// Changes whenever this object's world pose may have changed: its own local transform,
  /// an ancestor's, or a parent link on the way up. Never decreases; equal stamps mean the
  /// world pose is the one seen when the stamp was read.
  uint64_t poseStamp() const { return _poseStamp; }
  /// A watched object is queued in PoseChanges() once when its world pose may have changed,
  /// so a mirror of a few moving objects among many still ones need not look at every one.
  void WatchPose() { _poseWatched = true; }
  static const std::vector<GameObject*>& PoseChanges() { return s_poseChanges; }
  /// Empties the queue (the watcher has looked at everything in it).
  static void ClearPoseChanges();

  // Hierarchy.
  GameObject* parent() const { return _parent; }
  const std::vector<GameObject*>& children() const { return _children; }
  GameObject* root();
  /// Re-parents (nullptr = scene root). With worldPositionStays the world pose is kept and the
  /// local transform recomputed; otherwise the local transform is kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  /// A descendant by name or by slash-separated path ("Circle/Hit_0"), inactive ones included.
  GameObject* FindChild(std::string_view path) const;

  // World space.
  Vec3 worldPosition() const;
  void SetWorldPosition(Vec3 position);
  Quat worldRotation() const;
  void SetWorldRotation(Quat rotation);
  /// Both at once (one pose change instead of two).
  void SetWorldPose(Vec3 position, Quat rotation);
  /// Product of the local scales up the chain (rotation-induced skew ignored).
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  /// Adds a component, runs its Awake and returns it; the object owns it.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  /// The first component of type T, or nullptr.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }

  /// Appends every component of type T to `out` (which is not cleared).
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
  }

  /// The first component of type T on this object or a descendant, or nullptr.
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : _children) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);
  /// A new stamp for this object and everything below it.
  void MarkPoseChanged(bool turnedOrScaled = true);
  void StampSubtree(uint64_t stamp, bool turnedOrScaled);
  /// Whether the kept world value `bit` is still good (forgets those the stamps outdated).
  bool MemoHas(uint8_t bit) const;

  std::string _name;
  std::string _layer = "Default";
  bool _active = true;
  bool _persistent = false;
  uint32_t _activationEpoch = 0;
  /// Changes whenever an active flag or a parent link changes anywhere.
  static inline uint64_t s_hierarchyVersion = 0;
  mutable uint64_t _activeCacheVersion = ~uint64_t{0};
  mutable bool _activeCache = false;
  ObjectId _id;
  Transform _transform;
  uint64_t _poseStamp = 0;
  uint64_t _turnStamp = 0;  // the last stamp that came with a rotation, scale or parent change
  static inline uint64_t s_poseClock = 0;
  bool _poseWatched = false;
  bool _poseQueued = false;
  static inline std::vector<GameObject*> s_poseChanges;
  // Kept world values: the position computed under `_memoStamp`, rotation and scale under
  // `_memoTurnStamp`, a bit of `_memoValid` each. The physics step and the game ask for the
  // same few moving objects several times a step.
  mutable uint64_t _memoStamp = ~uint64_t{0};
  mutable uint64_t _memoTurnStamp = ~uint64_t{0};
  mutable uint8_t _memoValid = 0;
  mutable Vec3 _memoPosition;
  mutable Quat _memoRotation;
  mutable Vec3 _memoScale;
  GameObject* _parent = nullptr;
  std::vector<GameObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace hd
