// SPDX-License-Identifier: MIT
// The shooting scene's frame against raw Bullet stepping the same bodies.
//
// Game*: one headless frame of 1/60 s through FrameDriver: the root's update (timers,
// presenters, credits), the scene's FixedUpdate hooks (basket motion, ball homing, drop-ball
// rest checks), PhysicsWorld::Step (transform sync, pair comparison, report delivery) and the
// game's reactions (hole credits, lights, multipliers, pools), then every Update.
// Raw*: a btDiscreteDynamicsWorld with the same static shapes, the same bodies and the same
// settings, stepped stepSimulation(0.02, 1, 0.02) on the same 1/60 s frame accumulator, with
// the hoop's colliders moved as the basket moves and sensor arrivals found by walking the
// contact manifolds. Two of them (bench/raw_scene_world.h): plain (the default broadphase and
// body flags, continuous collision as the templates declare it, by the game's rule) and tuned
// (what a Bullet specialist would do for this board).
//
// Idle: the waiting ball spins at the start, the basket moves, nothing is thrown.
// Fever: fever on and 150 drop balls falling through the pegs; every ball that reaches a hole
// is paid (game) and a new one starts at a drop position, so the load stays at its peak.
// Compare Game/Raw of the same scene: the ratio is what our layer adds to the physics.
// *FrameRatio runs the game and both raw worlds in alternating blocks within one run and
// reports the ratios itself (ratio_plain, ratio_tuned).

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
#include "platform/engine/frame_driver.h"
#include "platform/engine_random.h"
#include "platform/engine_time.h"
#include "platform/math3d.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/object_pool.h"
#include "platform/scene_files/resources.h"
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

// A raw baseline: the same colliders and settings in a Bullet world, plain or tuned.
class RawWorld : public bench::RawSceneWorld {
 public:
  explicit RawWorld(bool tuned)
      : RawSceneWorld(bench::RawSceneOptions{
            .skipRigidbodies = true, .kinematicHoop = true, .tuned = tuned}) {}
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
  RawWorld raw(state.range(0) != 0);
  AddWaitingBall(raw);
  auto noop = [] {};
  for (int i = 0; i < 300; ++i)
    raw.Frame(kFrame, noop);
  for (auto _ : state)
    raw.Frame(kFrame, noop);
  SetRates(state);
  state.counters["objects"] = raw.objects();
}
BENCHMARK(BM_RawIdleFrame)->ArgName("tuned")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Times `game`, `plain` and `tuned` frames in alternating blocks and reports the median block
// of each over all iterations: game_us, plain_us and tuned_us per frame, the game's ratio to
// each raw world, and game seconds per wall second. The separate benchmarks run one after the
// other, so a machine that gets busier in between skews their ratio; alternating blocks see
// the same machine.
template <class GameFrame, class PlainFrame, class TunedFrame>
void TimeAlternating(benchmark::State& state, int block, int blocks, GameFrame&& game,
                     PlainFrame&& plain, TunedFrame&& tuned) {
  std::vector<double> gameTimes, plainTimes, tunedTimes;
  auto timeBlock = [block](auto&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < block; ++i)
      frame();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / block;
  };
  for (auto _ : state) {
    for (int b = 0; b < blocks; ++b) {
      gameTimes.push_back(timeBlock(game));
      plainTimes.push_back(timeBlock(plain));
      tunedTimes.push_back(timeBlock(tuned));
    }
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double gameUs = median(gameTimes), plainUs = median(plainTimes),
               tunedUs = median(tunedTimes);
  state.counters["game_us"] = gameUs;
  state.counters["plain_us"] = plainUs;
  state.counters["tuned_us"] = tunedUs;
  state.counters["ratio_plain"] = gameUs / plainUs;
  state.counters["ratio_tuned"] = gameUs / tunedUs;
  state.counters["game_s_per_s"] = kFrame / (gameUs * 1e-6);
}

