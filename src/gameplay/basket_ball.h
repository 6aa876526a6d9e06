// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/ball_data.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace hd {

class MeshRenderer;
class Rigidbody;
class SphereCollider;

/// The thrown ball: launched on an arc that reaches the aimed point after the controller's
/// flight time, it decides perfect, good or miss from the hoop's three trigger volumes and the
/// frame, reports the result to the root, and when it lands on the floor (layer "Wood") asks
/// the controller to drop the paying balls and goes back to the pool.
///
/// The result is decided once, when the ball enters "Hit_2" after passing "Hit_0" and
/// "Hit_1"; the landing pays what was shown (5 for a perfect, 3 for a good, 1 for a miss).
class BasketBall : public Component {
 public:
  /// Frame contacts farther than this from the net's x spoil a perfect.
  static constexpr float kFrameSpoilX = 15.0f;
  /// ... as do contacts this far above the net.
  static constexpr float kFrameSpoilY = 245.0f;
  /// Spoiling contacts nearer than this are pushed toward the centre.
  static constexpr float kFramePushRange = 40.0f;
  /// The push toward the centre after a spoiling frame contact, units per second.
  static float s_framePush;
  /// Guidance near the hoop (see SetAimOffset): the band above and below the ring where it
  /// acts, the shortest time it allows to close an error, and the time a ball that touched
  /// the frame is given to roll off the rim into the ring.
  static constexpr float kGuideTop = 60.0f;
  static constexpr float kGuideBottom = -45.0f;
  static constexpr float kGuideDepth = 40.0f;
  /// The ball matches the hoop's motion this long before it reaches the ring's plane.
  static constexpr float kCatchLead = 0.2f;
  /// Time constants of holding the ball at its aim while it passes the hoop, and of rolling a
  /// ball that touched the frame off the rim toward the centre.
  static constexpr float kHoldTime = 0.05f;
  static constexpr float kRollInTime = 0.12f;
  /// Aims farther than this from the hoop's centre are not guided (misses).
  static constexpr float kGuideMaxOffset = 30.0f;
  /// A ball still in play after this long is ended by the scene's clean-up, simulated seconds.
  static constexpr float kMaxFlightSeconds = 4.5f;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(const Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  /// The ball rests at `pos` spinning slowly, without gravity and touching nothing.
  void MakeWaiting(Vec3 pos);
  /// Launches from `s_pos` so that the ball is at `e_pos` after the flight time.
  void Shoot(Vec3 s_pos, Vec3 e_pos);
  /// The launch velocity for that arc under gravity `g` (y), exact for the physics world's
  /// fixed step: its integrator adds one step's worth of gravity before it moves.
  static Vec3 LaunchVelocity(Vec3 s_pos, Vec3 e_pos, float duration, float g, float step);

  /// Where the ball was aimed relative to the hoop's predicted centre (x). A ball aimed into
  /// or onto the ring homes in on the moving hoop: the hoop moves up to ~220 units/s sideways,
  /// several times the ball's own sideways speed, so a plain arc that meets the hoop's centre
  /// at the arrival time crosses the ring at an angle and the rim or the net sweeps into it.
  /// The homing curves the ball's sideways path so it arrives moving with the hoop at its aim
  /// offset, then holds it there through the ring and the net; a ball that touched the frame
  /// rolls off the rim toward the centre. Misses (aimed farther off) fly the plain arc.
  void SetAimOffset(float offset) { _aimOffset = offset; }
  float aimOffset() const { return _aimOffset; }

  void Pause();
  void Resume();

  int32_t IsDollar() const { return _isDollar; }
  /// 1 normal ball, -1 dollar ball; sets the material to match.
  void SetIsDollar(int32_t value);

  /// A catch cube took the ball: it ends where it is, paying nothing.
  void Lost();

  /// How the shot was aimed: 0 perfect, 1 good, 2 miss.
  int32_t BallType = kAimPerfect;
  bool IsPerfectZero = false;
  /// The drawn outcome code (for the fidelity counters); -1 before the first throw.
  int32_t drawnOutcome = -1;

  bool hit0() const { return _hit_0; }
  bool hit1() const { return _hit_1; }
  bool hit2() const { return _hit_2; }
  bool frame() const { return _frame; }
  bool isChecked() const { return isCheckedFlag; }
  bool inFlight() const { return _inFlight; }
  bool isPause() const { return _isPause; }
  /// The decided outcome code, or -1 while undecided.
  int32_t decided() const { return _decided; }
  /// Frame contact rule at ball position `ball` for the net at `net`; pushes when spoiled
  /// near the centre. Separate from the physics report so tests can drive it.
  void OnFrameContact(Vec3 ball, Vec3 net);

 private:
  void OnHit2();
  void CheckResult();
  /// Back to the pool. A ball that landed pays its drop balls; a `lost` one (caught by a
  /// catch cube, or ended by the clean-up) pays nothing.
  void End(bool lost);
  void SetCollidersEnabled(bool enabled);
  void Guide();

  Rigidbody* _rig = nullptr;
  MeshRenderer* _renderer = nullptr;
  std::vector<SphereCollider*> _colliders;
  Quat _initialRotation;
  int32_t _isDollar = 1;
  bool _hit_0 = false;
  bool _hit_1 = false;
  bool _hit_2 = false;
  bool _frame = false;
  bool isCheckedFlag = false;
  int32_t _decided = -1;
  bool _inFlight = false;
  bool _isPause = false;
  int32_t _flightSteps = 0;
  float _aimOffset = 0;
  Vec3 _pauseVelocity;
  Vec3 _pauseAngularVelocity;
};

}  // namespace hd
