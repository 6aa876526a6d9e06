/*
 * Turns resource paths into text and into new scene objects. Instantiate gets a parsed template
 * from a cache, which reads and parses the JSON file on first use, then hands the data to
 * SceneLoader to define materials and build the object. File reads go through ReadText, which
 * checks the path before joining it to the asset root. The root and the cache are shared static
 * state, so changing the root also empties the cache.
 */
#include "platform/scene/resources.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"
#include "platform/scene/scene_loader.h"

namespace hd {
namespace {

std::filesystem::path& Root() {
#ifdef HOOPDROP_SOURCE_ASSETS_DIR
  static std::filesystem::path root{HOOPDROP_SOURCE_ASSETS_DIR};
#else
  static std::filesystem::path root{"assets"};
#endif
  return root;
}

struct Template {
  bool ok = false;
  nlohmann::json data;
  std::string source;
};

// Map nodes do not move when others are added, so a reference from LoadTemplate stays good until
// the cache is cleared.
std::map<std::string, Template, std::less<>>& Cache() {
  static std::map<std::string, Template, std::less<>> cache;
  return cache;
}

// Failures are stored too, with `ok` false, so a bad template is read and logged once until
// ClearCache.
const Template& LoadTemplate(std::string_view path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  Template t;
  t.source = "prefabs/" + std::string(path) + ".json";
  if (std::optional<std::string> text = Resources::ReadText(t.source)) {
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

void Resources::SetAssetRoot(std::filesystem::path root) {
  Root() = std::move(root);
  // Templates cached from the old root must not answer for the new one.
  ClearCache();
}

const std::filesystem::path& Resources::assetRoot() {
  return Root();
}

// Judges the text of the path alone. ".." counts only as a whole part: "a/../b" is refused, "a..b"
// is not.
bool Resources::IsSafePath(std::string_view relative) {
  if (relative.empty()) return false;
  std::filesystem::path p{std::string(relative)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::string> Resources::ReadText(std::string_view relative) {
  if (!IsSafePath(relative)) {
    log::Error("resource path refused (outside the assets): " + std::string(relative));
    return std::nullopt;
  }
  std::ifstream in(Root() / std::string(relative), std::ios::binary);
  if (!in) {
    log::Error("resource missing: " + (Root() / std::string(relative)).string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
  const Template& t = LoadTemplate(path);
  if (!t.ok) return nullptr;
  // One context runs through all three loader calls, and Finish comes last, once the object is
  // built.
  LoadContext ctx{t.source};
  if (auto it = t.data.find("materials"); it != t.data.end()) {
    SceneLoader::DefineMaterials(*it, ctx);
  }
  GameObject* object = SceneLoader::BuildObject(t.data, parent, ctx);
  SceneLoader::Finish(ctx);
  return object;
}

// Loads and caches the template, so a failed query logs an error and a later Instantiate need not
// read the file again.
bool Resources::HasTemplate(std::string_view path) {
  return LoadTemplate(path).ok;
}

void Resources::ClearCache() {
  Cache().clear();
}

}  // namespace hd
