// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math.h"

class btDiscreteDynamicsWorld;

namespace hd {

class Collider;
class Rigidbody;

/// World-wide settings, read from the scene's "physics" block. The defaults suit this game's
/// units (about a centimetre): Bullet is tuned for bodies of 0.05–10 units under gravity 9.8,
/// so everything velocity-like is scaled up by ~100 here, or piles of balls never sleep.
struct PhysicsSettings {
  Vec3 gravity{0, -350, 0};
  /// Sleep below these speeds (units/s, rad/s) for two seconds. Bullet's defaults 0.8 / 1.0
  /// would keep every resting ball awake at these units.
  float linearSleepThreshold = 80.0f;
  float angularSleepThreshold = 4.0f;
  /// Continuous collision starts when a sphere moves more than this × its radius in a step;
  /// the swept sphere is this × the radius (never 0).
  float ccdMotionFactor = 1.0f;
  float ccdSweptFactor = 0.2f;
  int solverIterations = 10;
};

/// The physics world over Bullet (float build). One fixed step is 0.02 s; Step runs exactly
/// one. The frame driver calls it after the scene's FixedUpdate hooks (the world registers
/// itself as the driver's physics stepper when it is created). Main thread only.
///
/// Per step, in this order: bring Bullet up to date with the scene (new colliders and bodies
/// in registration order, objects switched on or off, transforms moved by code), simulate one
/// tick, write the bodies' poses back to their objects, then deliver OnTriggerEnter and
/// OnCollisionEnter reports in a fixed order. Reports never run inside Bullet's callbacks;
/// destruction they request waits until all are delivered.
///
/// Enter detection compares the touching pairs (contact manifolds with points) of this tick
/// with the previous one; an object leaving the world (inactive, destroyed, collider off,
/// despawned and respawned) forgets its pairs, so its next touch is a new arrival.
///
/// Determinism: bodies are inserted in a fixed order and the solver's order randomisation
/// stays off, so the same inputs give the same run. After warm-up a step allocates nothing
/// on our side (scratch vectors are cleared, not rebuilt).
class PhysicsWorld {
 public:
  static constexpr float kFixedStep = 0.02f;

  /// The shared world, created on first use.
  static PhysicsWorld& Instance();
  /// The shared world if it exists (components detaching at shutdown use this).
  static PhysicsWorld* Current();
  /// Destroys the shared world and starts a fresh one (tests, a new scene). Components still
  /// registered with the old world are detached and no longer simulate.
  static void ResetInstance();

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Configure(const PhysicsSettings& settings);
  const PhysicsSettings& settings() const { return _settings; }
  Vec3 gravity() const { return _settings.gravity; }
  void SetGravity(Vec3 gravity);

  /// The physics switch (SimulationSwitch, which the game root's running switch drives):
  /// while off, Step does nothing; bodies keep their state and reports stop.
  static void SetSimulationEnabled(bool enabled);
  static bool simulationEnabled();

  /// One fixed step (see the class comment). Does nothing while the simulation is off.
  void Step();

  // Statistics for tests and benchmarks.
  int64_t stepCount() const { return _stepCount; }
  /// Collision objects currently in Bullet's world.
  int objectsInWorld() const;
  /// Touching pairs found in the last step, and reports delivered.
  int lastPairCount() const { return _lastPairCount; }
  int lastReportCount() const { return _lastReportCount; }
  /// Reserved capacity of the per-step scratch (grows only when a step needs more).
  size_t scratchCapacity() const;

  btDiscreteDynamicsWorld* bulletWorld();

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  // Registration from the components (Awake / OnDestroy).
  void Register(Collider* collider);
  void Unregister(Collider* collider);
  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);
  void DetachAll();

  // Immediate access for Rigidbody; nullptr while its body is not built yet.
  void* BodyOf(const Rigidbody* body) const;
  void ApplyGravityFlag(Rigidbody* body);

  PhysicsSettings _settings;
  int64_t _stepCount = 0;
  int _lastPairCount = 0;
  int _lastReportCount = 0;
  std::unique_ptr<Impl> _impl;
};

}  // namespace hd
