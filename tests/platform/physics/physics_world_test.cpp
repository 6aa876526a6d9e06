// SPDX-License-Identifier: MIT
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/frame_driver.h"
#include "platform/math3d.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/simulation_switch.h"

namespace hd {
namespace {

/// Records every physics report its object receives, in order.
struct Recorder : Component {
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  void OnTriggerEnter(const Collider& other) override {
    events.push_back("trigger " + other.gameObject()->name());
  }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("collision " + std::string(c.name()) + "/" + std::string(c.layer()));
    collisions.push_back(c);
  }
};

struct FixedCounter : Component {
  int fixedUpdates = 0;
  void FixedUpdate() override { ++fixedUpdates; }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Instance().Clear();
    PhysicsWorld::ResetInstance();
    SimulationSwitch::physicsEnabled = true;
  }
  void TearDown() override {
    Scene::Instance().Clear();
    PhysicsWorld::ResetInstance();
  }

  static PhysicsWorld& World() { return PhysicsWorld::Instance(); }

  static GameObject* Ball(std::string_view name, Vec3 position, float radius,
                          bool continuous = true) {
    GameObject* o = Scene::Instance().CreateObject(name);
    o->SetLocalPosition(position);
    o->AddComponent<SphereCollider>(radius);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetContinuous(continuous);
    return o;
  }

  static GameObject* Box(std::string_view name, Vec3 position, Vec3 size,
                         std::string_view layer = "Default", bool trigger = false) {
    GameObject* o = Scene::Instance().CreateObject(name);
    o->SetLocalPosition(position);
    o->SetLayer(std::string(layer));
    auto* box = o->AddComponent<BoxCollider>(size);
    box->SetTrigger(trigger);
    return o;
  }

  // What the frame driver does per fixed step.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      Scene::Instance().FixedUpdateAll();
      World().Step();
    }
  }
};

TEST_F(PhysicsTest, FallingBallLandsOnTheFloorAndReportsItsNameAndLayerOnce) {
  Box("Floor", {0, -5, 0}, {400, 10, 400}, "Wood");
  GameObject* ball = Ball("0", {0, 100, 0}, 10);
  auto* recorder = ball->AddComponent<Recorder>();
  auto* floorRecorder = Scene::Instance().Find("Floor")->AddComponent<Recorder>();

  Steps(150);  // 3 s: falls ~0.75 s, then rests

  EXPECT_NEAR(ball->worldPosition().y, 10.0f, 0.5f);
  EXPECT_EQ(recorder->events, std::vector<std::string>{"collision Floor/Wood"});
  EXPECT_EQ(floorRecorder->events, std::vector<std::string>{"collision 0/Default"});
  const Collision& hit = recorder->collisions.at(0);
  EXPECT_EQ(hit.otherId, Scene::Instance().Find("Floor")->id());
  EXPECT_GT(hit.normal.y, 0.9f) << "normal points from the floor toward the ball";
  EXPECT_LT(hit.relativeVelocity.y, -100.0f) << "the ball came down fast";
}

TEST_F(PhysicsTest, BallThroughTriggerReportsExactlyOneEnterOnBothSidesAndIsNotSlowed) {
  GameObject* sensor = Box("Hit_1", {0, 0, 0}, {60, 20, 60}, "Default", true);
  GameObject* ball = Ball("ball", {0, 80, 0}, 10);
  auto* ballRecorder = ball->AddComponent<Recorder>();
  auto* sensorRecorder = sensor->AddComponent<Recorder>();

  Steps(75);  // 1.5 s: passes the sensor and keeps falling

  EXPECT_EQ(ballRecorder->events, std::vector<std::string>{"trigger Hit_1"});
  EXPECT_EQ(sensorRecorder->events, std::vector<std::string>{"trigger ball"});
  // Free fall from rest for 1.5 s under −350: y = 80 − 0.5 × 350 × 1.5² ≈ −313.75
  // (semi-implicit integration lands a little lower).
  EXPECT_NEAR(ball->worldPosition().y, -313.75f, 6.0f);
}

