// SPDX-License-Identifier: MIT
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace hd {
// Looked up afresh on each call and never stored here. It goes through Current, so a mere query
// does not create a world. Callers treat nullptr as "use the stored fields", whether the world or
// just the body is absent.
btRigidBody* Rigidbody::body() const {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? static_cast<btRigidBody*>(world->BodyOf(this)) : nullptr;
}

void Rigidbody::Awake() {
  PhysicsWorld::Instance().Register(this);
}

void Rigidbody::OnDestroy() {
  // Current rather than Instance: a component destroyed after the world must not bring a new one
  // into being just to unregister.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Unregister(this);
}

void Rigidbody::SetMass(float mass) {
  if (mass == _mass) return;
  _mass = mass;
  // The live body is left alone here; the raised revision marks it for a rebuild. The early return
  // above spares a rebuild when the mass is unchanged.
  ++_revision;
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = body();
  return b ? FromBt(b->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  // Stored even when a body exists; without one, this is the value velocity() returns.
  _velocity = velocity;
  if (btRigidBody* b = body()) {
    b->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, and setting its velocity does not wake it, so it is
    // activated explicitly.
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = body();
  return b ? FromBt(b->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 angularVelocity) {
  _angularVelocity = angularVelocity;
  if (btRigidBody* b = body()) {
    b->setAngularVelocity(ToBt(angularVelocity));
    b->activate(true);
  }
}

void Rigidbody::SetUseGravity(bool useGravity) {
  _useGravity = useGravity;
  // Gravity is switched on the existing body directly, so the revision stays as it is.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->ApplyGravityFlag(this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == _isKinematic) return;
  _isKinematic = kinematic;
  ++_revision;
}

void Rigidbody::SetDrag(float drag, float angularDrag) {
  _drag = drag;
  _angularDrag = angularDrag;
  ++_revision;
}

void Rigidbody::SetContinuous(bool continuous) {
  if (continuous == _continuous) return;
  _continuous = continuous;
  ++_revision;
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
  // Negative values are stored as given, so the getters return them and not the world's defaults.
  _linearSleep = linear;
  _angularSleep = angular;
  ++_revision;
}

void Rigidbody::SetCanSleep(bool canSleep) {
  if (canSleep == _canSleep) return;
  _canSleep = canSleep;
  ++_revision;
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = body();
  // A body that is not built yet counts as awake.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = body()) b->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* b = body();
  // A mass of zero or less counts as 1, which keeps the division for Impulse defined.
  float mass = _mass > 0 ? _mass : 1.0f;
  switch (mode) {
    case ForceMode::Force:
      _pendingForce += force;
      break;
    case ForceMode::Acceleration:
      // Scaled by mass so both continuous modes share one sum: acceleration 10 on mass 2 adds a
      // force of 20. Repeated calls add up.
      _pendingForce += force * mass;
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // An impulse of 10 on mass 2 changes the velocity by 5; VelocityChange takes the vector as
      // it is.
      Vec3 dv = mode == ForceMode::Impulse ? force * (1.0f / mass) : force;
      if (b) {
        b->setLinearVelocity(b->getLinearVelocity() + ToBt(dv));
        b->activate(true);
      } else {
        _velocity += dv;
      }
      break;
    }
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = body();
  switch (mode) {
    case ForceMode::Force:
      _pendingTorque += torque;
      break;
    case ForceMode::Acceleration:
      _pendingTorque += torque * (_mass > 0 ? _mass : 1.0f);
      break;
    case ForceMode::Impulse:
      if (b) {
        // Bullet applies its own inertia here, so the resulting spin depends on the body's shape
        // as well as its mass.
        b->applyTorqueImpulse(ToBt(torque));
        b->activate(true);
      } else {
        _angularVelocity += torque * (1.0f / (_mass > 0 ? _mass : 1.0f));
      }
      break;
    case ForceMode::VelocityChange:
      if (b) {
        b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque));
        b->activate(true);
      } else {
        _angularVelocity += torque;
      }
      break;
  }
}

Vec3 Rigidbody::position() const {
  if (btRigidBody* b = body()) return FromBt(b->getWorldTransform().getOrigin());
  return gameObject()->worldPosition();
}

void Rigidbody::SetPosition(Vec3 position) {
  // The world notices the moved transform at the next step and teleports the body; reading
  // position() before that already gives the new place.
  gameObject()->SetWorldPosition(position);
  if (btRigidBody* b = body()) {
    // Starting from a copy of the current transform keeps the body's rotation.
    btTransform t = b->getWorldTransform();
    t.setOrigin(ToBt(gameObject()->worldPosition()));
    b->setWorldTransform(t);
    // Bullet keeps a second transform for interpolating poses; left alone, it would still hold the
    // old place.
    b->setInterpolationWorldTransform(t);
    b->activate(true);
  }
}

void Rigidbody::SetRotation(Quat rotation) {
  gameObject()->SetWorldRotation(rotation);
  if (btRigidBody* b = body()) {
    btTransform t = b->getWorldTransform();
    // Read back from the object, so the body takes the rotation the object really ended up with;
    // the origin is kept.
    t.setRotation(ToBt(gameObject()->worldRotation()));
    b->setWorldTransform(t);
    b->setInterpolationWorldTransform(t);
    b->activate(true);
  }
}

#undef HD_BODY

}  // namespace hd
