// The shooting scene's frame against raw Bullet stepping the same bodies.
//
// Game*: one headless frame of 1/60 s through FrameDriver: the root's update (timers,
// presenters, credits), the scene's FixedUpdate hooks (basket motion, ball homing, drop-ball
// rest checks), PhysicsWorld::Step (transform sync, pair comparison, report delivery) and the
// game's reactions (hole credits, lights, multipliers, pools), then every Update.
// Raw*: a plain btDiscreteDynamicsWorld with the same static shapes, the same bodies and the
// same settings, stepped stepSimulation(0.02, 1, 0.02) on the same 1/60 s frame accumulator,
// with the hoop's colliders moved as the basket moves and sensor arrivals found by walking
// the contact manifolds.
//
// Idle: the waiting ball spins at the start, the basket moves, nothing is thrown.
// Fever: fever on and 150 drop balls falling through the pegs; every ball that reaches a hole
// is paid (game) and a new one starts at a drop position, so the load stays at its peak.
// Compare Game/Raw of the same scene: the ratio is what our layer adds to the physics.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/s_player_component.h"
#include "game/player.h"
#include "gameplay/basket.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "gameplay/main_scene.h"
#include "gameplay/pool_maneger.h"
#include "gameplay/scene_manager_x.h"
#include "gameplay/small.h"
#include "platform/assets.h"
#include "platform/device_clock.h"
#include "platform/engine_random.h"
#include "platform/engine_time.h"
#include "platform/frame_driver.h"
#include "platform/math3d.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object_pool.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/simulation_switch.h"
#include "raw_scene_world.h"

namespace hd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kFeverBalls = 150;
// The balls' surface in the raw world (what the ball templates give our layer).
constexpr PhysicMaterial kBallSurface{0.3f, 0.35f, 0};

Vec3 DropSlot(int n) {
  Vec3 p = BasketManager::s_startPos[n % 10];
  p.y -= 9.0f * static_cast<float>((n / 10) % 4);
  p.x += static_cast<float>((n * 7) % 5) - 2.0f;
  return p;
}

/// The root and the shooting scene, fresh for each benchmark.
void LoadGame() {
  static bool rootReady = false;
  if (!rootReady) {
    DeviceClock::SetManual(1700049600);
    Player::Instance().CheckInit();
    rootReady = true;
  }
  EngineRandom::Seed(42);
  Scene& scene = Scene::Instance();
  scene.UnloadScene();
  // Another benchmark may have cleared the scene with the root's per-frame pump in it.
  if (scene.Find("[GPlayer]") == nullptr) {
    GameObject* pump = scene.CreateObject("[GPlayer]");
    Scene::DontDestroyOnLoad(pump);
    pump->AddComponent<SPlayerComponent>(&Player::Instance());
  }
  PhysicsWorld::ResetInstance();
  ObjectPool::Instance().Clear();
  Resources::ClearCache();
  Assets::ResetRoot();
  SimulationSwitch::physicsEnabled = true;
  if (!MainScene::Load().ok) std::abort();
  Player::game->ClearGiftBasketBall();
  Player::game->SetBasketBallCnt(30);
}

// ---------------------------------------------------------------------------------------------
// Raw Bullet

using bench::Bt;

// The raw baseline: the same colliders and settings in a plain Bullet world.
class RawWorld : public bench::RawSceneWorld {
 public:
  RawWorld()
      : RawSceneWorld(bench::RawSceneOptions{.skipRigidbodies = true, .kinematicHoop = true}) {}
};

