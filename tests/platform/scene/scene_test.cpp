// SPDX-License-Identifier: MIT
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/math3d.h"

namespace hd {
namespace {

// Exercises the scene graph through its own calls: transforms composed down parent chains, lookup
// by name and path, ids that outlive their objects, component hooks, unloading, activation counts
// and pose stamps. The tests share one process-wide Scene, so the fixture clears it before and
// after each test; object counts and lookups would otherwise depend on what ran before. A test
// builds a small hierarchy, changes it and reads the result back through raw pointers, which are
// usable until Destroy or Clear takes the object. The last two tests run tables of changes in
// which each step starts from the state the previous one left.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Scene::Instance().Clear(); }
  void TearDown() override { Scene::Instance().Clear(); }
  Scene& scene = Scene::Instance();
};

// Compares axis by axis with an absolute tolerance, because turning by angles and dividing by
// scales leaves small rounding errors that an exact comparison would reject.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(SceneTest, ChildTransformsFollowParentPositionRotationAndScale) {
  GameObject* basket = scene.CreateObject("Basket");
  basket->SetLocalPosition({10, 200, -640});
  basket->SetLocalRotation(AngleAxis(90, {0, 1, 0}));
  GameObject* circle = scene.CreateObject("Circle", basket);
  circle->SetLocalScale({0.8f, 0.8f, 0.8f});
  GameObject* hit = scene.CreateObject("Hit_2", circle);
  // Scale applies first, then rotation, then position: (10, -37.5, 0) times 0.8 is (8, -30, 0),
  // the turn makes it (0, -30, -8), and adding the basket's position gives (10, 170, -648).
  hit->SetLocalPosition({10, -37.5f, 0});

  // Turning 90° about y maps local +x to world −z.
  ExpectNear(hit->worldPosition(), {10, 170, -648});
  ExpectNear(hit->lossyScale(), {0.8f, 0.8f, 0.8f});
  ExpectNear(hit->InverseTransformPoint(hit->worldPosition()), {0, 0, 0});
  // The inverse undoes the steps in reverse order: subtracting the position leaves (0, -30, -8),
  // turning back gives (8, -30, 0), and dividing by 0.8 gives (10, -37.5, 0).
  ExpectNear(circle->InverseTransformPoint({10, 170, -648}), {10, -37.5f, 0});

  basket->SetLocalPosition(basket->transform().position + Vec3{5, 0, 0});  // moves its triggers
  ExpectNear(hit->worldPosition(), {15, 170, -648});

  // A null parent makes the object a root. To hold its world pose, its local values are rewritten,
  // so the 0.8 it inherited from the circle becomes its own scale.
  hit->SetParent(nullptr);  // keeps its world pose
  ExpectNear(hit->worldPosition(), {15, 170, -648});
  ExpectNear(hit->transform().scale, {0.8f, 0.8f, 0.8f});
  EXPECT_TRUE(circle->children().empty());
}

// Path lookups ignore active flags, while Find needs the object and its ancestors to be active.
TEST_F(SceneTest, FindsByNameAndPathIncludingInactiveChildren) {
  GameObject* root = scene.CreateObject("LightHole");
  GameObject* light = scene.CreateObject("Light_3", root);
  light->SetActive(false);
  GameObject* deep = scene.CreateObject("Glow", light);

  EXPECT_EQ(scene.FindPath("LightHole/Light_3"), light);
  EXPECT_EQ(scene.FindPath("LightHole/Light_3/Glow"), deep);
  // This path is relative to the object it is called on, so it leaves out the root's own name.
  EXPECT_EQ(root->FindChild("Light_3/Glow"), deep);
  EXPECT_EQ(scene.FindPath("LightHole/Light_9"), nullptr);
  root->SetActive(false);
  EXPECT_EQ(scene.FindPath("LightHole/Light_3"), light) << "hidden roots are still referenced";
  // The root must be active again here, or the two null results below would come from the hidden
  // root instead of from Light_3.
  root->SetActive(true);
  EXPECT_EQ(scene.Find("Light_3"), nullptr) << "Find sees active objects only";
  EXPECT_EQ(scene.Find("Glow"), nullptr) << "its parent is inactive";
  // Glow's own flag was never cleared; its inactive parent alone decides the answer.
  EXPECT_FALSE(deep->activeInHierarchy());
  light->SetActive(true);
  EXPECT_EQ(scene.Find("Glow"), deep);
}

