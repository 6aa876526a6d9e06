// SPDX-License-Identifier: MIT
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/math3d.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/simulation_switch.h"

// Sections: helpers · Impl (Bullet objects, entries, scratch) · registration · building a
// body · the step (sync, simulate, write back, enter detection, delivery) · Rigidbody access.

namespace hd {
namespace {

constexpr uint32_t kNoSlot = UINT32_MAX;
// Half the edge of the cube the broadphase covers, world units (the scene spans about ±1000).
constexpr float kBroadphaseReach = 8000.0f;

struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

bool SamePlace(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}
uint32_t KeyFirst(uint64_t key) {
  return static_cast<uint32_t>(key >> 32);
}
uint32_t KeySecond(uint64_t key) {
  return static_cast<uint32_t>(key & 0xffffffffu);
}

Vec3 AbsScale(Vec3 s) {
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Spheres and rings stay round: they take the largest scale component.
btVector3 ShapeScaling(const Collider* collider, Vec3 lossy) {
  Vec3 s = AbsScale(lossy);
  if (!collider) return {1, 1, 1};
  switch (collider->shapeType()) {
    case ColliderShape::Sphere:
    case ColliderShape::Ring: {
      float m = MaxAbsComponent(s);
      return {m, m, m};
    }
    case ColliderShape::Box:
    case ColliderShape::Cylinder:
      return ToBt(s);
  }
  return {1, 1, 1};
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider* collider,
                                            std::vector<std::unique_ptr<btCollisionShape>>& parts) {
  parts.clear();
  if (!collider) return std::make_unique<btSphereShape>(1.0f);
  switch (collider->shapeType()) {
    case ColliderShape::Sphere: {
      auto* sphere = static_cast<const SphereCollider*>(collider);
      return std::make_unique<btSphereShape>(std::max(sphere->radius(), 1e-4f));
    }
    case ColliderShape::Box: {
      Vec3 size = static_cast<const BoxCollider*>(collider)->size();
      Vec3 half{std::max(size.x, 1e-4f) * 0.5f, std::max(size.y, 1e-4f) * 0.5f,
                std::max(size.z, 1e-4f) * 0.5f};
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps the margin inside the box; a thin wall must not lose all its thickness.
      box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
      return box;
    }
    case ColliderShape::Cylinder: {
      auto* cyl = static_cast<const CylinderCollider*>(collider);
      float r = std::max(cyl->radius(), 1e-4f), h = std::max(cyl->height(), 1e-4f) * 0.5f;
      switch (cyl->axis()) {
        case 0:
          return std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
        case 2:
          return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
        default:
          return std::make_unique<btCylinderShape>(btVector3(r, h, r));
      }
    }
    case ColliderShape::Ring: {
      auto* ring = static_cast<const RingCollider*>(collider);
      const int n = ring->segments();
      const float radius = std::max(ring->radius(), 1e-3f);
      const float tube = std::max(ring->tubeRadius(), 1e-4f);
      const float step = 2.0f * SIMD_PI / static_cast<float>(n);
      const float chord = 2.0f * radius * std::sin(step * 0.5f);
      auto compound = std::make_unique<btCompoundShape>(false, n);
      for (int i = 0; i < n; ++i) {
        float mid = (static_cast<float>(i) + 0.5f) * step;
        float midRadius = radius * std::cos(step * 0.5f);
        btTransform t;
        t.setIdentity();
        t.setOrigin({midRadius * std::cos(mid), 0, midRadius * std::sin(mid)});
        // The capsule's axis (local x) turned onto the chord's direction (−sin, 0, cos).
        t.setRotation(btQuaternion(btVector3(0, 1, 0), -mid - SIMD_HALF_PI));
        parts.push_back(std::make_unique<btCapsuleShapeX>(tube, chord));
        compound->addChildShape(t, parts.back().get());
      }
      return compound;
    }
  }
  return std::make_unique<btSphereShape>(1.0f);
}

// The radius continuous collision is measured against: a sphere's own (scaled) radius.
// getBoundingSphere would give the half-diagonal of the sphere's box, √3 × r, starting
// continuous collision 1.73× later than the settings say. Other shapes use their bounding
// sphere.
btScalar CcdRadius(const btCollisionShape& shape) {
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
    return static_cast<const btSphereShape&>(shape).getRadius();
  btVector3 centre;
  btScalar radius;
  shape.getBoundingSphere(centre, radius);
  return radius;
}

// Bullet's world with two changes for continuous collision. Its own createPredictiveContacts
// empties the list of predictive manifolds with clear(), which frees the buffer, so every step
// with a fast ball near a wall allocated; this one does the same work and keeps the capacity.
// And it tells which manifolds are predictive: their points are guesses about the step ahead.
ATTRIBUTE_ALIGNED16(class) GameDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// The predictive manifolds of the last tick, sorted, for IsPredictive.
  void SortPredictive(std::vector<const btPersistentManifold*> & out) const {
    out.clear();
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
      out.push_back(m_predictiveManifolds[i]);
    std::sort(out.begin(), out.end());
  }

 protected:
  void createPredictiveContacts(btScalar timeStep) override {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
      m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    }
    m_predictiveManifolds.resizeNoInitialize(0);
    if (m_nonStaticRigidBodies.size() > 0) {
      createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(),
                                       timeStep);
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

struct PhysicsWorld::Impl {
  struct Entry {
    bool live = false;
    GameObject* object = nullptr;
    Collider* collider = nullptr;    // nullptr: a Rigidbody with no collider (touches nothing)
    Rigidbody* rigidbody = nullptr;  // set when this entry is that Rigidbody's body
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a compound shape
    std::unique_ptr<btRigidBody> body;
    uint32_t colliderRevision = 0;  // 0: never built (component revisions start at 1)
    uint32_t rigidbodyRevision = 0;
    uint32_t epoch = 0;
    bool inWorld = false;
    bool dynamic = false;    // moved by Bullet
    bool kinematic = false;  // moved by its transform, pushes dynamic bodies
    bool collisionsOn = true;
    bool warnedCenter = false;
    Pose synced;          // where Bullet has it, in scene terms
    Vec3 velocityBefore;  // at the start of the step, for the reports' relative velocity
    // The object's pose stamp when `synced` was taken: while it is the same, the world pose
    // is too, and the step need not compose it again.
    uint64_t poseStamp = 0;
  };

  // One slot of the step's visit list. For a plain static collider in the world it keeps what
  // the quick check needs beside the slot, so an untouched wall, peg or sensor costs a few
  // loads and no trip through its entry: most of the scene is such objects.
  struct Visit {
    uint32_t slot = kNoSlot;
    bool plainStatic = false;
    const GameObject* object = nullptr;
    const Collider* collider = nullptr;
    uint64_t poseStamp = 0;
    uint32_t colliderRevision = 0;
  };

  struct TouchingPair {
    uint64_t key;
    btPersistentManifold* manifold;
  };

  struct Report {
    uint32_t a, b;
    uint32_t epochA, epochB;
    Collider* colliderA;
    Collider* colliderB;
    bool trigger;
    Vec3 point;
    Vec3 normalTowardA;
    Vec3 velocityA, velocityB;
  };

  Impl() {
    world.setForceUpdateAllAabbs(false);  // statics keep their boxes; moved ones are refreshed
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    solver.setRandSeed(0);
    world.setInternalTickCallback(&Impl::AfterTick, this, false);
  }

  ~Impl() {
    for (Entry& e : entries) {
      if (e.inWorld) world.removeRigidBody(e.body.get());
      e.inWorld = false;
    }
  }

  static void AfterTick(btDynamicsWorld* world, btScalar) {
    static_cast<Impl*>(world->getWorldUserInfo())->CollectTouchingPairs();
  }

  // Contacts change between ticks, so the pairs are read at the end of each tick. A predictive
  // manifold (continuous collision) only counts when the solver pushed through it: a ball that
  // really hit within the step, not one that merely might have.
  void CollectTouchingPairs() {
    world.SortPredictive(predictive);
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() <= 0) continue;
      if (!predictive.empty() && std::binary_search(predictive.begin(), predictive.end(),
                                                    static_cast<const btPersistentManifold*>(m))) {
        bool pushed = false;
        for (int p = 0; p < m->getNumContacts() && !pushed; ++p) {
          pushed = m->getContactPoint(p).m_appliedImpulse > 0;
        }
        if (!pushed) continue;
      }
      int a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
      if (a < 0 || b < 0) continue;
      touching.push_back({PairKey(static_cast<uint32_t>(a), static_cast<uint32_t>(b)), m});
    }
  }

