// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace hd {

class Rigidbody;
class SphereCollider;

/// What drop balls and mystery balls share: put in play at a drop position, frozen and
/// continued with the scene, a rate-limited collision sound, the hole they fall into, and the
/// clean-up of a ball that stays out too long or reaches a catch cube.
class FallingBall : public Component {
 public:
  /// (90, 90, 0) degrees: the orientation given at each drop.
  static Quat StartRotation();
  /// A ball still falling after this long is taken out of play (simulated seconds).
  static constexpr float kMaxFallSeconds = 9.5f;
  /// Drops start up to this far left or right of their drop position: the board is
  /// deterministic, and without it each position would always feed the same hole.
  static constexpr float kDropJitter = 2.0f;
  /// Slower than this (units/s) for kRestSteps physics steps counts as stuck; the nudge.
  static constexpr float kRestSpeed = 6.0f;
  static constexpr int32_t kRestSteps = 25;
  static constexpr float kNudgeSpeed = 40.0f;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(const Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  void Pause();
  void Resume();
  /// A catch cube took the ball: back to the pool without paying.
  void Lost();

  bool isActive() const { return _isActive; }
  /// Hole number of a collider name "Hole_<n>", or -1.
  static int32_t HoleIndex(std::string_view name);
  /// The collision sound's rule: at most one per 0.3 s and only after moving more than 0.5.
  /// Returns whether the sound plays at engine time `now` and position `pos`.
  bool TryCollisionSound(double now, Vec3 pos);

 protected:
  /// Puts the ball in play at `pos`.
  void StartDrop(Vec3 pos);
  /// The ball fell into hole `index` (already out of play and back in its pool).
  virtual void OnHole(int32_t index) = 0;
  /// Leaves play: back to the pool and out of the scene's lists.
  virtual void Release() = 0;
  virtual void CountLost() = 0;
  /// Stops the body and parks it at the origin before the object goes back to its pool.
  void ResetBody();

  Rigidbody* _rig = nullptr;
  std::vector<SphereCollider*> _colliders;
  bool _isActive = false;
  int32_t _fallSteps = 0;
  int32_t _slowSteps = 0;

 private:
  void SetCollidersEnabled(bool enabled);
  void RecordEnd();

  bool _isPause = false;
  Vec3 _pauseVelocity;
  Vec3 _pauseAngularVelocity;
  double _lastSoundTime = -1;
  Vec3 _lastPos;
};

/// A drop ball: pays the hole it falls into (gold, or diamond atoms for a dollar ball).
class Small final : public FallingBall {
 public:
  /// Puts the ball in play at `pos` as a gold ball (`isCoin`) or a dollar ball.
  void Drop(Vec3 pos, bool isCoin);
  bool isDollar = false;

 protected:
  void OnHole(int32_t index) override;
  void Release() override;
  void CountLost() override;

 private:
  /// Out of the dollar-ball list, back to the pool, counted as ended.
  void LeavePlay();
};

}  // namespace hd
