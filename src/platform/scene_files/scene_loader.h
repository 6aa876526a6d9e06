// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace hd {

/// What a scene or template file produced. A file that cannot be read or parsed creates
/// nothing (ok false, error set). Problems inside a readable file (a wrong type, an unknown
/// component) are logged with the file and object path, counted, and replaced by defaults.
struct LoadResult {
  bool ok = false;
  std::string error;
  int problems = 0;
  std::vector<GameObject*> roots;
};

/// Context handed to component factories while a file is being built.
class LoadContext {
 public:
  explicit LoadContext(std::string source) : _source(std::move(source)) {}

  const std::string& source() const { return _source; }
  /// Slash path of the object being built ("Basket/Circle/Hit_0").
  const std::string& objectPath() const { return _objectPath; }
  /// Logs a problem naming the file and object and counts it; loading goes on.
  void Problem(std::string_view message);
  int problems() const { return _problems; }

  /// Runs after every object of the file exists (to resolve references by path).
  void Defer(std::function<void()> action) { _deferred.push_back(std::move(action)); }

  // Typed reads of optional members: a missing member gives the default silently, a member
  // of the wrong type gives the default and a Problem.
  float Float(const nlohmann::json& data, std::string_view key, float fallback);
  int Int(const nlohmann::json& data, std::string_view key, int fallback);
  bool Bool(const nlohmann::json& data, std::string_view key, bool fallback);
  std::string String(const nlohmann::json& data, std::string_view key, std::string fallback);
  /// [x, y, z]; a single number n means (n, n, n).
  Vec3 Vector(const nlohmann::json& data, std::string_view key, Vec3 fallback);

 private:
  friend class SceneLoader;
  std::string _source;
  std::string _objectPath;
  int _problems = 0;
  std::vector<std::function<void()>> _deferred;
};

/// Adds a component described by `data` (the component's JSON object) to `object`.
using ComponentFactory =
    std::function<void(GameObject& object, const nlohmann::json& data, LoadContext& ctx)>;

/// Component types the data files may name. The platform's own types (colliders, Rigidbody,
/// MeshRenderer, ParticleEffect, Animator, Camera) are built in; game code registers its
/// behaviours before loading the scene. Main thread only.
class ComponentRegistry {
 public:
  static void Register(std::string type, ComponentFactory factory);
  static const ComponentFactory* Find(std::string_view type);
  static bool IsRegistered(std::string_view type) { return Find(type) != nullptr; }
};

/// Builds scene objects from JSON (the format is described in docs/scene.md).
class SceneLoader {
 public:
  /// assets/scenes/<name>.json into the scene: physics settings, materials, objects.
  static LoadResult LoadScene(std::string_view name);
  static LoadResult LoadSceneText(std::string_view text, std::string_view source);

  /// One object tree (a template's root object) under `parent`.
  static GameObject* BuildObject(const nlohmann::json& data, GameObject* parent, LoadContext& ctx);
  /// Defines the entries of a "materials" block in the MaterialLibrary.
  static void DefineMaterials(const nlohmann::json& block, LoadContext& ctx);
  /// Parses JSON text; on failure returns the parser's message (with the byte offset).
  static std::optional<std::string> Parse(std::string_view text, nlohmann::json& out);
  /// Runs the context's deferred actions (after building).
  static void Finish(LoadContext& ctx);
};

}  // namespace hd