  uint32_t AllocSlot() {
    uint32_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slot = static_cast<uint32_t>(entries.size());
      entries.emplace_back();
    }
    entries[slot] = Entry{};
    entries[slot].live = true;
    ++slotsVersion;
    return slot;
  }

  void ForgetPairs(uint32_t slot) {
    std::erase_if(previous,
                  [slot](uint64_t key) { return KeyFirst(key) == slot || KeySecond(key) == slot; });
  }

  void RemoveFromWorld(uint32_t slot) {
    Entry& e = entries[slot];
    if (!e.inWorld) return;
    world.removeRigidBody(e.body.get());
    e.inWorld = false;
    ++slotsVersion;  // no longer a static the quick check may skip
    ForgetPairs(slot);
    // Bullet does not wake bodies resting on something that vanishes (hidden obstacles).
    if (!e.dynamic) wakeAll = true;
  }

  void AddToWorld(uint32_t slot) {
    Entry& e = entries[slot];
    if (e.inWorld || !e.body) return;
    int group, mask;
    if (e.dynamic) {
      group = e.collisionsOn ? btBroadphaseProxy::DefaultFilter : 0;
      mask = e.collisionsOn ? btBroadphaseProxy::AllFilter : 0;
    } else {
      group = btBroadphaseProxy::StaticFilter;
      mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    }
    world.addRigidBody(e.body.get(), group, mask);
    e.inWorld = true;
  }

