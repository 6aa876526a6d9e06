// SPDX-License-Identifier: MIT
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

// Bullet allocates through btAlignedAlloc (malloc underneath), which operator new counting
// does not see; count that side separately.
int64_t g_bulletAllocations = 0;
// Forwards to malloc, so its blocks must go back through the matching free below. Frees are not
// counted, as the test is about new requests.
void* CountingAlloc(size_t size) {
  ++g_bulletAllocations;
  return std::malloc(size);
}
void CountingFree(void* p) {
  std::free(p);
}

/// Sends a drop ball that fell into a hole back to the top, as the pool would.
struct Recycle : Component {
  Vec3 top;
  void OnTriggerEnter(const Collider& other) override {
    // rfind with start 0 can match just at the beginning, which makes it a prefix test; pegs and
    // walls are ignored.
    if (other.gameObject()->name().rfind("Hole_", 0) != 0) return;
    auto* rb = gameObject()->GetComponent<Rigidbody>();
    rb->SetPosition(top);
    // Without clearing the speed, a ball would start each new fall faster than the last.
    rb->SetVelocity({});
  }
};

TEST(PhysicsAllocation, SteadyStepsWithFallingBallsAndSensorsAllocateNothing) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "allocation counting is off (sanitizer)";
  btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
  Scene::Instance().Clear();
  PhysicsWorld::ResetInstance();
  PhysicsWorld& world = PhysicsWorld::Instance();
  Scene& scene = Scene::Instance();

  auto box = [&](std::string name, Vec3 pos, Vec3 size, bool trigger) {
    GameObject* o = scene.CreateObject(name);
    o->SetLocalPosition(pos);
    o->AddComponent<BoxCollider>(size)->SetTrigger(trigger);
  };
  box("Back", {0, 0, -12}, {200, 400, 4}, false);
  box("Front", {0, 0, 12}, {200, 400, 4}, false);
  box("Left", {-100, 0, 0}, {4, 400, 24}, false);
  box("Right", {100, 0, 0}, {4, 400, 24}, false);
  box("Floor", {0, -200, 0}, {200, 4, 24}, false);
  for (int i = 0; i < 7; ++i) {
    // Seven sensors 28 apart run from x = -84 to 84. Each is 26 wide, which leaves gaps of 2.
    box("Hole_" + std::to_string(i), {-84.0f + 28.0f * i, -190, 0}, {26, 12, 20}, true);
  }
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 8; ++col) {
      GameObject* peg = scene.CreateObject("Peg");
      // Odd rows shift by 12, half the column spacing, so pegs stand between those of the row
      // below and balls keep being deflected.
      peg->SetLocalPosition({-84.0f + 24.0f * col + 12.0f * (row % 2), -120.0f + 40.0f * row, 0});
      peg->AddComponent<CylinderCollider>(3.0f, 20.0f, 2);
    }
  }
  for (int i = 0; i < 60; ++i) {
    GameObject* ball = scene.CreateObject("small");
    Vec3 top{-80.0f + 2.7f * i, 150.0f + 3.0f * (i % 7), 0};
    ball->SetLocalPosition(top);
    ball->AddComponent<SphereCollider>(4.0f)->SetMaterial({0.3f, 0.4f, 0.0f});
    ball->AddComponent<Rigidbody>()->SetContinuous(true);
    ball->AddComponent<Recycle>()->top = top;
  }

  auto step = [&] {
    scene.FixedUpdateAll();
    world.Step();
  };
  for (int i = 0; i < 1500; ++i)
    step();  // warm-up: pools and arrays reach their high water

  // The Bullet counter runs from the moment it is installed, so the steady phase is judged by the
  // difference from this reading.
  int64_t bulletBefore = g_bulletAllocations;
  int64_t reports = 0;
  {
    // The inner block limits the counter to the 500 steps and the check on it.
    test::AllocCounter counter;
    for (int i = 0; i < 500; ++i) {
      step();
      reports += world.lastReportCount();
    }
    EXPECT_EQ(counter.count(), 0) << "operator new during steady steps";
  }
  EXPECT_EQ(g_bulletAllocations - bulletBefore, 0) << "Bullet allocations during steady steps";
  // Guards against an empty pass: if the balls had come to rest, no allocation would prove little.
  EXPECT_GT(reports, 100) << "the balls kept arriving in holes and hitting pegs";

  Scene::Instance().Clear();
  PhysicsWorld::ResetInstance();
  // The default functions return after scene and world are gone, so the world's blocks are
  // released by the free that belongs to their malloc.
  btAlignedAllocSetCustom(nullptr, nullptr);
}

}  // namespace
}  // namespace hd
