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

namespace hd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kFeverBalls = 150;

Vec3 DropSlot(int n) {
  Vec3 p = BasketManager::s_startPos[n % 10];
  p.y -= 9.0f * static_cast<float>((n / 10) % 4);
  p.x += static_cast<float>((n * 7) % 5) - 2.0f;
  return p;
}

btVector3 Bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion Bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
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

class RawWorld {
 public:
  static constexpr int kHole = 7;

  RawWorld() {
    const PhysicsSettings& s = PhysicsWorld::Instance().settings();
    _settings = s;
    _world.setGravity(Bt(s.gravity));
    _world.setForceUpdateAllAabbs(false);
    _world.getSolverInfo().m_numIterations = s.solverIterations;
    _world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    for (const auto& o : Scene::Instance().objects()) {
      if (!o->activeInHierarchy() || o->GetComponent<Rigidbody>() != nullptr) continue;
      std::vector<Collider*> colliders;
      o->GetComponents(colliders);
      for (Collider* c : colliders)
        AddStatic(*o, *c);
    }
  }
  ~RawWorld() {
    for (auto& b : _bodies)
      _world.removeRigidBody(b.get());
  }

  btRigidBody* AddBall(Vec3 position, float radius, float mass, bool collides) {
    auto shape = std::make_unique<btSphereShape>(radius);
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(position));
    info.m_friction = 0.3f;
    info.m_restitution = 0.35f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setSleepingThresholds(_settings.linearSleepThreshold, _settings.angularSleepThreshold);
    body->setDamping(0, 1.0f - std::exp(-0.05f));
    body->setCcdMotionThreshold(radius * _settings.ccdMotionFactor);
    body->setCcdSweptSphereRadius(radius * _settings.ccdSweptFactor);
    body->setUserIndex(-1);
    if (collides) {
      _world.addRigidBody(body.get());
    } else {
      _world.addRigidBody(body.get(), 0, 0);
    }
    btRigidBody* raw = body.get();
    _shapes.push_back(std::move(shape));
    _bodies.push_back(std::move(body));
    return raw;
  }

  /// Moves the hoop's colliders by `dx` along x, as the basket does each step.
  void MoveHoop(float dx) {
    for (btRigidBody* b : _hoop) {
      btTransform t = b->getWorldTransform();
      t.getOrigin().setX(t.getOrigin().x() + dx);
      b->setWorldTransform(t);
      b->setInterpolationWorldTransform(t);
    }
  }

  /// One frame of `frame` seconds on the fixed step, moving the hoop like the basket.
  template <typename PerStep>
  void Frame(float frame, PerStep&& perStep) {
    _accumulator += frame;
    while (_accumulator >= kStep) {
      _accumulator -= kStep;
      _hoopX += _hoopDir * 100.0f * kStep;
      float dx = _hoopDir * 100.0f * kStep;
      if (_hoopX > 100 || _hoopX < -100) {
        _hoopDir = -_hoopDir;
        dx -= 2 * (_hoopX > 100 ? _hoopX - 100 : _hoopX + 100);
        _hoopX = _hoopX > 100 ? 200 - _hoopX : -200 - _hoopX;
      }
      MoveHoop(dx);
      _world.stepSimulation(kStep, 1, kStep);
      perStep();
    }
  }

  template <typename F>
  void ForEachHoleArrival(F&& f) {
    btDispatcher* d = _world.getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
      btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      if (a->getUserIndex() == kHole && b->getUserIndex() == -1)
        f(btRigidBody::upcast(const_cast<btCollisionObject*>(b)));
      if (b->getUserIndex() == kHole && a->getUserIndex() == -1)
        f(btRigidBody::upcast(const_cast<btCollisionObject*>(a)));
    }
  }

  int objects() const { return _world.getNumCollisionObjects(); }

 private:
  void AddStatic(const GameObject& o, const Collider& c) {
    const Vec3 scale = o.lossyScale();
    const float uniform = MaxAbsComponent(scale);
    std::unique_ptr<btCollisionShape> shape;
    switch (c.shapeType()) {
      case ColliderShape::Sphere:
        shape = std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(c).radius());
        shape->setLocalScaling({uniform, uniform, uniform});
        break;
      case ColliderShape::Box:
        shape = std::make_unique<btBoxShape>(Bt(static_cast<const BoxCollider&>(c).size() * 0.5f));
        shape->setLocalScaling(Bt(scale));
        break;
      case ColliderShape::Cylinder: {
        const auto& cyl = static_cast<const CylinderCollider&>(c);
        const float r = cyl.radius(), h = cyl.height() * 0.5f;
        if (cyl.axis() == 0)
          shape = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
        else if (cyl.axis() == 2)
          shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
        else
          shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
        shape->setLocalScaling(Bt(scale));
        break;
      }
      case ColliderShape::Ring: {
        const auto& ring = static_cast<const RingCollider&>(c);
        const int n = ring.segments();
        const float step = 2.0f * SIMD_PI / static_cast<float>(n);
        auto compound = std::make_unique<btCompoundShape>(false, n);
        for (int i = 0; i < n; ++i) {
          const float mid = (static_cast<float>(i) + 0.5f) * step;
          const float midRadius = ring.radius() * std::cos(step * 0.5f);
          btTransform t(btQuaternion(btVector3(0, 1, 0), -mid - SIMD_HALF_PI),
                        btVector3(midRadius * std::cos(mid), 0, midRadius * std::sin(mid)));
          _shapes.push_back(std::make_unique<btCapsuleShapeX>(
              ring.tubeRadius(), 2.0f * ring.radius() * std::sin(step * 0.5f)));
          compound->addChildShape(t, _shapes.back().get());
        }
        compound->setLocalScaling({uniform, uniform, uniform});
        shape = std::move(compound);
        break;
      }
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    info.m_startWorldTransform =
        btTransform(Bt(o.worldRotation()), Bt(o.TransformPoint(c.center())));
    info.m_friction = c.material().friction;
    info.m_restitution = c.material().restitution;
    auto body = std::make_unique<btRigidBody>(info);
    int flags = body->getCollisionFlags();
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    bool inHoop = false;
    for (const GameObject* p = &o; p != nullptr; p = p->parent())
      inHoop |= p->name() == "Basket";
    if (inHoop) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body->setActivationState(DISABLE_DEACTIVATION);
      _hoop.push_back(body.get());
    }
    body->setCollisionFlags(flags);
    body->setUserIndex(o.name().rfind("Hole_", 0) == 0 ? kHole : 0);
    _world.addRigidBody(body.get());
    _shapes.push_back(std::move(shape));
    _bodies.push_back(std::move(body));
  }

  PhysicsSettings _settings;
  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher{&_config};
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_config};
  std::vector<std::unique_ptr<btCollisionShape>> _shapes;
  std::vector<std::unique_ptr<btRigidBody>> _bodies;
  std::vector<btRigidBody*> _hoop;
  float _accumulator = 0;
  float _hoopX = 0;
  float _hoopDir = 1;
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

void BM_RawIdleFrame(benchmark::State& state) {
  LoadGame();
  RawWorld raw;
  btRigidBody* waiting =
      raw.AddBall(Scene::Instance().FindPath("StartBall")->worldPosition(), 10, 0.6f, false);
  waiting->setFlags(waiting->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  waiting->setGravity({0, 0, 0});
  waiting->setAngularVelocity({0.6f, 0.8f, 0});
  waiting->forceActivationState(DISABLE_DEACTIVATION);
  auto noop = [] {};
  for (int i = 0; i < 300; ++i)
    raw.Frame(kFrame, noop);
  for (auto _ : state)
    raw.Frame(kFrame, noop);
  SetRates(state);
  state.counters["objects"] = raw.objects();
}
BENCHMARK(BM_RawIdleFrame)->Unit(benchmark::kMicrosecond);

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
    balls.push_back(raw.AddBall(DropSlot(i), 4, 0.1f, true));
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
