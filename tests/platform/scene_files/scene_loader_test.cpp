// SPDX-License-Identifier: MIT
#include "platform/scene_files/scene_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/render_state.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/object_pool.h"
#include "platform/scene_files/resources.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

// Checks how JSON turns into scene objects: files that do not parse, single members that are
// wrong, components built by registered factories, and prefabs recycled through the pool. Tests
// write their own JSON into a temporary directory that the fixture makes the asset root, and the
// shared scene, physics world, pool and resource cache are reset around each test. Faults are
// judged by the captured log, where one line must name both the place and the problem; that is why
// the helper looks for two substrings within the same line.
bool AnyContains(const std::vector<std::string>& lines, std::string_view a, std::string_view b) {
  for (const auto& line : lines) {
    if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
  }
  return false;
}

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Instance().Clear();
    PhysicsWorld::ResetInstance();
    // Two tests write different contents to prefabs/Main/small.json, one broken and one valid, so
    // templates remembered by path must not pass from one to the other.
    ObjectPool::Instance().Clear();
    Resources::ClearCache();
    // The directories must exist before Write is used: an ofstream does not create them and would
    // fail without a sound.
    std::filesystem::create_directories(dir / "prefabs/Main");
    std::filesystem::create_directories(dir / "scenes");
    ASSERT_TRUE(Assets::SetRoot(dir.path()));
  }
  void TearDown() override {
    Scene::Instance().Clear();
    ObjectPool::Instance().Clear();
    Resources::ClearCache();
    // The directory is a fixture member, so it outlives TearDown and the root stops pointing at it
    // first.
    Assets::ResetRoot();
    PhysicsWorld::ResetInstance();
  }
  // The path is relative to the asset root. The temporary stream closes at the end of the
  // statement, so the text is in the file before a loader opens it.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir / relative) << text;
  }
  testing::TempDir dir;
};

TEST_F(LoaderTest, BadJsonNamesTheFileLoadsNothingAndTheGameGoesOn) {
  // The text breaks off after a complete name, which shows that a failed parse leaves no
  // half-built Basket behind.
  Write("scenes/broken.json", R"({"objects": [{"name": "Basket",)");
  Write("prefabs/Main/small.json", R"({"name": "small" "components": []})");
  testing::LogCapture logs;

  LoadResult scene = SceneLoader::LoadScene("broken");
  EXPECT_FALSE(scene.ok);
  EXPECT_NE(scene.error.find("scenes/broken.json"), std::string::npos) << scene.error;
  EXPECT_EQ(Scene::Instance().objectCount(), 0u);

  // Both spawns fail and count as failures, but the error for the template is logged once, so a
  // game that spawns repeatedly does not flood its log.
  EXPECT_EQ(ObjectPool::Instance().Spawn("Main/small"), nullptr);
  EXPECT_EQ(ObjectPool::Instance().Spawn("Main/small"), nullptr);
  EXPECT_EQ(ObjectPool::Instance().Stats("Main/small").failed, 2);
  EXPECT_TRUE(AnyContains(logs.Errors(), "prefabs/Main/small.json", "parse error"));
  int templateErrors = 0;
  for (const auto& e : logs.Errors())
    templateErrors += e.find("Main/small") != std::string::npos;
  EXPECT_EQ(templateErrors, 1) << "a bad template is reported once, not at every spawn";

  EXPECT_FALSE(SceneLoader::LoadScene("missing").ok);
  // An empty substring is found in any line, so this checks the path alone.
  EXPECT_TRUE(AnyContains(logs.Errors(), "scenes/missing.json", ""));
  EXPECT_EQ(Resources::Instantiate("../outside"), nullptr) << "paths stay inside the assets";
}

TEST_F(LoaderTest, WrongMembersAreReportedWithTheirObjectAndReplacedByDefaults) {
  testing::LogCapture logs;
  LoadResult r = SceneLoader::LoadSceneText(R"({
    "physics": {"gravity": "down"},
    "objects": [
      {"name": "Basket", "position": [1, 2], "children": [
        {"name": "Hit_0", "components": [
          {"type": "SphereCollider", "radius": "big", "isTrigger": true},
          {"type": "Sparkles"}
        ]}
      ]},
      {"name": "Floor", "layer": "Wood", "position": [0, -5, 0],
       "components": [{"type": "BoxCollider", "size": [400, 10, 400], "friction": 0.6}]},
      42
    ]})",
                                            "scenes/test.json");
  ASSERT_TRUE(r.ok);
  // The five are the gravity that is text, the position with two numbers, the radius that is text,
  // the unknown component type and the bare 42. None of them makes the load itself fail.
  EXPECT_EQ(r.problems, 5);
  auto errors = logs.Errors();
  EXPECT_TRUE(AnyContains(errors, "scenes/test.json", "\"gravity\""));
  EXPECT_TRUE(AnyContains(errors, "(object Basket)", "\"position\""));
  EXPECT_TRUE(AnyContains(errors, "object Basket/Hit_0", "\"radius\""));
  EXPECT_TRUE(AnyContains(errors, "object Basket/Hit_0", "unknown component type \"Sparkles\""));

  EXPECT_EQ(PhysicsWorld::Instance().gravity(), PhysicsSettings{}.gravity);
  GameObject* basket = Scene::Instance().FindPath("Basket");
  ASSERT_NE(basket, nullptr);
  // A vector of the wrong length is dropped whole: the result is the zero default, not (1, 2, 0).
  EXPECT_EQ(basket->transform().position, (Vec3{}));
  auto* hit = Scene::Instance().FindPath("Basket/Hit_0")->GetComponent<SphereCollider>();
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->radius(), 0.5f);
  // One bad member does not cost the component its good ones: the radius fell back to 0.5 while
  // the trigger flag was still read.
  EXPECT_TRUE(hit->isTrigger());
  GameObject* floor = Scene::Instance().FindPath("Floor");
  EXPECT_EQ(floor->layer(), "Wood");
  EXPECT_EQ(floor->GetComponent<BoxCollider>()->size(), (Vec3{400, 10, 400}));
  EXPECT_EQ(floor->GetComponent<BoxCollider>()->material().friction, 0.6f);
  EXPECT_EQ(r.roots.size(), 2u);
}