  void CaptureMotion(Entry& e) {
    if (!e.rigidbody || !e.body || !e.dynamic) return;
    e.rigidbody->_velocity = FromBt(e.body->getLinearVelocity());
    e.rigidbody->_angularVelocity = FromBt(e.body->getAngularVelocity());
  }

  void ReleaseSlot(uint32_t slot) {
    RemoveFromWorld(slot);
    entries[slot] = Entry{};
    freeSlots.push_back(slot);
    ++slotsVersion;
  }

  // The slots a step must look at: live ones that are in the world or on an active object.
  // An inactive object outside the world is a no-op for the step until some active flag,
  // parent or registration changes, so idle pooled balls are not visited at all. True when
  // the list was rebuilt: then nothing about the hierarchy may be assumed from the last step.
  bool RefreshVisitList() {
    if (visitSlotsVersion == slotsVersion &&
        visitHierarchyVersion == GameObject::hierarchyVersion()) {
      return false;
    }
    visit.clear();
    for (uint32_t slot = 0; slot < entries.size(); ++slot) {
      const Entry& e = entries[slot];
      if (e.live && (e.inWorld || e.object->activeInHierarchy())) visit.push_back({.slot = slot});
    }
    visitSlotsVersion = slotsVersion;
    visitHierarchyVersion = GameObject::hierarchyVersion();
    return true;
  }

  // A plain static that the last full look found in the world, and that has not moved, been
  // switched off or changed shape since. Active flags and parents are not looked at: any
  // change to them rebuilds the visit list, and the first step after that looks at all.
  static bool QuickUnchanged(const Visit& v) {
    return v.plainStatic && v.object->poseStamp() == v.poseStamp && v.collider->enabled &&
           v.collider->revision() == v.colliderRevision;
  }

  // What QuickUnchanged compares against, after a full look at the slot.
  void Remember(Visit& v) const {
    const Entry& e = entries[v.slot];
    v.plainStatic = e.live && e.inWorld && !e.dynamic && e.collider && !e.rigidbody;
    v.object = e.object;
    v.collider = e.collider;
    v.poseStamp = e.poseStamp;
    v.colliderRevision = e.colliderRevision;
  }

  void Sync(uint32_t slot, const PhysicsSettings& settings);

  // Sync and Remember for one visit position; false when it stopped or started being a
  // plain static (the split between the lists is then out of date).
  bool SyncVisit(uint32_t index, const PhysicsSettings& settings) {
    Visit& v = visit[index];
    const bool wasPlain = v.plainStatic;
    Sync(v.slot, settings);
    Remember(v);
    if (const Entry& e = entries[v.slot]; e.live && e.inWorld && e.dynamic) {
      moving.push_back(v.slot);
    }
    return v.plainStatic == wasPlain;
  }

  void SyncEverything(bool rebuilt, const PhysicsSettings& settings);
  void SyncWhatMoved(const PhysicsSettings& settings);

  void Build(uint32_t slot, const PhysicsSettings& settings);

  static bool PoseUnchanged(const Entry& e) { return e.object->poseStamp() == e.poseStamp; }

  // A static collider in the world that nothing has touched since the last step: most of the
  // scene, so it is checked with a few loads and no walk up its parents.
  static bool UntouchedStatic(const Entry& e) {
    return !e.dynamic && e.inWorld && e.collider && e.collider->enabled &&
           e.collider->revision() == e.colliderRevision &&
           (!e.rigidbody || e.rigidbody->revision() == e.rigidbodyRevision) &&
           e.object->activationEpoch() == e.epoch && PoseUnchanged(e) &&
           e.object->activeInHierarchy();
  }

