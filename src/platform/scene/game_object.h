#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace hd {

class GameObject;

/// Behaviour attached to a game object. The scene calls the hooks of active objects' enabled
/// components: Update once per frame, FixedUpdate once per physics step.
class Component {
 public:
  virtual ~Component() = default;
  virtual void Awake() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  /// The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

  GameObject* gameObject() const { return _gameObject; }
  bool enabled = true;

 private:
  friend class GameObject;
  GameObject* _gameObject = nullptr;
};

/// A named object of the scene with a transform, a layer, an active flag and components.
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
  void SetActive(bool active) { _active = active; }
  bool persistent() const { return _persistent; }
  void SetPersistent(bool persistent) { _persistent = persistent; }

  Transform transform;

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

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  void Attach(std::unique_ptr<Component> component);

  std::string _name;
  std::string _layer = "Default";
  bool _active = true;
  bool _persistent = false;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace hd
