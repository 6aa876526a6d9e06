// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/render_state.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/object_pool.h"
#include "platform/scene_files/resources.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/simulation_switch.h"

namespace hd {
namespace {

// Runs the main scene with real physics and checks that the objects are in place, that computed
// throws go through the hoop, and that dropped balls end in holes. The fixture reloads the scene
// and empties the pool; tests then spawn balls, attach a recording component, advance time with
// Steps and read the log. Recorder keeps contacts in the order they happen: a trigger is logged by
// bare name, such as "Hit_0", and a collision as name/layer, such as "Floor/Wood", so the two
// kinds cannot be confused.
struct Recorder : Component {
  std::vector<std::string> events;
  void OnTriggerEnter(const Collider& other) override {
    events.push_back(other.gameObject()->name());
  }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back(std::string(c.name()) + "/" + std::string(c.layer()));
  }
};

class MainSceneTest : public ::testing::Test {
 protected:
  // Everything reset here is process-wide, including the physics switch, so no test depends on
  // what ran before it. Two throw tests also call this again inside their loops to start each case
  // from a fresh scene. A load that reports problems counts as a failure even when it succeeds.
  void SetUp() override {
    Scene::Instance().Clear();
    PhysicsWorld::ResetInstance();
    ObjectPool::Instance().Clear();
    Resources::ClearCache();
    Assets::ResetRoot();
    SimulationSwitch::physicsEnabled = true;
    LoadResult r = SceneLoader::LoadScene("main");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.problems, 0);
  }
  void TearDown() override {
    Scene::Instance().Clear();
    ObjectPool::Instance().Clear();
    PhysicsWorld::ResetInstance();
  }
  // Uses EXPECT because gtest's fatal ASSERT cannot be used in a function that returns a value. A
  // missing path is reported by name and null is returned.
  static GameObject* At(std::string_view path) {
    GameObject* o = Scene::Instance().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // One iteration is one fixed tick: components get their fixed update first, then the physics
  // world moves on.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      Scene::Instance().FixedUpdateAll();
      PhysicsWorld::Instance().Step();
    }
  }
};

TEST_F(MainSceneTest, HoldsEveryObjectTheGameLooksUp) {
  const char* paths[] = {"Main Camera",
                         "StartBall",
                         "Basket",
                         "Basket/Circle",
                         "Basket/Circle/Frame",
                         "Basket/Circle/Hit_0",
                         "Basket/Circle/Hit_1",
                         "Basket/Circle/Hit_2",
                         "Basket/Circle/ParBasket",
                         "Basket/Circle/ParPrefect",
                         "Basket/Net",
                         "ZLimitPlane",
                         "Floor",
                         "Blocks",
                         "Baffle",
                         "LightHole",
                         "Bandit/BanditSkin",
                         "Bandit/BanditTopClick",
                         "Bandit/BanditAudio",
                         "ParGood",
                         "PerfectEffect",
                         "ParFeverLine",
                         "BasketManager",
                         "SceneManager",
                         "DeathCubes/DeathCube_Bottom"};
  for (const char* p : paths)
    At(p);
  for (int i = 0; i < 7; ++i) {
    GameObject* hole = At("Holes/Hole_" + std::to_string(i));
    ASSERT_TRUE(hole->GetComponent<BoxCollider>()->isTrigger());
    GameObject* light = At("LightHole/Light_" + std::to_string(i));
    EXPECT_FALSE(light->activeSelf()) << "hole lights start dark";
    // Hole 0 has no left neighbour to compare with.
    if (i > 0) {
      EXPECT_GT(hole->worldPosition().x,
                At("Holes/Hole_" + std::to_string(i - 1))->worldPosition().x)
          << "hole numbers run left to right";
    }
  }
  EXPECT_EQ(At("Floor")->layer(), "Wood");
  EXPECT_FLOAT_EQ(At("Basket/Circle")->transform().scale.x, 0.8f) << "the ring's normal size";
  EXPECT_FLOAT_EQ(At("ZLimitPlane")->worldPosition().z, -600.0f);
  EXPECT_FALSE(At("LightHole")->GetComponent<Animator>()->enabled);
  EXPECT_EQ(At("DropPositions/DropPos_0")->worldPosition(), (Vec3{135.3f, 19, -626}));
  EXPECT_EQ(At("DropPositions/DropPos_9")->worldPosition(), (Vec3{-133.3f, 19, -626}));
  EXPECT_EQ(Camera::main(), At("Main Camera")->GetComponent<Camera>());
  EXPECT_EQ(PhysicsWorld::Instance().gravity(), (Vec3{0, -350, 0}));
  for (const char* t : {"Main/BasketBall", "Main/small", "Main/N_ball"}) {
    EXPECT_TRUE(Resources::HasTemplate(t)) << t;
  }
}