  Pose ScenePose(const Entry& e) const {
    Pose p;
    const GameObject* o = e.object;
    // A static collider sits at its centre; at the object's origin the position is the object's
    // own, which the object keeps until it moves (two colliders on one object share it).
    const bool ownCenter = e.collider && !e.rigidbody && !(e.collider->center() == Vec3{});
    p.position = ownCenter ? o->TransformPoint(e.collider->center()) : o->worldPosition();
    p.rotation = o->worldRotation();
    p.scale = o->lossyScale();
    return p;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // A sweep-and-prune over fixed bounds: the board is static and few proxies move, which it
  // handles faster than the dynamic tree here. Bodies outside the bounds still simulate;
  // they only stop finding pairs (the scene's catch boxes end a lost ball far inside them).
  btAxisSweep3 broadphase{btVector3(-kBroadphaseReach, -kBroadphaseReach, -kBroadphaseReach),
                          btVector3(kBroadphaseReach, kBroadphaseReach, kBroadphaseReach)};
  btSequentialImpulseConstraintSolver solver;
  GameDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<Entry> entries;
  std::vector<Visit> visit;
  // From the last full look: the visit positions that are not plain statics, and the plain
  // statics by object, so a step in a steady scene looks only at what moved.
  std::vector<uint32_t> others;
  std::vector<std::pair<const GameObject*, uint32_t>> staticsByObject;
  uint64_t seenSwitches = ~uint64_t{0};
  uint64_t seenColliderChanges = ~uint64_t{0};
  std::vector<uint32_t> moving;  // this step's dynamic bodies in the world, for the write-back
  uint64_t slotsVersion = 0;
  uint64_t visitSlotsVersion = ~uint64_t{0};
  uint64_t visitHierarchyVersion = ~uint64_t{0};
  std::vector<uint32_t> freeSlots;
  std::vector<TouchingPair> touching;  // this step's pairs, filled by the tick callback
  std::vector<uint64_t> previous;      // last step's pairs, sorted
  std::vector<uint64_t> next;
  std::vector<Report> reports;
  std::vector<const btPersistentManifold*> predictive;
  bool wakeAll = false;
};

namespace {
PhysicsWorld* g_world = nullptr;
void StepCurrentWorld(float);
}  // namespace

namespace {
void StepCurrentWorld(float) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Step();
}
}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
  // Never freed at exit: scene objects destroyed during shutdown still unregister from it.
  if (!g_world) {
    g_world = new PhysicsWorld();
    SimulationSwitch::physicsStepper = &StepCurrentWorld;
  }
  return *g_world;
}

void PhysicsWorld::SetSimulationEnabled(bool enabled) {
  SimulationSwitch::physicsEnabled = enabled;
}

bool PhysicsWorld::simulationEnabled() {
  return SimulationSwitch::physicsEnabled;
}

PhysicsWorld* PhysicsWorld::Current() {
  return g_world;
}