TEST_F(SceneTest, DestroyTakesChildrenAndIdsNeverResolveAgain) {
  GameObject* parent = scene.CreateObject("Blocks");
  GameObject* child = scene.CreateObject("Peg", parent);
  // Ids are read while the objects live. After Destroy the pointers dangle, but an id may still be
  // resolved and then gives null.
  ObjectId parentId = parent->id(), childId = child->id();
  EXPECT_FALSE(parentId.IsNull());
  EXPECT_EQ(scene.Resolve(childId), child);

  scene.Destroy(parent);
  // No hook is running, so Destroy has taken effect by the time it returns.
  EXPECT_EQ(scene.Resolve(parentId), nullptr);
  EXPECT_EQ(scene.Resolve(childId), nullptr);
  EXPECT_EQ(scene.objectCount(), 0u);

  // The freed slot is reused with a new generation: the old id stays dead.
  GameObject* reused = scene.CreateObject("Peg");
  EXPECT_EQ(scene.Resolve(childId), nullptr);
  ObjectId reusedId = reused->id();
  EXPECT_EQ(scene.Resolve(reusedId), reused);
  scene.Clear();
  EXPECT_EQ(scene.Resolve(reusedId), nullptr);
  EXPECT_EQ(scene.Resolve(ObjectId{}), nullptr);
}

// Records its hooks in a log owned by the test. The hooks dereference the pointer unchecked, so it
// must be set before the scene first runs them.
struct Lifecycle : Component {
  std::vector<std::string>* log = nullptr;
  void Start() override { log->push_back("Start"); }
  void Update() override { log->push_back("Update"); }
  void FixedUpdate() override { log->push_back("FixedUpdate"); }
};

TEST_F(SceneTest, StartRunsOnceBeforeTheFirstHookAndDestroyInsideAHookWaits) {
  std::vector<std::string> log;
  GameObject* o = scene.CreateObject("o");
  // The log is assigned after AddComponent returns, which works because Start waits for the first
  // FixedUpdateAll or UpdateAll.
  o->AddComponent<Lifecycle>()->log = &log;
  scene.FixedUpdateAll();
  scene.UpdateAll();
  scene.UpdateAll();
  EXPECT_EQ(log, (std::vector<std::string>{"Start", "FixedUpdate", "Update", "Update"}));

  struct SelfDestroy : Component {
    int updates = 0;
    void Update() override {
      ++updates;
      // Destroy can only mark the object here: freeing it now would delete the component whose
      // Update is still running, and the next line still uses it.
      Scene::Instance().Destroy(gameObject());
      EXPECT_TRUE(Scene::Instance().IsPendingDestroy(gameObject()));
    }
  };
  GameObject* doomed = scene.CreateObject("doomed");
  doomed->AddComponent<SelfDestroy>();
  // Taken before UpdateAll, since the object is gone once that call returns.
  ObjectId id = doomed->id();
  scene.UpdateAll();
  EXPECT_EQ(scene.Resolve(id), nullptr);
}

TEST_F(SceneTest, UnloadKeepsPersistentRootsWithTheirChildren) {
  GameObject* keep = scene.CreateObject("[GPlayer]");
  Scene::DontDestroyOnLoad(keep);
  // Created after its parent was marked persistent, so the mark has to cover whatever hangs under
  // the root at unload time.
  GameObject* keepChild = scene.CreateObject("Audio", keep);
  scene.CreateObject("Basket");
  scene.UnloadScene();
  EXPECT_EQ(scene.objectCount(), 2u);
  EXPECT_EQ(scene.Resolve(keepChild->id()), keepChild);
  EXPECT_EQ(scene.FindPath("Basket"), nullptr);
}

TEST_F(SceneTest, ActivationEpochCountsRealChangesOnly) {
  GameObject* ball = scene.CreateObject("small");
  uint32_t start = ball->activationEpoch();
  // New objects start active, so this call changes nothing and must not count.
  ball->SetActive(true);
  EXPECT_EQ(ball->activationEpoch(), start);
  ball->SetActive(false);
  ball->SetActive(true);
  // Off and on count one each. The flag reads the same as at the start, yet a comparison of epochs
  // still shows that it was switched in between.
  EXPECT_EQ(ball->activationEpoch(), start + 2);
}