TEST_F(PhysicsTest, TriggerNeedsShapeContactNotJustOverlappingBounds) {
  // A round sensor and a ball falling past its corner: their boxes overlap, the shapes never do.
  GameObject* sensor = Scene::Instance().CreateObject("Hole_3");
  sensor->AddComponent<SphereCollider>(20.0f)->SetTrigger(true);
  GameObject* ball = Ball("ball", {19, 60, 19}, 4);  // 26.9 from the centre > 20 + 4
  auto* recorder = ball->AddComponent<Recorder>();

  Steps(50);

  ASSERT_LT(ball->worldPosition().y, -40.0f) << "the ball went past the sensor";
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(PhysicsTest, FastSmallBallDoesNotTunnelThroughAThinWallWithContinuousCollision) {
  struct Case {
    bool continuous;
    bool expectStopped;
  };
  // Without continuous collision the same shot passes through: that shows the test is sharp.
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SetUp();
    World().SetGravity({0, 0, 0});
    Box("Wall", {0, 0, 0}, {2, 200, 200});
    GameObject* ball = Ball("small", {-30, 0, 0}, 4, c.continuous);
    ball->GetComponent<Rigidbody>()->SetVelocity({3000, 0, 0});  // 60 units per step

    Steps(10);

    bool stopped = ball->worldPosition().x < 0;
    EXPECT_EQ(stopped, c.expectStopped)
        << "continuous " << c.continuous << " x " << ball->worldPosition().x;
  }
}

TEST_F(PhysicsTest, FastBounceOffAWallIsReportedOnce) {
  // At 60 units a step the impact is found by continuous collision (a predictive contact) and
  // the ball may bounce away before an ordinary contact ever forms: it must still count.
  World().SetGravity({0, 0, 0});
  GameObject* wall = Box("Wall", {0, 0, 0}, {2, 200, 200}, "Wood");
  wall->GetComponent<BoxCollider>()->SetMaterial({0.5f, 1.0f, 0.0f});
  GameObject* ball = Ball("small", {-30, 0, 0}, 4);
  ball->GetComponent<SphereCollider>()->SetMaterial({0.5f, 1.0f, 0.0f});
  auto* recorder = ball->AddComponent<Recorder>();
  ball->GetComponent<Rigidbody>()->SetVelocity({3000, 0, 0});

  Steps(20);

  EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().x, 0.0f) << "it bounced back";
  EXPECT_EQ(recorder->events, std::vector<std::string>{"collision Wall/Wood"});
}

TEST_F(PhysicsTest, BallsFlyingInFormationNeverReportATouch) {
  // The rear ball's sweep finds the front ball's current place, so Bullet makes a predictive
  // contact each step; the front one moves away as fast, so they never touch. (Bullet's
  // continuous collision also holds the rear ball back at that place, so the gap grows.)
  World().SetGravity({0, 0, 0});
  GameObject* rear = Ball("rear", {-20, 0, 0}, 4);
  GameObject* front = Ball("front", {0, 0, 0}, 4);
  auto* recorder = rear->AddComponent<Recorder>();
  rear->GetComponent<Rigidbody>()->SetVelocity({3000, 0, 0});
  front->GetComponent<Rigidbody>()->SetVelocity({3000, 0, 0});

  for (int i = 0; i < 10; ++i) {
    Steps(1);
    ASSERT_GT(front->worldPosition().x - rear->worldPosition().x, 8.0f) << "they touched";
  }
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(PhysicsTest, FrameDriverStepsTheWorldOnlyWhileThePhysicsSwitchIsOn) {
  GameObject* ball = Ball("ball", {0, 100, 0}, 10);
  auto* counter = ball->AddComponent<FixedCounter>();
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({50, 0, 0});
  FrameDriver driver;
  for (int frame = 0; frame < 60; ++frame)
    driver.Step(1.0f / 60.0f);
  EXPECT_EQ(World().stepCount(), 50) << "one second of 60 fps frames is 50 steps";
  EXPECT_EQ(counter->fixedUpdates, 50);
  EXPECT_NEAR(ball->worldPosition().x, 50.0f, 1.0f);

  Vec3 before = ball->worldPosition();
  PhysicsWorld::SetSimulationEnabled(false);  // what the root's running switch does
  for (int frame = 0; frame < 60; ++frame)
    driver.Step(1.0f / 60.0f);
  EXPECT_EQ(ball->worldPosition(), before);
  EXPECT_EQ(rb->velocity(), (Vec3{50, 0, 0}));
  World().Step();  // also a direct call does nothing while off
  EXPECT_EQ(ball->worldPosition(), before);

  PhysicsWorld::SetSimulationEnabled(true);
  driver.Step(0.02f);
  EXPECT_GT(ball->worldPosition().x, before.x);
}

TEST_F(PhysicsTest, BodyWithCollidersOffKeepsSpinningWithoutGravityAndTouchesNothing) {
  // The waiting ball: gravity off, colliders off, spinning in place inside a sensor.
  GameObject* sensor = Box("Hit_0", {0, 0, 0}, {100, 100, 100}, "Default", true);
  auto* sensorRecorder = sensor->AddComponent<Recorder>();
  GameObject* ball = Ball("waiting", {0, 0, 0}, 10);
  auto* rb = ball->GetComponent<Rigidbody>();
  ball->GetComponent<SphereCollider>()->enabled = false;
  rb->SetUseGravity(false);
  rb->SetCanSleep(false);
  rb->SetDrag(0, 0);  // the engine's default angular drag of 0.05 would slow it by 18 %
  rb->SetAngularVelocity({0, 1, 0});

  Steps(200);  // 4 s, longer than the two seconds that would put a body to sleep

  EXPECT_EQ(ball->worldPosition(), (Vec3{0, 0, 0}));
  EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-4f);
  EXPECT_GT(std::abs(ball->worldRotation().y), 0.5f) << "it turned";
  EXPECT_TRUE(sensorRecorder->events.empty());

  // Thrown: colliders and gravity on. Inside the sensor it now counts as an arrival.
  ball->GetComponent<SphereCollider>()->enabled = true;
  rb->SetUseGravity(true);
  Steps(1);
  EXPECT_EQ(sensorRecorder->events, std::vector<std::string>{"trigger waiting"});
  EXPECT_LT(rb->velocity().y, 0.0f);
}