void SetRates(benchmark::State& state) {
  // Simulated game seconds per wall second on this core.
  state.counters["game_s_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}

void BM_GameIdleFrame(benchmark::State& state) {
  LoadGame();
  FrameDriver driver;
  for (int i = 0; i < 300; ++i)
    driver.Step(kFrame);
  for (auto _ : state)
    driver.Step(kFrame);
  SetRates(state);
  state.counters["objects"] = PhysicsWorld::Instance().objectsInWorld();
}
BENCHMARK(BM_GameIdleFrame)->Unit(benchmark::kMicrosecond);

// The waiting ball of the idle scene: spinning in place, touching nothing, never asleep.
void AddWaitingBall(RawWorld& raw) {
  btRigidBody* waiting = raw.AddBall(Scene::Instance().FindPath("StartBall")->worldPosition(), 10,
                                     0.6f, kBallSurface, false);
  waiting->setFlags(waiting->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  waiting->setGravity({0, 0, 0});
  waiting->setAngularVelocity({0.6f, 0.8f, 0});
  waiting->forceActivationState(DISABLE_DEACTIVATION);
}

void BM_RawIdleFrame(benchmark::State& state) {
  LoadGame();
  RawWorld raw;
  AddWaitingBall(raw);
  auto noop = [] {};
  for (int i = 0; i < 300; ++i)
    raw.Frame(kFrame, noop);
  for (auto _ : state)
    raw.Frame(kFrame, noop);
  SetRates(state);
  state.counters["objects"] = raw.objects();
}
BENCHMARK(BM_RawIdleFrame)->Unit(benchmark::kMicrosecond);

// The two idle benchmarks above run one after the other, so a machine that gets busier in
// between skews their ratio. This one times both in alternating blocks of frames within one
// run and reports the median block of each over all iterations: game_us and raw_us per
// frame, and their ratio.
void BM_IdleFrameRatio(benchmark::State& state) {
  constexpr int kBlock = 2000;
  constexpr int kBlocks = 40;
  LoadGame();
  FrameDriver driver;
  RawWorld raw;
  AddWaitingBall(raw);
  auto noop = [] {};
  for (int i = 0; i < 300; ++i) {
    driver.Step(kFrame);
    raw.Frame(kFrame, noop);
  }
  std::vector<double> game, rawTimes;
  auto timeBlock = [](auto&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i)
      frame();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / kBlock;
  };
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      game.push_back(timeBlock([&] { driver.Step(kFrame); }));
      rawTimes.push_back(timeBlock([&] { raw.Frame(kFrame, noop); }));
    }
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double gameUs = median(game), rawUs = median(rawTimes);
  state.counters["game_us"] = gameUs;
  state.counters["raw_us"] = rawUs;
  state.counters["ratio"] = gameUs / rawUs;
  state.counters["game_s_per_s"] = kFrame / (gameUs * 1e-6);
  state.counters["raw_s_per_s"] = kFrame / (rawUs * 1e-6);
}
BENCHMARK(BM_IdleFrameRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GameFeverFrame(benchmark::State& state) {
  LoadGame();
  for (int i = 0; i < 40 && !Player::game->IsFeverTime(); ++i)
    Player::game->AddFeverCnt();
  FrameDriver driver;
  SceneManagerX* scene = SceneManagerX::Instance();
  int next = 0;
  auto frame = [&] {
    // Fever for ever, and every ball that reached a hole replaced at a drop position.
    if (!Player::game->IsFeverTime()) {
      for (int i = 0; i < 40 && !Player::game->IsFeverTime(); ++i)
        Player::game->AddFeverCnt();
    }
    while (scene->activeSmallBalls().size() < kFeverBalls) {
      GameObject* object = PoolManeger::Spawn(PoolManeger::kSmall);
      Small* small = object->GetComponent<Small>();
      if (small == nullptr) small = object->AddComponent<Small>();
      small->Drop(DropSlot(next), next % 3 != 0);
      ++next;
    }
    driver.Step(kFrame);
  };
  for (int i = 0; i < 600; ++i)
    frame();
  const int before = next;
  for (auto _ : state)
    frame();
  SetRates(state);
  state.counters["balls"] = static_cast<double>(scene->activeSmallBalls().size());
  state.counters["arrivals_per_frame"] =
      static_cast<double>(next - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameFeverFrame)->Unit(benchmark::kMicrosecond);

void BM_RawFeverFrame(benchmark::State& state) {
  LoadGame();
  RawWorld raw;
  std::vector<btRigidBody*> balls;
  for (int i = 0; i < kFeverBalls; ++i)
    balls.push_back(raw.AddBall(DropSlot(i), 4, 0.1f, kBallSurface, true));
  int recycled = kFeverBalls;
  std::vector<btRigidBody*> arrived;
  arrived.reserve(kFeverBalls);
  auto perStep = [&] {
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
  };
  for (int i = 0; i < 600; ++i)
    raw.Frame(kFrame, perStep);
  const int before = recycled;
  for (auto _ : state)
    raw.Frame(kFrame, perStep);
  SetRates(state);
  state.counters["balls"] = kFeverBalls;
  state.counters["arrivals_per_frame"] =
      static_cast<double>(recycled - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawFeverFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hd
