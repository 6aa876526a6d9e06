// SPDX-License-Identifier: MIT
#include "platform/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine_time.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/resources.h"
#include "platform/scene_files/scene_loader.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

// Loads the real main scene and checks the CPU-side draw data that Collect produces, with no GL
// context involved. The fixture's SetUp brings up the scene and its camera; a test then changes
// the scene if it needs to, calls Collect, and reads the renderer's items, particles and stats.
// Nothing in those lists follows a scene change until Collect runs again, so tests that add
// objects or advance time repeat the call. ColumnLength reads the scale back out of a model
// matrix: the length of column i is how far mesh axis i is stretched.
float ColumnLength(const Mat4& m, int col) {
  return std::sqrt(m.at(0, col) * m.at(0, col) + m.at(1, col) * m.at(1, col) +
                   m.at(2, col) * m.at(2, col));
}

/// The main scene, no GL: Collect is plain CPU work and can be checked anywhere.
class SceneRendererTest : public ::testing::Test {
 protected:
  // The scene and the physics world are process-wide singletons, so whatever an earlier test left
  // behind is dropped before loading. A failed ASSERT here makes gtest skip the test body, which
  // is why the tests use camera without checking it.
  void SetUp() override {
    Scene::Instance().Clear();
    PhysicsWorld::ResetInstance();
    ASSERT_TRUE(SceneLoader::LoadScene("main").ok);
    camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // A fixed size keeps results that depend on pixel coverage, such as the choice of the coarse
    // sphere, the same on every machine.
    camera->SetScreenSize(540, 960);
  }
  void TearDown() override { Scene::Instance().Clear(); }

  // Matches by object identity, not by name. A null result does not tell a path that is absent
  // from the scene apart from an object that exists but was not drawn. The pointer refers to an
  // element of the renderer's own list, so look items up after the Collect they belong to.
  const SceneRenderer::DrawItem* ItemOf(std::string_view path) const {
    const GameObject* o = Scene::Instance().FindPath(path);
    for (const auto& item : renderer.items())
      if (item.object == o) return &item;
    return nullptr;
  }

  SceneRenderer renderer;
  // Not owned: the component belongs to an object in the scene and goes away when the scene is
  // cleared.
  Camera* camera = nullptr;
};