TEST_F(PhysicsTest, RespawnedObjectInsideTheSameSensorArrivesAgain) {
  // A pooled ball despawned and spawned again between two steps, still overlapping the hole.
  GameObject* hole = Box("Hole_2", {0, 0, 0}, {40, 20, 40}, "Default", true);
  auto* holeRecorder = hole->AddComponent<Recorder>();
  GameObject* ball = Ball("small", {0, 0, 0}, 4);
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(3);
  ASSERT_EQ(holeRecorder->events.size(), 1u);

  ball->SetActive(false);
  ball->SetActive(true);
  Steps(3);
  EXPECT_EQ(holeRecorder->events.size(), 2u);

  // Off for a few steps, then back: also a new arrival, and nothing while off.
  ball->SetActive(false);
  Steps(3);
  EXPECT_EQ(holeRecorder->events.size(), 2u);
  ball->SetActive(true);
  Steps(1);
  EXPECT_EQ(holeRecorder->events.size(), 3u);
}

TEST_F(PhysicsTest, MovingStaticColliderBecomesKinematicAndPushesAndSweepsBalls) {
  World().SetGravity({0, 0, 0});
  // A basket-like parent moved by code, with a solid child and a sensor child.
  GameObject* basket = Scene::Instance().CreateObject("Basket");
  GameObject* paddle = Scene::Instance().CreateObject("Frame", basket);
  paddle->AddComponent<BoxCollider>(Vec3{10, 100, 100});
  GameObject* sensor = Scene::Instance().CreateObject("Hit_2", basket);
  sensor->SetLocalPosition({0, 200, 0});
  sensor->AddComponent<BoxCollider>(Vec3{10, 50, 50})->SetTrigger(true);

  GameObject* pushed = Ball("pushed", {30, 0, 0}, 10);
  GameObject* swept = Ball("swept", {60, 200, 0}, 10);
  auto* sweptRecorder = swept->AddComponent<Recorder>();

  for (int i = 0; i < 50; ++i) {
    basket->SetLocalPosition(basket->transform().position +
                             Vec3{100.0f * PhysicsWorld::kFixedStep, 0, 0});  // 100 units/s
    Steps(1);
  }
  EXPECT_GT(pushed->worldPosition().x, 90.0f) << "pushed ahead of the paddle";
  EXPECT_GT(pushed->GetComponent<Rigidbody>()->velocity().x, 50.0f);
  EXPECT_EQ(sweptRecorder->events, std::vector<std::string>{"trigger Hit_2"});
}

