// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace hd {

/// The moving basket: slides its hoop between x = -100 and 100 at a speed that rises as the
/// diamond ratio nears the target, and predicts where the hoop will be when a ball thrown now
/// arrives. Moves once per physics step (FixedUpdate, before the world step).
class Basket : public Component {
 public:
  static constexpr float kStart = -100.0f;
  static constexpr float kEnd = 100.0f;

  /// The speed for a diamond ratio: 100 up to 6000, then 100 + 120 p² with
  /// p = (r - 6000) / 4000 clamped to [0, 1] (130 at 8000, 220 from 10000).
  static float SpeedForRatio(double diamondRatio);
  /// The closed-form prediction: the hoop at `x0` moving `dir` at `speed`, `duration` seconds
  /// later, turning exactly at the limits.
  static float PredictX(float x0, int32_t dir, float speed, float duration) {
    return Predict(x0, dir, speed, duration).x;
  }
  struct Prediction {
    float x;
    int32_t dir;
  };
  /// The same, with the direction the hoop moves in then.
  static Prediction Predict(float x0, int32_t dir, float speed, float duration);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  /// The hoop's predicted position after `duration` seconds (the controller's flight time).
  Vec3 GetEndPos(float duration);

  int32_t m_dir() const { return _dir; }
  /// Setting 1 also re-reads the speed.
  void SetDir(int32_t dir);
  float speed() const { return _speed; }
  /// Re-reads the speed from the current diamond ratio.
  void GetBasketSpeed();

  GameObject* m_circle() const { return _circle; }
  /// The net: the centre for frame contacts.
  GameObject* cloth() const { return _cloth; }
  Vec3 netPosition() const;
  float m_distance() const { return _distance; }
  /// The hoop's velocity along x right now (0 while paused).
  float velocityX() const { return _isPause ? 0.0f : static_cast<float>(_dir) * _speed; }

  void Pause() { _isPause = true; }
  void Resume() { _isPause = false; }
  bool isPause() const { return _isPause; }

  float m_start = kStart;
  float m_end = kEnd;
  float m_len = kEnd - kStart;

 private:
  float HoopX() const;

  GameObject* _circle = nullptr;
  GameObject* _cloth = nullptr;
  int32_t _dir = 1;
  float _speed = 100.0f;
  float _distance = 0;
  bool _isPause = false;
};

}  // namespace hd