void PhysicsWorld::ResetInstance() {
  if (g_world) {
    g_world->DetachAll();
    delete g_world;
  }
  g_world = nullptr;
  Instance();
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
  Configure(_settings);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Configure(const PhysicsSettings& settings) {
  _settings = settings;
  _settings.solverIterations = std::clamp(_settings.solverIterations, 1, 100);
  _settings.ccdSweptFactor = std::max(_settings.ccdSweptFactor, 0.01f);
  _impl->world.setGravity(ToBt(_settings.gravity));
  _impl->world.getSolverInfo().m_numIterations = _settings.solverIterations;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  _settings.gravity = gravity;
  _impl->world.setGravity(ToBt(gravity));
}

int PhysicsWorld::objectsInWorld() const {
  return _impl->world.getNumCollisionObjects();
}

size_t PhysicsWorld::scratchCapacity() const {
  return _impl->touching.capacity() + _impl->previous.capacity() + _impl->next.capacity() +
         _impl->moving.capacity() + _impl->reports.capacity() + _impl->predictive.capacity();
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() {
  return &_impl->world;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider* collider) {
  Impl& im = *_impl;
  uint32_t slot = im.AllocSlot();
  im.entries[slot].object = collider->gameObject();
  im.entries[slot].collider = collider;
  collider->_slot = slot;
  // A Rigidbody that arrived first has been waiting on a placeholder: it takes this shape.
  Rigidbody* rb = collider->gameObject()->GetComponent<Rigidbody>();
  if (rb && rb->_slot != kNoSlot && !im.entries[rb->_slot].collider) {
    uint32_t old = rb->_slot;
    im.CaptureMotion(im.entries[old]);
    im.ReleaseSlot(old);
    im.entries[slot].rigidbody = rb;
    rb->_slot = slot;
  }
}

void PhysicsWorld::Unregister(Collider* collider) {
  uint32_t slot = collider->_slot;
  if (slot == kNoSlot) return;
  collider->_slot = kNoSlot;
  Impl& im = *_impl;
  Impl::Entry& e = im.entries[slot];
  if (e.rigidbody) {
    // The body lives on, touching nothing, until its Rigidbody goes too.
    im.CaptureMotion(e);
    im.RemoveFromWorld(slot);
    e.body.reset();
    e.shape.reset();
    e.parts.clear();
    e.collider = nullptr;
    e.colliderRevision = 0;
    e.rigidbodyRevision = 0;
    ++im.slotsVersion;
    return;
  }
  im.ReleaseSlot(slot);
}

void PhysicsWorld::Register(Rigidbody* rb) {
  Impl& im = *_impl;
  std::vector<Collider*> colliders;
  rb->gameObject()->GetComponents(colliders);
  Collider* chosen = nullptr;
  for (Collider* c : colliders) {
    if (c->_slot == kNoSlot || im.entries[c->_slot].rigidbody) continue;
    if (!chosen || (chosen->isTrigger() && !c->isTrigger())) chosen = c;
  }
  if (chosen) {
    uint32_t slot = chosen->_slot;
    im.RemoveFromWorld(slot);
    im.entries[slot].rigidbody = rb;
    im.entries[slot].rigidbodyRevision = 0;  // rebuild as a body
    rb->_slot = slot;
    ++im.slotsVersion;
    return;
  }
  uint32_t slot = im.AllocSlot();
  im.entries[slot].object = rb->gameObject();
  im.entries[slot].rigidbody = rb;
  rb->_slot = slot;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
  uint32_t slot = rb->_slot;
  if (slot == kNoSlot) return;
  rb->_slot = kNoSlot;
  Impl& im = *_impl;
  Impl::Entry& e = im.entries[slot];
  if (e.collider) {
    im.RemoveFromWorld(slot);
    e.rigidbody = nullptr;
    e.rigidbodyRevision = 0;  // rebuild as a static collider
    ++im.slotsVersion;
    return;
  }
  im.ReleaseSlot(slot);
}

void PhysicsWorld::DetachAll() {
  for (Impl::Entry& e : _impl->entries) {
    if (!e.live) continue;
    if (e.collider) e.collider->_slot = kNoSlot;
    if (e.rigidbody) e.rigidbody->_slot = kNoSlot;
  }
}

// ---------------------------------------------------------------------------------------------
// Building a body from its components

void PhysicsWorld::Impl::Build(uint32_t slot, const PhysicsSettings& settings) {
  Impl& im = *this;
  im.RemoveFromWorld(slot);
  Entry& e = im.entries[slot];
  im.CaptureMotion(e);
  e.body.reset();
  e.shape.reset();

  Collider* collider = e.collider;
  Rigidbody* rb = e.rigidbody;
  Pose pose = im.ScenePose(e);
  e.shape = MakeShape(collider, e.parts);
  e.shape->setLocalScaling(ShapeScaling(collider, pose.scale));

  e.dynamic = rb && !rb->isKinematic();
  if (rb) e.kinematic = rb->isKinematic();
  // A static collider that has moved before stays kinematic across rebuilds.

  if (rb && collider && !e.warnedCenter && !(collider->center() == Vec3{})) {
    e.warnedCenter = true;
    log::Warn("physics: the collider centre of body '" + e.object->name() +
              "' is ignored; bodies turn about their object's origin");
  }

  float mass = e.dynamic ? std::max(rb->mass(), 1e-6f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (e.dynamic) e.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
  info.m_startWorldTransform = btTransform(ToBt(pose.rotation), ToBt(pose.position));
  PhysicMaterial surface = collider ? collider->material() : PhysicMaterial{};
  info.m_friction = surface.friction;
  info.m_restitution = surface.restitution;
  info.m_rollingFriction = surface.rollingFriction;
  e.body = std::make_unique<btRigidBody>(info);
  btRigidBody* body = e.body.get();
  body->setUserIndex(static_cast<int>(slot));

  int flags = body->getCollisionFlags();
  if (collider && collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (e.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  if (e.kinematic) body->forceActivationState(DISABLE_DEACTIVATION);

  if (e.dynamic) {
    float linear = rb->linearSleepThreshold() >= 0 ? rb->linearSleepThreshold()
                                                   : settings.linearSleepThreshold;
    float angular = rb->angularSleepThreshold() >= 0 ? rb->angularSleepThreshold()
                                                     : settings.angularSleepThreshold;
    body->setSleepingThresholds(linear, angular);
    if (!rb->canSleep()) body->forceActivationState(DISABLE_DEACTIVATION);
    // The engine's drag d keeps 1/(1 + d·dt) per step ≈ e^(−d) per second; Bullet's damping
    // keeps (1 − damping) per second.
    body->setDamping(1.0f - std::exp(-std::max(rb->drag(), 0.0f)),
                     1.0f - std::exp(-std::max(rb->angularDrag(), 0.0f)));
    if (rb->continuous()) {
      const btScalar radius = CcdRadius(*e.shape);
      body->setCcdMotionThreshold(radius * settings.ccdMotionFactor);
      body->setCcdSweptSphereRadius(std::max(radius * settings.ccdSweptFactor, 1e-3f));
    }
    // A sphere's inertia is the same about every axis, so its gyroscopic torque is zero:
    // Bullet's implicit solve for it (on by default) only costs time.
    if (e.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    if (!rb->useGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setLinearVelocity(ToBt(rb->_velocity));
    body->setAngularVelocity(ToBt(rb->_angularVelocity));
  }

  e.synced = pose;
  e.poseStamp = e.object->poseStamp();
  e.colliderRevision = collider ? collider->revision() : 1;
  e.rigidbodyRevision = rb ? rb->revision() : 1;
  e.epoch = e.object->activationEpoch();
}

// ---------------------------------------------------------------------------------------------
// The step

// One slot brought up to date: built, added or removed, moved, pushed.
void PhysicsWorld::Impl::Sync(uint32_t slot, const PhysicsSettings& settings) {
  Impl& im = *this;
  Entry& e = im.entries[slot];
  if (!e.live || UntouchedStatic(e)) return;
  GameObject* o = e.object;
  bool want = o->activeInHierarchy() && (e.rigidbody || e.collider->enabled);
  if (!want) {
    if (e.inWorld) im.RemoveFromWorld(slot);
    return;
  }
  bool stale = !e.body || (e.collider && e.collider->revision() != e.colliderRevision) ||
               (e.rigidbody && e.rigidbody->revision() != e.rigidbodyRevision);
  if (stale) {
    im.Build(slot, settings);
  } else if (o->activationEpoch() != e.epoch) {
    im.RemoveFromWorld(slot);  // despawned and spawned again: a fresh arrival
    e.epoch = o->activationEpoch();
  }
  Entry& built = im.entries[slot];
  btRigidBody* body = built.body.get();
  if (PoseUnchanged(built)) {
    // Not moved by code since the last sync: the common case for everything.
  } else if (built.dynamic) {
    Pose now = im.ScenePose(built);
    if (!SamePlace(now, built.synced)) {
      btTransform t(ToBt(now.rotation), ToBt(now.position));
      body->setWorldTransform(t);
      body->setInterpolationWorldTransform(t);
      body->activate(true);
      built.synced = now;
    }
    built.poseStamp = o->poseStamp();
  } else if (Pose now = im.ScenePose(built);
             !SamePlace(now, built.synced) || !(now.scale == built.synced.scale)) {
    if (!built.kinematic) {
      built.kinematic = true;
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->forceActivationState(DISABLE_DEACTIVATION);
    }
    if (now.rotation == built.synced.rotation) {
      // Moved, not turned (the basket): keep the basis Bullet has, made from the same rotation.
      btTransform moved = body->getWorldTransform();
      moved.setOrigin(ToBt(now.position));
      body->setWorldTransform(moved);
    } else {
      body->setWorldTransform(btTransform(ToBt(now.rotation), ToBt(now.position)));
    }
    if (!(now.scale == built.synced.scale)) {
      built.shape->setLocalScaling(ShapeScaling(built.collider, now.scale));
      if (built.inWorld) {
        im.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                     &im.dispatcher);
      }
    }
    // Kinematic bodies never sleep, so the step refreshes their boxes itself; refreshing here
    // too would double the broadphase work of every moving hoop part.
    if (built.inWorld && !body->isActive()) im.world.updateSingleAabb(body);
    built.synced = now;
    built.poseStamp = o->poseStamp();
  } else {
    built.poseStamp = o->poseStamp();  // touched but back in place (or the same pose)
  }
  bool collisionsOn = built.collider && built.collider->enabled;
  if (built.dynamic && collisionsOn != built.collisionsOn) {
    im.RemoveFromWorld(slot);  // re-added below with the new filter
    built.collisionsOn = collisionsOn;
  }
  if (!built.inWorld) im.AddToWorld(slot);
  if (built.dynamic || built.kinematic) {
    built.velocityBefore = FromBt(body->getLinearVelocity());
  }
  if (built.dynamic) {
    Rigidbody* rb = built.rigidbody;
    if (!(rb->_pendingForce == Vec3{}) || !(rb->_pendingTorque == Vec3{})) {
      body->applyCentralForce(ToBt(rb->_pendingForce));
      body->applyTorque(ToBt(rb->_pendingTorque));
      body->activate(true);
      rb->_pendingForce = {};
      rb->_pendingTorque = {};
    }
  }
}

// Every visit position, in slot order; untouched plain statics are skipped unless the list was
// just rebuilt. Splits the list again for the steps that follow.
void PhysicsWorld::Impl::SyncEverything(bool rebuilt, const PhysicsSettings& settings) {
  others.clear();
  staticsByObject.clear();
  for (uint32_t i = 0; i < visit.size(); ++i) {
    if (rebuilt || !QuickUnchanged(visit[i])) SyncVisit(i, settings);
    const Visit& v = visit[i];
    if (!v.plainStatic) {
      others.push_back(i);
      continue;
    }
    staticsByObject.emplace_back(v.object, i);
    entries[v.slot].object->WatchPose();
  }
  std::sort(staticsByObject.begin(), staticsByObject.end());
}

// A steady scene: everything that is not a plain static (in slot order, so bodies enter the
// world in a fixed order), then the plain statics whose objects moved since the last step.
// Nothing here adds a plain static to the world or takes one out: that needs a switch, a
// shape, an active flag or a registration to change, which makes the next step look at all.
void PhysicsWorld::Impl::SyncWhatMoved(const PhysicsSettings& settings) {
  bool split = true;
  for (uint32_t i : others)
    split &= SyncVisit(i, settings);
  for (const GameObject* moved : GameObject::PoseChanges()) {
    auto it = std::lower_bound(staticsByObject.begin(), staticsByObject.end(),
                               std::pair<const GameObject*, uint32_t>{moved, 0});
    for (; it != staticsByObject.end() && it->first == moved; ++it)
      split &= SyncVisit(it->second, settings);
  }
  if (!split) ++slotsVersion;  // split the lists again at the next step
}

void PhysicsWorld::Step() {
  if (!SimulationSwitch::physicsEnabled) return;
  Impl& im = *_impl;
  ++_stepCount;

  // 1. Bring Bullet up to date with the scene, in slot order (fixed insertion order).
  // Active flags, parents, registrations, switches and shapes change rarely; while none did,
  // only the bodies, the objects that moved and what is not yet settled need a look.
  const bool rebuilt = im.RefreshVisitList();
  const uint64_t switches = EnabledFlag::changes(), colliderChanges = Collider::changes();
  im.moving.clear();
  if (rebuilt || switches != im.seenSwitches || colliderChanges != im.seenColliderChanges) {
    im.seenSwitches = switches;
    im.seenColliderChanges = colliderChanges;
    im.SyncEverything(rebuilt, _settings);
  } else {
    im.SyncWhatMoved(_settings);
  }
  GameObject::ClearPoseChanges();  // later moves wait for the next step
  if (im.wakeAll) {
    im.wakeAll = false;
    for (Impl::Entry& e : im.entries) {
      if (e.live && e.inWorld && e.dynamic) e.body->activate(true);
    }
  }

  // 2. One tick. With 0.02 = 1 × 0.02 Bullet's own clock ends each call at exactly zero.
  im.touching.clear();
  im.world.stepSimulation(kFixedStep, 1, kFixedStep);

  // 3. Poses back to the scene.
  for (uint32_t slot : im.moving) {
    Impl::Entry& e = im.entries[slot];
    if (!e.live || !e.inWorld || !e.dynamic || !e.body->isActive()) continue;
    const btTransform& t = e.body->getWorldTransform();
    e.object->SetWorldPose(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    e.synced.position = e.object->worldPosition();
    e.synced.rotation = e.object->worldRotation();
    e.poseStamp = e.object->poseStamp();
  }

  // 4. Arrivals: pairs touching now that did not touch at the end of the previous step.
  auto& touching = im.touching;
  std::sort(touching.begin(), touching.end(),
            [](const Impl::TouchingPair& a, const Impl::TouchingPair& b) { return a.key < b.key; });
  im.next.clear();
  im.reports.clear();
  size_t p = 0;
  for (size_t i = 0; i < touching.size(); ++i) {
    uint64_t key = touching[i].key;
    if (!im.next.empty() && im.next.back() == key) continue;  // compound shapes: one per child
    im.next.push_back(key);
    while (p < im.previous.size() && im.previous[p] < key)
      ++p;
    if (p < im.previous.size() && im.previous[p] == key) continue;
    uint32_t a = KeyFirst(key), b = KeySecond(key);
    Impl::Entry& ea = im.entries[a];
    Impl::Entry& eb = im.entries[b];
    if (!ea.collider || !eb.collider) continue;
    bool triggerA = ea.collider->isTrigger(), triggerB = eb.collider->isTrigger();
    if (triggerA && triggerB) continue;
    Impl::Report r{};
    r.a = a;
    r.b = b;
    r.epochA = ea.object->activationEpoch();
    r.epochB = eb.object->activationEpoch();
    r.colliderA = ea.collider;
    r.colliderB = eb.collider;
    r.trigger = triggerA || triggerB;
    btPersistentManifold* m = touching[i].manifold;
    const btManifoldPoint& point = m->getContactPoint(0);
    r.point = FromBt(point.getPositionWorldOnB());
    // Bullet's normal on body 1 points toward body 0.
    Vec3 normal = FromBt(point.m_normalWorldOnB);
    bool aIsBody0 = m->getBody0()->getUserIndex() == static_cast<int>(a);
    r.normalTowardA = aIsBody0 ? normal : normal * -1.0f;
    // Before the solver stopped them: the speed of the impact, not of the rest after it.
    r.velocityA = ea.dynamic ? ea.velocityBefore : FromBt(ea.body->getLinearVelocity());
    r.velocityB = eb.dynamic ? eb.velocityBefore : FromBt(eb.body->getLinearVelocity());
    im.reports.push_back(r);
  }
  std::swap(im.previous, im.next);
  _lastPairCount = static_cast<int>(im.previous.size());

  // 5. Delivery, after the step and outside Bullet. Handlers may spawn, despawn or destroy;
  // entries are re-read by slot after every call because registration can grow the table.
  Scene& scene = Scene::Instance();
  Scene::DeferDestroyScope defer(scene);
  auto stillThere = [&](uint32_t slot, uint32_t epoch, const Collider* collider) {
    const Impl::Entry& e = im.entries[slot];
    return e.live && e.collider == collider && collider->enabled &&
           e.object->activationEpoch() == epoch && e.object->activeInHierarchy() &&
           !scene.IsPendingDestroy(e.object);
  };
  auto deliverTrigger = [](GameObject* receiver, const Collider& other) {
    for (size_t c = 0; c < receiver->components().size(); ++c) {
      receiver->components()[c]->OnTriggerEnter(other);
    }
  };
  auto deliverCollision = [](GameObject* receiver, const Collision& collision) {
    for (size_t c = 0; c < receiver->components().size(); ++c) {
      receiver->components()[c]->OnCollisionEnter(collision);
    }
  };
  int delivered = 0;
  for (const Impl::Report& r : im.reports) {
    for (int side = 0; side < 2; ++side) {
      if (!stillThere(r.a, r.epochA, r.colliderA) || !stillThere(r.b, r.epochB, r.colliderB)) {
        break;
      }
      bool toA = side == 0;
      GameObject* receiver = im.entries[toA ? r.a : r.b].object;
      GameObject* other = im.entries[toA ? r.b : r.a].object;
      const Collider& otherCollider = toA ? *r.colliderB : *r.colliderA;
      if (r.trigger) {
        deliverTrigger(receiver, otherCollider);
      } else {
        Collision c;
        c.collider = &otherCollider;
        c.gameObject = other;
        c.otherId = other->id();
        c.point = r.point;
        c.normal = toA ? r.normalTowardA : r.normalTowardA * -1.0f;
        c.relativeVelocity = toA ? r.velocityA - r.velocityB : r.velocityB - r.velocityA;
        deliverCollision(receiver, c);
      }
      ++delivered;
    }
  }
  _lastReportCount = delivered;
}

// ---------------------------------------------------------------------------------------------
// Rigidbody access

void* PhysicsWorld::BodyOf(const Rigidbody* rb) const {
  if (rb->_slot == kNoSlot) return nullptr;
  const Impl::Entry& e = _impl->entries[rb->_slot];
  return e.dynamic || e.kinematic ? e.body.get() : nullptr;
}

void PhysicsWorld::ApplyGravityFlag(Rigidbody* rb) {
  auto* body = static_cast<btRigidBody*>(BodyOf(rb));
  if (!body || _impl->entries[rb->_slot].kinematic) return;
  if (rb->useGravity()) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(ToBt(_settings.gravity));
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity({0, 0, 0});
  }
  body->activate(true);
}

}  // namespace hd