TEST_F(LoaderTest, GameComponentsComeFromRegisteredFactoriesAndCanResolvePathsLate) {
  struct Aim : Component {
    GameObject* target = nullptr;
    float speed = 0;
  };
  // The fixture does not reset the registry, so the type name should be one that no other test
  // relies on being unknown.
  ComponentRegistry::Register(
      "TestAim", [](GameObject& o, const nlohmann::json& d, LoadContext& ctx) {
        auto* aim = o.AddComponent<Aim>();
        aim->speed = ctx.Float(d, "speed", 1);
        std::string path = ctx.String(d, "target", "");
        // BasketManager is listed before Basket, so a lookup made now would find nothing; the
        // deferred call runs once the objects exist. It captures by value because this factory's
        // locals are gone by then.
        ctx.Defer([aim, path] { aim->target = Scene::Instance().FindPath(path); });
      });
  LoadResult r = SceneLoader::LoadSceneText(R"({"objects": [
      {"name": "BasketManager", "components": [
        {"type": "TestAim", "speed": 100, "target": "Basket/Circle"}]},
      {"name": "Basket", "children": [{"name": "Circle", "active": false}]}]})",
                                            "scenes/late.json");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.problems, 0);
  auto* aim = Scene::Instance().FindPath("BasketManager")->GetComponent<Aim>();
  ASSERT_NE(aim, nullptr);
  EXPECT_EQ(aim->speed, 100.0f);
  EXPECT_EQ(aim->target, Scene::Instance().FindPath("Basket/Circle"));
  // The target is inactive, so the late lookup has to be by path, which also finds hidden objects.
  EXPECT_FALSE(aim->target->activeSelf());
}

TEST_F(LoaderTest, PoolRecyclesByPathAndKeepsItsCountsBalanced) {
  Write("prefabs/Main/small.json", R"({"name": "small", "components": [
      {"type": "SphereCollider", "radius": 4}, {"type": "Rigidbody", "continuous": true},
      {"type": "MeshRenderer", "mesh": "sphere", "material": "Main/qiu_dimon"}],
      "materials": {"Main/qiu_dimon": {"color": [0.3, 0.6, 1.0]}}})");
  ObjectPool& pool = ObjectPool::Instance();
  GameObject* a = pool.Spawn("Main/small");
  GameObject* b = pool.Spawn("Main/small");
  GameObject* c = pool.Spawn("Main/small");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetComponent<SphereCollider>()->radius(), 4.0f);
  // The file gives three colour numbers; the fourth component becomes 1.
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->material.color, (LinearColor{0.3f, 0.6f, 1.0f, 1.0f}));

  // Returned in the order b, a, so that the next spawn can tell oldest-first from newest-first.
  pool.UnSpawn("Main/small", b);
  pool.UnSpawn("Main/small", a);
  // A second return must not queue the object again, or two later spawns would hand out the same
  // one.
  pool.UnSpawn("Main/small", a);  // twice: kept once
  EXPECT_FALSE(a->activeSelf());
  PoolStats s = pool.Stats("Main/small");
  EXPECT_EQ(s.spawned, 3);
  EXPECT_EQ(s.created, 3);
  EXPECT_EQ(s.returned, 2);
  EXPECT_EQ(s.duplicateReturns, 1);
  EXPECT_EQ(s.idle, 2u);
  EXPECT_EQ(s.outstanding(), 1) << "c is still out";

  EXPECT_EQ(pool.Spawn("Main/small"), b) << "oldest idle first";
  // This was the last idle object. The pool has to notice that its entry is dead and build a
  // fourth object.
  Scene::Instance().Destroy(a);  // gone with its scene while idle: replaced, not returned
  GameObject* fresh = pool.Spawn("Main/small");
  EXPECT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeSelf());
  s = pool.Stats("Main/small");
  EXPECT_EQ(s.created, 4);
  // Five spawned minus two returned leaves three out: b, c and the new one.
  EXPECT_EQ(s.outstanding(), 3);
  (void)c;

  // Nothing is idle at this point, so five objects are built. The spawn count stays at five: the
  // first three, b again and the replacement.
  EXPECT_EQ(pool.Prewarm("Main/small", 5), 5);
  EXPECT_EQ(pool.Stats("Main/small").idle, 5u);
  EXPECT_EQ(pool.Stats("Main/small").spawned, 5) << "prewarming is not spawning";
}

}  // namespace
}  // namespace hd
