// SPDX-License-Identifier: MIT
// Physics step cost: raw Bullet against our layer, on the shapes of assets/scenes/main.json.
//
// Raw*: a plain btDiscreteDynamicsWorld built from the loaded scene's colliders with the same
// settings (gravity, sleep thresholds, continuous collision, surfaces, solver iterations),
// stepped with stepSimulation(0.02, 1, 0.02); sensor arrivals are found by walking the
// contact manifolds. Layer*: the same scene through Scene + PhysicsWorld::Step (transform
// sync, pair comparison, report delivery): PhysicsWorld::Step alone, without the scene's
// FixedUpdate pass, which the frame driver runs with or without physics.
//
// Idle: the waiting ball (spinning, touching nothing) and two thrown balls relaunched every
// 3 s. Fever: 150 drop balls falling through the pegs into the seven hole sensors, each sent
// back to a drop position when it arrives, so the load stays at its peak.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/math3d.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/object_pool.h"
#include "platform/scene_files/resources.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/simulation_switch.h"
#include "raw_scene_world.h"

namespace hd {
namespace {

constexpr float kStep = 0.02f;
constexpr int kFeverBalls = 150;
const Vec3 kDropPositions[10] = {{135.3f, 19, -626}, {108.1f, 19, -626}, {83, 19, -626},
                                 {59.2f, 19, -626},  {23.6f, 19, -626},  {-17.8f, 19, -626},
                                 {-54.8f, 19, -626}, {-77.7f, 19, -626}, {-101.7f, 19, -626},
                                 {-133.3f, 19, -626}};

// Where the n-th recycled ball starts: the ten drop positions, four rows deep.
Vec3 DropSlot(int n) {
  Vec3 p = kDropPositions[n % 10];
  p.y -= 9.0f * static_cast<float>((n / 10) % 4);
  p.x += static_cast<float>((n * 7) % 5) - 2.0f;
  return p;
}

void LoadMainScene() {
  Scene::Instance().Clear();
  ObjectPool::Instance().Clear();
  PhysicsWorld::ResetInstance();
  Resources::ClearCache();
  SimulationSwitch::physicsEnabled = true;
  LoadResult r = SceneLoader::LoadScene("main");
  if (!r.ok) std::abort();
}

// ---------------------------------------------------------------------------------------------
// Raw Bullet

using bench::Bt;

// The raw baseline: the same colliders and settings in a plain Bullet world.
class RawWorld : public bench::RawSceneWorld {
 public:
  RawWorld() : RawSceneWorld(bench::RawSceneOptions{}) {}
};

Vec3 ThrowVelocity(Vec3 s, Vec3 e, float g) {
  const float T = 2.0f;
  return {(e.x - s.x) / T, (e.y - s.y) / T - 0.5f * g * T, (e.z - s.z) / T};
}

struct ThrowPlan {
  Vec3 start, hoop;
  float g;
};

ThrowPlan PlanThrows() {
  return {Scene::Instance().FindPath("StartBall")->worldPosition(),
          Scene::Instance().FindPath("Basket/Circle")->worldPosition(),
          PhysicsWorld::Instance().gravity().y};
}

void BM_RawIdle(benchmark::State& state) {
  LoadMainScene();
  ThrowPlan plan = PlanThrows();
  RawWorld raw;
  PhysicMaterial ballSurface{0.4f, 0.6f, 0};
  btRigidBody* waiting = raw.AddBall(plan.start, 10, 0.6f, ballSurface, false);
  waiting->setFlags(waiting->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  waiting->setGravity({0, 0, 0});
  waiting->setAngularVelocity({0.6f, 0.8f, 0});
  waiting->forceActivationState(DISABLE_DEACTIVATION);
  btRigidBody* thrown[2] = {raw.AddBall(plan.start, 10, 0.6f, ballSurface, true),
                            raw.AddBall(plan.start, 10, 0.6f, ballSurface, true)};
  for (btRigidBody* b : thrown)
    b->forceActivationState(DISABLE_DEACTIVATION);  // canSleep false
  int step = 0;
  auto tick = [&] {
    if (step % 150 == 0) {
      for (int i = 0; i < 2; ++i) {
        Vec3 target = plan.hoop + Vec3{i == 0 ? 0.0f : 95.0f, 0, 0};
        thrown[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(plan.start)));
        thrown[i]->setLinearVelocity(Bt(ThrowVelocity(plan.start, target, plan.g)));
        thrown[i]->activate(true);
      }
    }
    raw.Step();
    ++step;
  };
  for (int i = 0; i < 300; ++i)
    tick();
  for (auto _ : state)
    tick();
  state.counters["objects"] = raw.objects();
}
BENCHMARK(BM_RawIdle)->Unit(benchmark::kMicrosecond);

void BM_LayerIdle(benchmark::State& state) {
  LoadMainScene();
  ThrowPlan plan = PlanThrows();
  ObjectPool& pool = ObjectPool::Instance();
  GameObject* waiting = pool.Spawn("Main/BasketBall");
  waiting->SetLocalPosition(plan.start);
  waiting->GetComponent<SphereCollider>()->enabled = false;
  waiting->GetComponent<Rigidbody>()->SetUseGravity(false);
  waiting->GetComponent<Rigidbody>()->SetAngularVelocity({0.6f, 0.8f, 0});
  Rigidbody* thrown[2] = {pool.Spawn("Main/BasketBall")->GetComponent<Rigidbody>(),
                          pool.Spawn("Main/BasketBall")->GetComponent<Rigidbody>()};
  PhysicsWorld& world = PhysicsWorld::Instance();
  int step = 0;
  auto tick = [&] {
    if (step % 150 == 0) {
      for (int i = 0; i < 2; ++i) {
        Vec3 target = plan.hoop + Vec3{i == 0 ? 0.0f : 95.0f, 0, 0};
        thrown[i]->SetPosition(plan.start);
        thrown[i]->SetVelocity(ThrowVelocity(plan.start, target, plan.g));
      }
    }
    world.Step();
    ++step;
  };
  for (int i = 0; i < 300; ++i)
    tick();
  for (auto _ : state)
    tick();
  state.counters["objects"] = world.objectsInWorld();
}
BENCHMARK(BM_LayerIdle)->Unit(benchmark::kMicrosecond);

void BM_RawFever(benchmark::State& state) {
  LoadMainScene();
  RawWorld raw;
  std::vector<btRigidBody*> balls;
  int released = 0, recycled = 0, step = 0;
  std::vector<btRigidBody*> arrived;
  arrived.reserve(kFeverBalls);
  auto tick = [&] {
    // A batch of ten every 0.5 s until all are in play, as the drop queue releases them.
    if (released < kFeverBalls && step % 25 == 0) {
      for (int i = 0; i < 10 && released < kFeverBalls; ++i, ++released) {
        balls.push_back(
            raw.AddBall(DropSlot(i), 4, 0.1f, {0.3f, 0.35f, 0}, true, bench::RawBall::Drop));
      }
    }
    raw.Step();
    arrived.clear();
    raw.ForEachHoleArrival([&](btRigidBody* b) {
      if (std::find(arrived.begin(), arrived.end(), b) == arrived.end()) arrived.push_back(b);
    });
    for (btRigidBody* b : arrived) {
      btTransform t(btQuaternion::getIdentity(), Bt(DropSlot(recycled++)));
      b->setWorldTransform(t);
      b->setInterpolationWorldTransform(t);
      b->setLinearVelocity({0, 0, 0});
      b->setAngularVelocity({0, 0, 0});
      b->activate(true);
    }
    ++step;
  };
  for (int i = 0; i < 1000; ++i)
    tick();
  int64_t before = recycled;
  for (auto _ : state)
    tick();
  state.counters["arrivals_per_step"] =
      static_cast<double>(recycled - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawFever)->Unit(benchmark::kMicrosecond);

struct Recycle : Component {
  int* counter = nullptr;
  void OnTriggerEnter(const Collider& other) override {
    if (other.gameObject()->name().rfind("Hole_", 0) != 0) return;
    auto* rb = gameObject()->GetComponent<Rigidbody>();
    rb->SetPosition(DropSlot((*counter)++));
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
  }
};

void BM_LayerFever(benchmark::State& state) {
  LoadMainScene();
  ObjectPool& pool = ObjectPool::Instance();
  PhysicsWorld& world = PhysicsWorld::Instance();
  int released = 0, recycled = 0, step = 0;
  auto tick = [&] {
    if (released < kFeverBalls && step % 25 == 0) {
      for (int i = 0; i < 10 && released < kFeverBalls; ++i, ++released) {
        GameObject* ball = pool.Spawn("Main/small");
        ball->SetLocalPosition(DropSlot(i));
        ball->AddComponent<Recycle>()->counter = &recycled;
      }
    }
    world.Step();
    ++step;
  };
  for (int i = 0; i < 1000; ++i)
    tick();
  int64_t before = recycled;
  for (auto _ : state)
    tick();
  state.counters["arrivals_per_step"] =
      static_cast<double>(recycled - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayerFever)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hd
