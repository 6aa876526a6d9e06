// SPDX-License-Identifier: MIT
#pragma once

// A btDiscreteDynamicsWorld holding the colliders of the loaded scene with our physics
// settings: the baselines the benchmarks compare our physics layer and the game against.
//
// Plain: what a straightforward port would build: the default broadphase (btDbvtBroadphase),
// Bullet's default body flags, and every body's continuous collision as the scene and the
// templates declare it, with the game's rule (the motion threshold and the swept sphere are
// the settings' factors × the sphere's radius).
// Tuned: what a Bullet specialist would build for this board without changing where the balls
// go: btAxisSweep3 over the scene's bounds (a fixed board, few moving proxies) and no
// gyroscopic term for spheres (their inertia is isotropic). Continuous collision stays as the
// templates ask: without it for drop balls, balls moved between the two left holes (hole 1
// lost ~0.6 of its ~5.4 % share over 3 × 20 min of autoplay), so it is not free to drop.

#include <btBulletDynamicsCommon.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/math3d.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace hd::bench {

inline btVector3 Bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion Bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}

struct RawSceneOptions {
  /// Leave out objects with a Rigidbody (the game's balls come in through AddBall instead).
  bool skipRigidbodies = false;
  /// Make the colliders under "Basket" kinematic, so Frame can move them as the basket moves.
  bool kinematicHoop = false;
  /// The specialist's world (see the file comment) instead of the plain one.
  bool tuned = false;
};

/// The balls the benchmarks add, with the continuous-collision choice of each world.
enum class RawBall { Thrown, Drop };

class RawSceneWorld {
 public:
  static constexpr int kHole = 7;
  static constexpr float kStep = 0.02f;

  explicit RawSceneWorld(RawSceneOptions options = {})
      : _options(options),
        _broadphase(options.tuned
                        ? std::unique_ptr<btBroadphaseInterface>(new btAxisSweep3(
                              btVector3(-2000, -2000, -3000), btVector3(2000, 2000, 1000)))
                        : std::unique_ptr<btBroadphaseInterface>(new btDbvtBroadphase())),
        _world(&_dispatcher, _broadphase.get(), &_solver, &_config) {
    const PhysicsSettings& s = PhysicsWorld::Instance().settings();
    _settings = s;
    _world.setGravity(Bt(s.gravity));
    _world.setForceUpdateAllAabbs(false);
    _world.getSolverInfo().m_numIterations = s.solverIterations;
    _world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    for (const auto& o : Scene::Instance().objects()) {
      if (!o->activeInHierarchy()) continue;
      if (_options.skipRigidbodies && o->GetComponent<Rigidbody>() != nullptr) continue;
      std::vector<Collider*> colliders;
      o->GetComponents(colliders);
      for (Collider* c : colliders)
        AddStatic(*o, *c);
    }
  }
  ~RawSceneWorld() {
    for (auto& b : _bodies)
      _world.removeRigidBody(b.get());
  }
  RawSceneWorld(const RawSceneWorld&) = delete;
  RawSceneWorld& operator=(const RawSceneWorld&) = delete;

  /// A ball with our sleep settings and continuous collision as its template asks (thrown
  /// balls continuous, drop balls as "Main/small" says); `collides` false keeps it out of
  /// every pair (the waiting ball).
  btRigidBody* AddBall(Vec3 position, float radius, float mass, PhysicMaterial m, bool collides,
                       RawBall kind = RawBall::Thrown) {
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
    const bool continuous = kind == RawBall::Thrown || _dropContinuous;
    if (continuous) {
      body->setCcdMotionThreshold(radius * _settings.ccdMotionFactor);
      body->setCcdSweptSphereRadius(radius * _settings.ccdSweptFactor);
    }
    if (_options.tuned)
      body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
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

  /// Moves the hoop's colliders by `dx` along x, as the basket does each step.
  void MoveHoop(float dx) {
    for (btRigidBody* b : _hoop) {
      btTransform t = b->getWorldTransform();
      t.getOrigin().setX(t.getOrigin().x() + dx);
      b->setWorldTransform(t);
      b->setInterpolationWorldTransform(t);
    }
  }

  /// One frame of `frame` seconds on the fixed step, moving the hoop like the basket (100
  /// units/s between -100 and 100, folding back at the ends).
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
      Step();
      perStep();
    }
  }

  /// Balls touching a hole sensor after the last step.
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

  /// Whether the game's drop-ball template ("Main/small") asks for continuous collision.
  static bool DropBallsContinuous() {
    const std::optional<std::string> text = Assets::ReadText("prefabs/Main/small.json");
    if (!text) std::abort();
    for (const auto& c : nlohmann::json::parse(*text).at("components"))
      if (c.value("type", "") == "Rigidbody") return c.value("continuous", false);
    return false;
  }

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
    if (_options.kinematicHoop) {
      bool inHoop = false;
      for (const GameObject* p = &o; p != nullptr; p = p->parent())
        inHoop |= p->name() == "Basket";
      if (inHoop) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setActivationState(DISABLE_DEACTIVATION);
        _hoop.push_back(body.get());
      }
    }
    body->setCollisionFlags(flags);
    body->setUserIndex(o.name().rfind("Hole_", 0) == 0 ? kHole : 0);
    _world.addRigidBody(body.get());
    _shapes.push_back(std::move(shape));
    _bodies.push_back(std::move(body));
  }

  RawSceneOptions _options;
  PhysicsSettings _settings;
  bool _dropContinuous = DropBallsContinuous();
  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher{&_config};
  std::unique_ptr<btBroadphaseInterface> _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  btDiscreteDynamicsWorld _world;
  std::vector<std::unique_ptr<btCollisionShape>> _shapes;
  std::vector<std::unique_ptr<btRigidBody>> _bodies;
  std::vector<btRigidBody*> _hoop;
  float _accumulator = 0;
  float _hoopX = 0;
  float _hoopDir = 1;
};

}  // namespace hd::bench
