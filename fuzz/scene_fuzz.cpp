// Scene and template files: byte 0 picks a scene file (built into the scene with its physics
// settings and materials) or a template (one object tree); the rest is the file. Whatever it
// says, loading reports problems and never crashes.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_common.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = (hd::fuzz::Quiet(), true);
  (void)init;
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    (void)hd::SceneLoader::LoadSceneText(text, "fuzz.json");
  } else {
    nlohmann::json doc;
    if (!hd::SceneLoader::Parse(text, doc)) {
      hd::LoadContext ctx("fuzz.json");
      (void)hd::SceneLoader::BuildObject(doc, nullptr, ctx);
    }
  }
  hd::Scene::Instance().Clear();
  hd::PhysicsWorld::ResetInstance();
  return 0;
}