// Untouched statics are skipped cheaply once the scene is steady; every way code can change
// one must still reach the simulation. A sensor 100 to the right of its parent starts away
// from a floating ball at the origin; after 30 quiet steps each case brings it onto the ball.
struct SteadyChange {
  const char* name;
  Vec3 parentStart;
  void (*apply)(GameObject* sensor, BoxCollider* box, GameObject* parent, GameObject* grand);
};

TEST_F(PhysicsTest, ChangesToAStaticInASteadySceneReachTheSimulation) {
  const SteadyChange cases[] = {
      {"own position",
       {-200, 0, 0},
       [](GameObject* s, BoxCollider*, GameObject*, GameObject*) {
         s->SetLocalPosition({200, 0, 0});
       }},
      {"parent position",
       {-200, 0, 0},
       [](GameObject*, BoxCollider*, GameObject* p, GameObject*) {
         p->SetLocalPosition({-100, 0, 0});
       }},
      {"grandparent position",
       {-200, 0, 0},
       [](GameObject*, BoxCollider*, GameObject*, GameObject* g) {
         g->SetLocalPosition({100, 0, 0});
       }},
      {"parent rotation",
       {100, 0, 0},
       [](GameObject*, BoxCollider*, GameObject* p, GameObject*) {
         p->SetLocalRotation(AngleAxis(180, {0, 1, 0}));  // the sensor's +100 turns to −100
       }},
      {"parent scale",
       {-200, 0, 0},
       [](GameObject*, BoxCollider*, GameObject* p, GameObject*) {
         p->SetLocalScale({2, 2, 2});
       }},
      {"re-parented",
       {-200, 0, 0},
       [](GameObject* s, BoxCollider*, GameObject*, GameObject*) {
         GameObject* holder = Scene::Instance().CreateObject("Holder");
         holder->SetLocalPosition({-100, 0, 0});
         s->SetParent(holder, false);  // keeps its local +100
       }},
      {"grown",
       {-200, 0, 0},
       [](GameObject*, BoxCollider* b, GameObject*, GameObject*) {
         b->SetSize({220, 20, 20});
       }},
  };
  for (const SteadyChange& c : cases) {
    SetUp();
    World().SetGravity({0, 0, 0});
    GameObject* grand = Scene::Instance().CreateObject("Grand");
    GameObject* parent = Scene::Instance().CreateObject("Parent", grand);
    parent->SetLocalPosition(c.parentStart);
    GameObject* sensor = Scene::Instance().CreateObject("Sensor", parent);
    sensor->SetLocalPosition({100, 0, 0});
    auto* box = sensor->AddComponent<BoxCollider>(Vec3{20, 20, 20});
    box->SetTrigger(true);
    GameObject* ball = Ball("ball", {0, 0, 0}, 5);
    ball->GetComponent<Rigidbody>()->SetCanSleep(false);
    auto* recorder = ball->AddComponent<Recorder>();
    Steps(30);
    ASSERT_TRUE(recorder->events.empty()) << c.name << ": the sensor starts away from the ball";
    c.apply(sensor, box, parent, grand);
    Steps(3);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"trigger Sensor"}) << c.name;
    TearDown();
  }
}

// The write-back of a falling body moves its children after the step has looked at poses;
// they must still be brought along at the next step.
TEST_F(PhysicsTest, ASensorCarriedByAFallingBallFollowsIt) {
  GameObject* carrier = Ball("carrier", {0, 100, 0}, 5, false);
  GameObject* sensor = Scene::Instance().CreateObject("Sensor", carrier);
  sensor->SetLocalPosition({30, 0, 0});
  sensor->AddComponent<BoxCollider>(Vec3{10, 10, 10})->SetTrigger(true);
  GameObject* waiting = Ball("waiting", {30, 0, 0}, 5, false);
  waiting->GetComponent<Rigidbody>()->SetUseGravity(false);
  waiting->GetComponent<Rigidbody>()->SetCanSleep(false);
  auto* recorder = waiting->AddComponent<Recorder>();
  Steps(60);
  EXPECT_LT(carrier->worldPosition().y, 0.0f) << "fell past the waiting ball";
  EXPECT_EQ(recorder->events, std::vector<std::string>{"trigger Sensor"});
}