TEST_F(SceneRendererTest, EveryVisibleObjectBecomesAnItemWithItsMeshAndMaterial) {
  renderer.Collect(Scene::Instance(), camera);
  struct Case {
    const char* path;
    int32_t mesh;  // -1: a ring (ids from kFirstRing)
    SceneRenderer::Pattern pattern;
    bool transparent;
  };
  const Case cases[] = {
      {"Floor", SceneRenderer::kBox, SceneRenderer::Pattern::Planks, false},
      {"Basket/Circle/Frame", -1, SceneRenderer::Pattern::None, false},
      {"Basket/Circle/Backboard", SceneRenderer::kBox, SceneRenderer::Pattern::Target, true},
      {"Basket/Net", SceneRenderer::kNet, SceneRenderer::Pattern::None, true},
      {"Blocks/Peg_2_3", SceneRenderer::kCylinder, SceneRenderer::Pattern::None, false},
      {"Holes/Hole_4", SceneRenderer::kBox, SceneRenderer::Pattern::Hole, false},
      {"Bandit", SceneRenderer::kQuad, SceneRenderer::Pattern::Reels, false},
      {"Board/Glass", SceneRenderer::kBox, SceneRenderer::Pattern::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto* item = ItemOf(c.path);
    ASSERT_NE(item, nullptr);
    // Ring meshes get their ids at run time, so the table can only require an id in the ring
    // range, while the built-in meshes have fixed ids to compare with.
    if (c.mesh < 0) {
      EXPECT_GE(item->mesh, SceneRenderer::kFirstRing);
    } else {
      EXPECT_EQ(item->mesh, c.mesh);
    }
    EXPECT_EQ(item->pattern, c.pattern);
    EXPECT_EQ(item->transparent, c.transparent);
    // The expected colour is read from the object's own material, so a recoloured scene file does
    // not break the test. The comparison is exact: Collect has to hand the colour on unchanged.
    const auto* mr = Scene::Instance().FindPath(c.path)->GetComponent<MeshRenderer>();
    EXPECT_EQ(item->color, mr->material.color);
  }
  // Switched-off objects (the hole lights at start) and objects without a renderer are not.
  EXPECT_EQ(ItemOf("LightHole/Light_0"), nullptr);
  EXPECT_EQ(ItemOf("StartBall"), nullptr);
  EXPECT_EQ(renderer.stats().meshes, static_cast<int>(renderer.items().size()));
}

TEST_F(SceneRendererTest, SizesScaleAndCylindersFollowTheirOddAxis) {
  renderer.Collect(Scene::Instance(), camera);
  // Pegs [8, 8, 20] lie along z: the mesh's y (its length) becomes 20 along world z.
  const auto* peg = ItemOf("Blocks/Peg_0_0");
  ASSERT_NE(peg, nullptr);
  // The meshes are one unit across, so a column's length is the object's full size on that axis.
  // Length 20 for column 1, together with 20 in its z row, means the whole cylinder axis points
  // along world z. The absolute value accepts a turn in either direction.
  EXPECT_NEAR(ColumnLength(peg->model, 1), 20, 1e-3);
  EXPECT_NEAR(std::fabs(peg->model.at(2, 1)), 20, 1e-3);
  EXPECT_NEAR(ColumnLength(peg->model, 0), 8, 1e-3);
  // The net [50, 40, 50] hangs along y.
  const auto* net = ItemOf("Basket/Net");
  ASSERT_NE(net, nullptr);
  EXPECT_NEAR(net->model.at(1, 1), 40, 1e-3);
  // The hoop's ring inherits the Circle's 0.8: 62.5 × 0.8 = 50 across, centre line radius 25.
  const auto* ring = ItemOf("Basket/Circle/Frame");
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(ColumnLength(ring->model, 0), 50, 1e-3);
  // Column 3 holds the translation, so this is the hoop's world height.
  EXPECT_NEAR(ring->model.at(1, 3), 220, 1e-3);
  // Normals: the inverse scale, so a flat box still lights evenly after stretching.
  const auto* floor = ItemOf("Floor");
  ASSERT_NE(floor, nullptr);
  // Entry 4 is the y-on-y term of a 3×3 matrix. The floor is 4 thick, so the inverse scale is
  // 0.25, and 0.25 × 4 = 1.
  EXPECT_NEAR(floor->normal[4] * 4, 1, 1e-4);
}

TEST_F(SceneRendererTest, SeeThroughItemsAreDrawnFarToNearAfterTheSolidOnes) {
  renderer.Collect(Scene::Instance(), camera);
  // With fewer than two transparent items there would be no order to speak of.
  ASSERT_GT(renderer.stats().transparent, 1);
  // The glass (z −614) is nearer than the net (−640) and the backboard (−672).
  const auto* glass = ItemOf("Board/Glass");
  const auto* backboard = ItemOf("Basket/Circle/Backboard");
  ASSERT_NE(glass, nullptr);
  ASSERT_NE(backboard, nullptr);
  // Depth is positive and grows away from the camera, so z −614 gives 614.
  EXPECT_NEAR(glass->depth, 614, 1e-2);
  EXPECT_GT(backboard->depth, glass->depth);
}

TEST_F(SceneRendererTest, NewRingThicknessesGetOneMeshEachAndBallsComeFromTemplates) {
  renderer.Collect(Scene::Instance(), camera);
  // The id is copied out because the next Collect rebuilds the item list.
  const int32_t hoopMesh = ItemOf("Basket/Circle/Frame")->mesh;
  GameObject* other = Scene::Instance().CreateObject("ThickRing");
  auto* mr = other->AddComponent<MeshRenderer>();
  mr->mesh = MeshKind::Ring;
  // Tube to width is 10 / 40 = 0.25 here, against 5 / 62.5 = 0.08 for the hoop. Scaling cannot
  // turn one shape into the other, so this ring needs a mesh of its own.
  mr->size = {40, 10, 40};
  GameObject* ball = Resources::Instantiate("Main/BasketBall");
  ASSERT_NE(ball, nullptr);
  renderer.Collect(Scene::Instance(), camera);
  const auto* thick = ItemOf("ThickRing");
  ASSERT_NE(thick, nullptr);
  EXPECT_NE(thick->mesh, hoopMesh);
  // Adding a ring mesh must not renumber the ones already handed out.
  EXPECT_EQ(ItemOf("Basket/Circle/Frame")->mesh, hoopMesh);
  renderer.Collect(Scene::Instance(), camera);
  EXPECT_EQ(ItemOf("ThickRing")->mesh, thick->mesh) << "built once, then reused";
  const MeshGeometry* g = renderer.geometry(thick->mesh);
  ASSERT_NE(g, nullptr);
  const auto* ballItem = ItemOf("BasketBall");
  ASSERT_NE(ballItem, nullptr);
  EXPECT_EQ(ballItem->mesh, SceneRenderer::kSphere);
  EXPECT_EQ(ballItem->pattern, SceneRenderer::Pattern::Seams);
}

// A drop ball on the board covers ~10 pixels: it gets the coarse sphere. A thrown ball near
// the player, or a drop ball brought close to the camera, keeps the fine one.
TEST_F(SceneRendererTest, SmallOnScreenSpheresUseTheCoarseMesh) {
  GameObject* drop = Resources::Instantiate("Main/small");
  GameObject* thrown = Resources::Instantiate("Main/BasketBall");
  GameObject* near = Resources::Instantiate("Main/small");
  ASSERT_NE(drop, nullptr);
  ASSERT_NE(thrown, nullptr);
  ASSERT_NE(near, nullptr);
  drop->SetLocalPosition({0, -100, -626});
  thrown->SetLocalPosition({0, -60, -420});
  // Same template as the drop ball, so only the distance can explain a different mesh.
  near->SetLocalPosition({0, 0, -100});
  renderer.Collect(Scene::Instance(), camera);
  // Searches by pointer because two of the balls come from the same template, and a path lookup
  // could not tell them apart.
  const auto find = [this](const GameObject* o) -> const SceneRenderer::DrawItem* {
    for (const auto& item : renderer.items())
      if (item.object == o) return &item;
    return nullptr;
  };
  ASSERT_NE(find(drop), nullptr);
  ASSERT_NE(find(thrown), nullptr);
  ASSERT_NE(find(near), nullptr);
  EXPECT_EQ(find(drop)->mesh, SceneRenderer::kSmallSphere);
  EXPECT_EQ(find(thrown)->mesh, SceneRenderer::kSphere);
  EXPECT_EQ(find(near)->mesh, SceneRenderer::kSphere);
  EXPECT_LT(renderer.geometry(SceneRenderer::kSmallSphere)->indices.size(),
            renderer.geometry(SceneRenderer::kSphere)->indices.size() / 2);
}

TEST_F(SceneRendererTest, PlayingEffectsBurstAndFade) {
  auto* fx = Scene::Instance().FindPath("ParGood")->GetComponent<ParticleEffect>();
  renderer.Collect(Scene::Instance(), camera);
  EXPECT_EQ(renderer.stats().particleEffects, 0) << "nothing plays at start";
  fx->Play();
  // The order matters: set the frame's delta, let UpdateAll age the effect, then Collect its
  // particles. The deltas add up to 0.1, 0.7 and 1.2 seconds over the test.
  EngineTime::BeginFrame(0.1f);
  Scene::Instance().UpdateAll();
  renderer.Collect(Scene::Instance(), camera);
  ASSERT_EQ(renderer.particles().size(), static_cast<size_t>(SceneRenderer::kBurstParticles));
  const Vec3 origin = Scene::Instance().FindPath("ParGood")->worldPosition();
  // Returns the mean distance from the effect's origin in the xy plane and the mean alpha. An
  // empty list would give 0 / 0, a NaN, which fails both comparisons below instead of slipping
  // through.
  auto spread = [&] {
    float sum = 0, alpha = 0;
    for (const auto& p : renderer.particles()) {
      sum += std::hypot(p.x - origin.x, p.y - origin.y);
      alpha += p.a;
    }
    const float n = static_cast<float>(renderer.particles().size());
    return std::pair{sum / n, alpha / n};
  };
  const auto early = spread();
  EngineTime::BeginFrame(0.6f);
  Scene::Instance().UpdateAll();
  renderer.Collect(Scene::Instance(), camera);
  const auto late = spread();
  EXPECT_GT(late.first, early.first) << "the burst opens out";
  EXPECT_LT(late.second, early.second) << "and fades";
  // Once the one-shot effect ends, nothing is drawn.
  EngineTime::BeginFrame(0.5f);
  Scene::Instance().UpdateAll();
  renderer.Collect(Scene::Instance(), camera);
  EXPECT_TRUE(renderer.particles().empty());
}

TEST_F(SceneRendererTest, NoCameraDrawsNothing) {
  renderer.Collect(Scene::Instance(), nullptr);
  EXPECT_TRUE(renderer.items().empty());
}

TEST_F(SceneRendererTest, SteadyFramesAllocateNothing) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "allocation counting is off (sanitizer)";
  for (int i = 0; i < 12; ++i) {
    GameObject* small = Resources::Instantiate("Main/small");
    ASSERT_NE(small, nullptr);
    small->SetLocalPosition({-120.0f + 20.0f * i, -10, -626});
  }
  Scene::Instance().FindPath("ParGood")->GetComponent<ParticleEffect>()->Play();
  for (int i = 0; i < 3; ++i)
    renderer.Collect(Scene::Instance(), camera);  // warm-up: ring mesh, list capacity
  test::AllocCounter counter;
  // UpdateAll is left out on purpose of the measured loop: only Collect is counted, and the burst
  // does not age, so it still has its full particle count after 200 frames.
  for (int i = 0; i < 200; ++i) {
    EngineTime::BeginFrame(1.0f / 60);
    renderer.Collect(Scene::Instance(), camera);
  }
  EXPECT_EQ(counter.count(), 0);
  // Guards against an empty result: zero allocations mean something only if a full scene was
  // collected.
  EXPECT_GT(renderer.stats().meshes, 70);
  EXPECT_EQ(renderer.stats().particles, SceneRenderer::kBurstParticles);
}

}  // namespace
}  // namespace hd
