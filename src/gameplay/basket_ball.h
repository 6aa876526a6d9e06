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

  void Pause();
  void Resume();

  int32_t IsDollar() const { return _isDollar; }
  /// 1 normal ball, -1 dollar ball; sets the material to match.
  void SetIsDollar(int32_t value);

  /// A catch cube took the ball: it ends where it is.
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
  void End(bool caught);
  void SetCollidersEnabled(bool enabled);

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
  Vec3 _pauseVelocity;
  Vec3 _pauseAngularVelocity;
};

}  // namespace hd