TEST_F(PhysicsTest, SwitchingAStaticColliderOffAndOnInASteadySceneIsAFreshArrival) {
  World().SetGravity({0, 0, 0});
  GameObject* sensor = Box("Sensor", {0, 0, 0}, {40, 40, 40}, "Default", true);
  GameObject* ball = Ball("ball", {0, 0, 0}, 5);
  ball->GetComponent<Rigidbody>()->SetCanSleep(false);
  auto* recorder = ball->AddComponent<Recorder>();
  Steps(30);
  ASSERT_EQ(recorder->events.size(), 1u);
  sensor->GetComponent<BoxCollider>()->enabled = false;
  Steps(2);
  sensor->GetComponent<BoxCollider>()->enabled = true;
  Steps(2);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"trigger Sensor", "trigger Sensor"}));
}

TEST_F(PhysicsTest, ARigidbodyAddedToASteadyStaticMakesItFall) {
  GameObject* crate = Box("Crate", {0, 100, 0}, {10, 10, 10});
  Steps(30);
  crate->AddComponent<Rigidbody>();
  Steps(25);
  EXPECT_LT(crate->worldPosition().y, 90.0f);
}

TEST_F(PhysicsTest, RemovingAnObstacleWakesTheBallsSleepingOnIt) {
  GameObject* shelf = Box("Block", {0, -5, 0}, {100, 10, 100});
  GameObject* ball = Ball("small", {0, 4, 0}, 4);
  Steps(200);
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping()) << "resting balls go to sleep";

  shelf->SetActive(false);
  Steps(25);
  EXPECT_LT(ball->worldPosition().y, -20.0f);
}

TEST_F(PhysicsTest, DestroyRequestedFromAReportWaitsUntilAllReportsAreDelivered) {
  struct DeathCube : Component {
    void OnCollisionEnter(const Collision& c) override { Scene::Instance().Destroy(c.gameObject); }
  };
  GameObject* cube = Box("DeathCube", {0, -5, 0}, {400, 10, 400});
  cube->AddComponent<DeathCube>();
  GameObject* ball = Ball("lost", {0, 30, 0}, 10);
  ObjectId id = ball->id();
  auto* recorder = ball->AddComponent<Recorder>();
  (void)recorder;

  Steps(60);

  EXPECT_EQ(Scene::Instance().Resolve(id), nullptr);
  EXPECT_EQ(World().objectsInWorld(), 1);
  Steps(5);  // and the world carries on without it
}

TEST_F(PhysicsTest, SameSceneTwiceGivesTheSameRun) {
  auto run = [&] {
    SetUp();
    Box("Floor", {0, -5, 0}, {400, 10, 400}, "Wood");
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 5; ++col) {
        GameObject* peg = Scene::Instance().CreateObject("Peg");
        peg->SetLocalPosition({-80.0f + 40.0f * col + 20.0f * (row % 2), 60.0f + 40.0f * row, 0});
        peg->AddComponent<CylinderCollider>(4.0f, 20.0f, 2);
      }
    }
    std::vector<GameObject*> balls;
    for (int i = 0; i < 20; ++i) {
      balls.push_back(Ball("small", {-50.0f + 5.3f * i, 200.0f + 9.0f * i, 0}, 4));
      balls.back()->GetComponent<SphereCollider>()->SetMaterial({0.3f, 0.5f, 0.0f});
    }
    Steps(150);
    std::vector<Vec3> out;
    for (GameObject* b : balls)
      out.push_back(b->worldPosition());
    return out;
  };
  std::vector<Vec3> first = run();
  std::vector<Vec3> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(PhysicsTest, RigidbodySettingsBeforeTheFirstStepAreKept) {
  GameObject* o = Scene::Instance().CreateObject("thrown");
  // Rigidbody first, collider second: the body adopts the shape when it arrives.
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({100, 0, 0});
  o->AddComponent<SphereCollider>(10.0f);
  EXPECT_EQ(rb->velocity(), (Vec3{100, 0, 0}));

  Steps(50);
  EXPECT_NEAR(o->worldPosition().x, 100.0f, 0.01f);
  EXPECT_NEAR(o->worldPosition().y, 0.0f, 0.01f);

  rb->AddForce({0, 50, 0}, ForceMode::VelocityChange);
  Steps(50);
  EXPECT_NEAR(o->worldPosition().y, 50.0f, 0.5f);
}

}  // namespace
}  // namespace hd