// The pose stamp tells mirrors of world poses (the physics world) when to look again: it must
// move for every change that moves an object in the world, and only for those.
TEST_F(SceneTest, PoseStampMovesWithEveryWorldPoseChangeAndOnlyThen) {
  GameObject* basket = scene.CreateObject("Basket");
  GameObject* circle = scene.CreateObject("Circle", basket);
  GameObject* hit = scene.CreateObject("Hit_0", circle);
  GameObject* net = scene.CreateObject("Net", basket);
  GameObject* elsewhere = scene.CreateObject("Elsewhere");
  // Kept away from the origin so that later steps are real moves: re-parenting takes the net from
  // x = 5 to x = 50, and resetting this transform takes it to 0.
  elsewhere->SetLocalPosition({50, 0, 0});

  struct Change {
    const char* name;
    std::function<void()> apply;
    std::vector<const GameObject*> moved;
  };
  // Order matters: "same position again" is a no-op only because the first entry already put the
  // basket at x = 5.
  const std::vector<Change> changes = {
      {"basket moves",
       [&] {
         basket->SetLocalPosition({5, 0, 0});
       },
       {basket, circle, hit, net}},
      {"ring scales",
       [&] {
         // The sensor sits at the ring's origin, so its world position stays put; its inherited
         // scale changes, and that must move the stamp too.
         circle->SetLocalScale({0.9f, 0.9f, 0.9f});
       },
       {circle, hit}},
      {"ring turns",
       [&] {
         circle->SetLocalRotation(AngleAxis(10, {0, 1, 0}));
       },
       {circle, hit}},
      {"same position again",
       [&] {
         basket->SetLocalPosition({5, 0, 0});
       },
       {}},
      {"world pose of the sensor",
       [&] {
         hit->SetWorldPose({1, 2, 3}, Quat{});
       },
       {hit}},
      {"same world pose again",
       [&] { hit->SetWorldPose(hit->worldPosition(), hit->worldRotation()); },
       {}},
      {"net re-parented", [&] { net->SetParent(elsewhere, false); }, {net}},
      {"whole local transform",
       [&] { elsewhere->SetLocalTransform(Transform{}); },
       {elsewhere, net}},
  };
  const std::vector<const GameObject*> all = {basket, circle, hit, net, elsewhere};
  for (const Change& c : changes) {
    std::vector<uint64_t> before;
    for (const GameObject* o : all)
      before.push_back(o->poseStamp());
    c.apply();
    for (size_t i = 0; i < all.size(); ++i) {
      // Only a difference is checked, not its size, so a stamp may advance by more than one.
      // Objects missing from the list must keep theirs exactly.
      const bool expected = std::find(c.moved.begin(), c.moved.end(), all[i]) != c.moved.end();
      EXPECT_EQ(all[i]->poseStamp() != before[i], expected) << c.name << ": " << all[i]->name();
    }
  }
}

// World values are kept between changes; after any change they must equal what a fresh copy
// of the same chain computes (a kept value that survives a change it depends on is a fault).
TEST_F(SceneTest, KeptWorldValuesMatchAFreshChainAfterEveryChange) {
  GameObject* basket = scene.CreateObject("Basket");
  GameObject* circle = scene.CreateObject("Circle", basket);
  GameObject* hit = scene.CreateObject("Hit_0", circle);
  GameObject* other = scene.CreateObject("Other");
  circle->SetLocalScale({0.8f, 0.8f, 0.8f});
  hit->SetLocalPosition({0, 25, 3});
  hit->SetLocalRotation(AngleAxis(30, {1, 0, 0}));

  auto expectFresh = [&](const char* step) {
    // Rebuild the chain as it stands now, from local transforms only.
    std::vector<GameObject*> chain;
    // Walking up from the leaf and inserting at the front gives root-first order, so each copy's
    // parent exists before the copy is made.
    for (GameObject* o = hit; o != nullptr; o = o->parent())
      chain.insert(chain.begin(), o);
    GameObject* parent = nullptr;
    GameObject* copy = nullptr;
    for (GameObject* o : chain) {
      // A new object has no world values kept from earlier, so what it returns is computed from
      // the local transforms given here.
      copy = scene.CreateObject("copy", parent);
      copy->SetLocalTransform(o->transform());
      parent = copy;
    }
    // Exact equality is intended: both chains hold identical local values.
    EXPECT_EQ(hit->worldPosition(), copy->worldPosition()) << step;
    EXPECT_EQ(hit->worldRotation(), copy->worldRotation()) << step;
    EXPECT_EQ(hit->lossyScale(), copy->lossyScale()) << step;
    EXPECT_EQ(hit->TransformPoint({1, 2, 3}), copy->TransformPoint({1, 2, 3})) << step;
    scene.Destroy(copy->root());
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"basket moves",
       [&] {
         basket->SetLocalPosition({5, 220, -640});
       }},
      {"basket turns",
       [&] {
         basket->SetLocalRotation(AngleAxis(90, {0, 1, 0}));
       }},
      {"ring grows",
       [&] {
         circle->SetLocalScale({0.9f, 0.9f, 0.9f});
       }},
      {"ring placed and turned",
       [&] {
         circle->SetWorldPose({1, 1, 1}, AngleAxis(45, {0, 0, 1}));
       }},
      {"ring only placed",
       [&] {
         // The rotation is passed back as it was, so the position alone must be enough to drop
         // what the sensor keeps.
         circle->SetWorldPose({2, 1, 1}, circle->worldRotation());
       }},
      {"sensor moved to the other root",
       [&] {
         other->SetLocalTransform({{3, 0, 0}, AngleAxis(10, {0, 1, 0}), {2, 2, 2}});
         // With false the local values stay, so the sensor's world values now follow the new
         // root's position, turn and scale of 2.
         hit->SetParent(other, false);
       }},
      {"new root turned",
       [&] {
         other->SetLocalRotation(AngleAxis(-70, {0, 1, 0}));
       }},
  };
  expectFresh("start");
  for (const auto& [step, apply] : changes) {
    hit->worldPosition();  // keep values from before the change
    hit->worldRotation();
    hit->lossyScale();
    apply();
    expectFresh(step);
  }
}

}  // namespace
}  // namespace hd
