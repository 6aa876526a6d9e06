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
#include "platform/scene/object_pool.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/simulation_switch.h"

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

btVector3 Bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion Bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}

// ---------------------------------------------------------------------------------------------
// Raw Bullet

class RawWorld {
 public:
  RawWorld() {
    const PhysicsSettings& s = PhysicsWorld::Instance().settings();
    _settings = s;
    _world.setGravity(Bt(s.gravity));
    _world.setForceUpdateAllAabbs(false);
    _world.getSolverInfo().m_numIterations = s.solverIterations;
    _world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Every collider of the loaded scene, as a static (or trigger) object.
    for (const auto& o : Scene::Instance().objects()) {
      if (!o->activeInHierarchy()) continue;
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

  btRigidBody* AddBall(Vec3 position, float radius, float mass, PhysicMaterial m, bool collides) {
    auto shape = std::make_unique<btSphereShape>(radius);
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(position));
    info.m_friction = m.friction;
    info.m_restitution = m.restitution;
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

  void Step() { _world.stepSimulation(kStep, 1, kStep); }
  int objects() const { return _world.getNumCollisionObjects(); }

  /// Balls touching a hole sensor after the last step.
  template <typename F>
  void ForEachHoleArrival(F&& f) {
    btDispatcher* d = _world.getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
      btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      if (a->getUserIndex() == kHole && b->getUserIndex() != kHole)
        f(btRigidBody::upcast(const_cast<btCollisionObject*>(b)));
      if (b->getUserIndex() == kHole && a->getUserIndex() != kHole)
        f(btRigidBody::upcast(const_cast<btCollisionObject*>(a)));
    }
  }

  static constexpr int kHole = 7;

 private:
  void AddStatic(const GameObject& o, const Collider& c) {
    Vec3 scale = o.lossyScale();
    float uniform = MaxAbsComponent(scale);
    std::unique_ptr<btCollisionShape> shape;
    switch (c.shapeType()) {
      case ColliderShape::Sphere:
        shape = std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(c).radius());
        shape->setLocalScaling({uniform, uniform, uniform});
        break;
      case ColliderShape::Box: {
        Vec3 size = static_cast<const BoxCollider&>(c).size();
        shape = std::make_unique<btBoxShape>(Bt(size * 0.5f));
        shape->setLocalScaling(Bt(scale));
        break;
      }
      case ColliderShape::Cylinder: {
        const auto& cyl = static_cast<const CylinderCollider&>(c);
        float r = cyl.radius(), h = cyl.height() * 0.5f;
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
        int n = ring.segments();
        float step = 2.0f * SIMD_PI / static_cast<float>(n);
        auto compound = std::make_unique<btCompoundShape>(false, n);
        for (int i = 0; i < n; ++i) {
          float mid = (static_cast<float>(i) + 0.5f) * step;
          float midRadius = ring.radius() * std::cos(step * 0.5f);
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
    if (c.isTrigger()) {
      body->setCollisionFlags(body->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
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
  waiting->transform.position = plan.start;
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
        balls.push_back(raw.AddBall(DropSlot(i), 4, 0.1f, {0.3f, 0.35f, 0}, true));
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
        ball->transform.position = DropSlot(i);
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