TEST_F(MainSceneTest, PerfectThrowsPassTheThreeHoopTriggersAndLandOnTheWood) {
  // Launch as the ball does: reach the hoop after T = 2 s under the world's gravity.
  for (float hoopX : {-100.0f, -50.0f, 0.0f, 35.0f, 100.0f}) {
    SetUp();
    // Only x changes; height and depth are kept from the loaded scene. The basket is moved before
    // the hoop's world position is read, so the throw is aimed at the new place.
    At("Basket")->SetLocalPosition(
        {hoopX, At("Basket")->transform().position.y, At("Basket")->transform().position.z});
    GameObject* ball = ObjectPool::Instance().Spawn("Main/BasketBall");
    ASSERT_NE(ball, nullptr);
    auto* recorder = ball->AddComponent<Recorder>();
    Vec3 s = At("StartBall")->worldPosition();
    Vec3 e = At("Basket/Circle")->worldPosition();
    ball->SetLocalPosition(s);
    const float T = 2.0f, g = PhysicsWorld::Instance().gravity().y;
    // Solves e = s + vT + gT²/2 for v, which gives (e − s) / T − gT/2. Gravity acts only on y:
    // with g = −350 and T = 2 the correction adds 350 to the upward speed.
    ball->GetComponent<Rigidbody>()->SetVelocity(
        {(e.x - s.x) / T, (e.y - s.y) / T - 0.5f * g * T, (e.z - s.z) / T});

    Steps(200);

    // Through the hoop in order, then (perhaps after the back wall) onto the Wood, never
    // touching the frame.
    const auto& ev = recorder->events;
    // Fatal, because the next check slices the first three events and would run past the end of a
    // shorter log.
    ASSERT_GE(ev.size(), 4u) << "hoop x " << hoopX;
    EXPECT_EQ(std::vector<std::string>(ev.begin(), ev.begin() + 3),
              (std::vector<std::string>{"Hit_0", "Hit_1", "Hit_2"}))
        << "hoop x " << hoopX;
    // Searched for instead of expected at a fixed index, since other contacts may come between the
    // hoop and the floor.
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Floor/Wood"), ev.end()) << "hoop x " << hoopX;
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "Frame/Default"), ev.end()) << "hoop x " << hoopX;
  }
}

TEST_F(MainSceneTest, OffCentreThrowsTouchTheFrameOrMissTheNet) {
  struct Case {
    float offsetX;
    bool touchesFrame;
    bool reachesNet;
  };
  // The hoop's centre line radius is 62.5 × 0.8 / 2 = 25, so an offset of 25 to either side aims
  // straight at the frame. An offset of 95 passes well outside it.
  for (Case c : {Case{25, true, false}, Case{-25, true, false}, Case{95, false, false}}) {
    SetUp();
    GameObject* ball = ObjectPool::Instance().Spawn("Main/BasketBall");
    auto* recorder = ball->AddComponent<Recorder>();
    Vec3 s = At("StartBall")->worldPosition();
    // The offset moves the aim point, not the basket.
    Vec3 e = At("Basket/Circle")->worldPosition() + Vec3{c.offsetX, 0, 0};
    ball->SetLocalPosition(s);
    const float T = 2.0f, g = PhysicsWorld::Instance().gravity().y;
    ball->GetComponent<Rigidbody>()->SetVelocity(
        {(e.x - s.x) / T, (e.y - s.y) / T - 0.5f * g * T, (e.z - s.z) / T});
    Steps(200);
    const auto& ev = recorder->events;
    // Compares in both directions: the frame must be hit in the rim cases and must stay untouched
    // in the clean miss.
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "Frame/Default") != ev.end(), c.touchesFrame)
        << "offset " << c.offsetX;
    // A rim hit may still drop in; only the clean miss is sure to stay out of the net.
    if (!c.touchesFrame) {
      EXPECT_EQ(std::find(ev.begin(), ev.end(), "Hit_2") != ev.end(), c.reachesNet)
          << "offset " << c.offsetX;
    }
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Floor/Wood"), ev.end()) << "offset " << c.offsetX;
  }
}

TEST_F(MainSceneTest, DropBallsFromEveryDropPositionEndInAHole) {
  struct HoleCounter : Component {
    // Stays −1 until a hole is entered, which the tally at the end uses to skip such balls.
    int entered = -1;
    int enters = 0;
    void OnTriggerEnter(const Collider& other) override {
      const std::string& name = other.gameObject()->name();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // For "Hole_4", dropping the five prefix characters leaves 4.
      if (name.rfind("Hole_", 0) != 0) return;
      ++enters;
      entered = std::stoi(name.substr(5));
      gameObject()->SetActive(false);  // into the hole: back to the pool, as the game does
    }
  };
  std::vector<HoleCounter*> balls;
  for (int i = 0; i < 10; ++i) {
    for (int k = 0; k < 3; ++k) {
      GameObject* ball = ObjectPool::Instance().Spawn("Main/small");
      ASSERT_NE(ball, nullptr);
      Vec3 p = At("DropPositions/DropPos_" + std::to_string(i))->worldPosition();
      // The three balls of a batch start at −1.5, 0 and +1.5 around the drop point, so they do not
      // overlap exactly and take different paths.
      ball->SetLocalPosition(p + Vec3{static_cast<float>(k - 1) * 1.5f, 0, 0});
      balls.push_back(ball->AddComponent<HoleCounter>());
    }
    Steps(10);  // a little apart, as batches fall
  }
  Steps(500);
  std::vector<int> perHole(7, 0);
  for (HoleCounter* b : balls) {
    // Exactly one entry catches two failures: 0 means the ball got stuck or left the board, and 2
    // or more means it was counted again after its first hole. The balls are only deactivated, so
    // their counters can still be read here.
    EXPECT_EQ(b->enters, 1) << "ball at " << b->gameObject()->worldPosition().x << ", "
                            << b->gameObject()->worldPosition().y;
    if (b->entered >= 0) ++perHole[b->entered];
  }
  int holesReached = 0;
  for (int n : perHole)
    holesReached += n > 0;
  // Four of the seven holes is a loose bound: it demands a spread without fixing where single
  // balls land.
  EXPECT_GE(holesReached, 4) << "balls spread over the row";
}

}  // namespace
}  // namespace hd
