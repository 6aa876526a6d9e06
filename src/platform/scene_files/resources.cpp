// SPDX-License-Identifier: MIT
#include "platform/scene_files/resources.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/scene_files/scene_loader.h"

namespace hd {
namespace {

// Turns JSON templates into scene objects, parsing a file once however many copies are made.
// LoadTemplate reads and parses on the first request for a path and then serves the cached entry,
// failures included; Instantiate passes that entry to SceneLoader, which defines the materials,
// builds the tree and runs the deferred actions. The cache is one function-local map that lasts
// until ClearCache.
struct Template {
  bool ok = false;
  nlohmann::json data;
  std::string source;
};

std::map<std::string, Template, std::less<>>& Cache() {
  static std::map<std::string, Template, std::less<>> cache;
  return cache;
}

const Template& LoadTemplate(std::string_view path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  Template t;
  t.source = "prefabs/" + std::string(path) + ".json";
  if (std::optional<std::string> text = Assets::ReadText(t.source)) {
    if (std::optional<std::string> error = SceneLoader::Parse(*text, t.data)) {
      log::Error("template " + std::string(path) + ": " + t.source + ": " + *error);
    } else if (!t.data.is_object()) {
      log::Error("template " + std::string(path) + ": " + t.source +
                 ": the top level should be an object");
    } else {
      t.ok = true;
    }
  } else {
    log::Error("template " + std::string(path) + ": " + t.source + " cannot be read");
  }
  return cache.emplace(std::string(path), std::move(t)).first->second;
}

}  // namespace

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
  const Template& t = LoadTemplate(path);
  if (!t.ok) return nullptr;
  // Each copy gets a fresh context, so problems inside a readable template are logged again for
  // every instantiation.
  LoadContext ctx{t.source};
  // Materials go first because the MeshRenderer factory looks its material up by name during
  // BuildObject.
  if (auto it = t.data.find("materials"); it != t.data.end()) {
    SceneLoader::DefineMaterials(*it, ctx);
  }
  GameObject* object = SceneLoader::BuildObject(t.data, parent, ctx);
  SceneLoader::Finish(ctx);
  return object;
}

bool Resources::HasTemplate(std::string_view path) {
  return LoadTemplate(path).ok;
}

void Resources::ClearCache() {
  Cache().clear();
}

}  // namespace hd