void BM_IdleFrameRatio(benchmark::State& state) {
  LoadGame();
  FrameDriver driver;
  RawWorld plain(false), tuned(true);
  AddWaitingBall(plain);
  AddWaitingBall(tuned);
  auto noop = [] {};
  for (int i = 0; i < 300; ++i) {
    driver.Step(kFrame);
    plain.Frame(kFrame, noop);
    tuned.Frame(kFrame, noop);
  }
  TimeAlternating(
      state, 2000, 40, [&] { driver.Step(kFrame); }, [&] { plain.Frame(kFrame, noop); },
      [&] { tuned.Frame(kFrame, noop); });
}
BENCHMARK(BM_IdleFrameRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The game in fever for ever: every drop ball that reached a hole is replaced at a drop
// position before the frame, so the load stays at its peak.
class GameFever {
 public:
  GameFever() {
    KeepFever();
    for (int i = 0; i < 600; ++i)
      Frame();
  }
  void Frame() {
    KeepFever();
    while (_scene->activeSmallBalls().size() < kFeverBalls) {
      GameObject* object = PoolManeger::Spawn(PoolManeger::kSmall);
      Small* small = object->GetComponent<Small>();
      if (small == nullptr) small = object->AddComponent<Small>();
      small->Drop(DropSlot(_next), _next % 3 != 0);
      ++_next;
    }
    _driver.Step(kFrame);
  }
  int dropped() const { return _next; }
  size_t balls() const { return _scene->activeSmallBalls().size(); }

 private:
  static void KeepFever() {
    for (int i = 0; i < 40 && !Player::game->IsFeverTime(); ++i)
      Player::game->AddFeverCnt();
  }
  FrameDriver _driver;
  SceneManagerX* _scene = SceneManagerX::Instance();
  int _next = 0;
};

// The same load in raw Bullet: 150 balls through the pegs, each one that touches a hole
// sensor put back at a drop position.
class RawFever {
 public:
  explicit RawFever(bool tuned) : _raw(tuned) {
    for (int i = 0; i < kFeverBalls; ++i)
      _raw.AddBall(DropSlot(i), 4, 0.1f, kBallSurface, true, bench::RawBall::Drop);
    _arrived.reserve(kFeverBalls);
    for (int i = 0; i < 600; ++i)
      Frame();
  }
  void Frame() {
    _raw.Frame(kFrame, [this] { Recycle(); });
  }
  int recycled() const { return _recycled; }

 private:
  void Recycle() {
    _arrived.clear();
    _raw.ForEachHoleArrival([&](btRigidBody* b) {
      if (std::find(_arrived.begin(), _arrived.end(), b) == _arrived.end()) _arrived.push_back(b);
    });
    for (btRigidBody* b : _arrived) {
      btTransform t(btQuaternion::getIdentity(), Bt(DropSlot(_recycled++)));
      b->setWorldTransform(t);
      b->setInterpolationWorldTransform(t);
      b->setLinearVelocity({0, 0, 0});
      b->setAngularVelocity({0, 0, 0});
      b->activate(true);
    }
  }
  RawWorld _raw;
  std::vector<btRigidBody*> _arrived;
  int _recycled = kFeverBalls;
};

void BM_GameFeverFrame(benchmark::State& state) {
  LoadGame();
  GameFever fever;
  const int before = fever.dropped();
  for (auto _ : state)
    fever.Frame();
  SetRates(state);
  state.counters["balls"] = static_cast<double>(fever.balls());
  state.counters["arrivals_per_frame"] =
      static_cast<double>(fever.dropped() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameFeverFrame)->Unit(benchmark::kMicrosecond);

void BM_RawFeverFrame(benchmark::State& state) {
  LoadGame();
  RawFever raw(state.range(0) != 0);
  const int before = raw.recycled();
  for (auto _ : state)
    raw.Frame();
  SetRates(state);
  state.counters["balls"] = kFeverBalls;
  state.counters["arrivals_per_frame"] =
      static_cast<double>(raw.recycled() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawFeverFrame)->ArgName("tuned")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FeverFrameRatio(benchmark::State& state) {
  LoadGame();
  // Built from the scene's static colliders before the game's balls drop.
  RawFever plain(false), tuned(true);
  GameFever game;
  TimeAlternating(
      state, 20, 40, [&] { game.Frame(); }, [&] { plain.Frame(); }, [&] { tuned.Frame(); });
}
BENCHMARK(BM_FeverFrameRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hd
