// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/scene/game_object.h"

class btRigidBody;

namespace hd {

/// How AddForce and AddTorque apply their vector (the engine's four modes).
enum class ForceMode {
  Force,           // mass × length / s², spread over the next step
  Acceleration,    // length / s², over the next step, mass ignored
  Impulse,         // mass × length / s, at once
  VelocityChange,  // length / s, at once, mass ignored
};

/// Makes its object a simulated body. Its shape is the first solid (non-trigger) collider on
/// the same object; disabling that collider keeps the body moving (velocity, spin) while it
/// touches nothing, which is how a waiting ball spins in place.
///
/// Every setter works before the first physics step too (the values are applied when the
/// body is built). Velocities are in world units per second, angular ones in radians per
/// second. After each step the body's pose is written to the object's transform; moving the
/// object's transform from code teleports the body at the next step.
class Rigidbody : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  float mass() const { return _mass; }
  void SetMass(float mass);

  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 angularVelocity);

  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity);
  /// A kinematic body is moved by its transform only and pushes dynamic bodies.
  bool isKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic);

  /// Linear and angular drag per second, as in the engine: velocity shrinks by
  /// 1 / (1 + drag × dt) per step, approximately.
  float drag() const { return _drag; }
  float angularDrag() const { return _angularDrag; }
  void SetDrag(float drag, float angularDrag);

  /// Continuous collision for fast small spheres (swept against thin walls). Thresholds are
  /// derived from the sphere's radius and the world's settings.
  bool continuous() const { return _continuous; }
  void SetContinuous(bool continuous);

  /// Below both speeds for two seconds the body sleeps (costs nothing until touched or woken).
  /// Negative values use the world's defaults, which are scaled to the game's units.
  void SetSleepThresholds(float linear, float angular);
  float linearSleepThreshold() const { return _linearSleep; }
  float angularSleepThreshold() const { return _angularSleep; }
  bool canSleep() const { return _canSleep; }
  void SetCanSleep(bool canSleep);
  bool IsSleeping() const;
  void WakeUp();

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  /// World position of the body (the object's, before the first step).
  Vec3 position() const;
  /// Teleports body and object at once.
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);

  /// Bumped by changes that need the body rebuilt (mass, kinematic flag, continuous, sleep).
  uint32_t revision() const { return _revision; }

 private:
  friend class PhysicsWorld;
  /// The Bullet body once built (dynamic or kinematic), else nullptr.
  btRigidBody* body() const;

  float _mass = 1.0f;
  bool _useGravity = true;
  bool _isKinematic = false;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _continuous = false;
  bool _canSleep = true;
  float _linearSleep = -1.0f;
  float _angularSleep = -1.0f;
  // Motion kept here while no body exists yet (or across a rebuild).
  Vec3 _velocity;
  Vec3 _angularVelocity;
  Vec3 _pendingForce;
  Vec3 _pendingTorque;
  uint32_t _revision = 1;
  uint32_t _slot = UINT32_MAX;
};

}  // namespace hd
