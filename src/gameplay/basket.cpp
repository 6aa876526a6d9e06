// SPDX-License-Identifier: MIT
#include "gameplay/basket.h"

#include <algorithm>
#include <cmath>

#include "economy/calculate_presenter.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/engine_time.h"

namespace hd {

float Basket::SpeedForRatio(double diamondRatio) {
  if (diamondRatio <= 6000) return 100.0f;
  const double p = std::min(std::max(diamondRatio - 6000, 0.0), 4000.0) / 4000.0;
  return static_cast<float>(p * p * 120 + 100);
}

Basket::Prediction Basket::Predict(float x0, int32_t dir, float speed, float duration) {
  constexpr float len = kEnd - kStart;
  const float distance = speed * duration;
  const float room = dir > 0 ? len - (x0 - kStart) : x0 - kStart;
  if (room >= distance) return {x0 + distance * static_cast<float>(dir), dir};
  const float over = distance - room;
  const float b = std::fmod(over, len);
  // After bouncing at the limit ahead the hoop travels back; an even number of full crossings
  // leaves it moving away from that limit.
  const bool even = static_cast<int64_t>(std::floor(over / len)) % 2 == 0;
  if (dir > 0) return even ? Prediction{kEnd - b, -1} : Prediction{kStart + b, 1};
  return even ? Prediction{kStart + b, 1} : Prediction{kEnd - b, -1};
}

void Basket::Awake() {
  _circle = gameObject()->FindChild("Circle");
  _cloth = gameObject()->FindChild("Net");
  if (_circle == nullptr) _circle = gameObject();
  if (_cloth == nullptr) _cloth = _circle;
}

void Basket::Start() {
  m_len = 200;
  m_start = kStart;
  m_end = kEnd;
  _dir = 1;
  GetBasketSpeed();
}

void Basket::GetBasketSpeed() {
  const double ratio = Player::calc != nullptr ? Player::calc->diamondRatio() : 0;
  _speed = SpeedForRatio(ratio);
  if (Util::DebugLogOn()) {
    if (ratio > 6000) {
      const double p = std::min(std::max(ratio - 6000, 0.0), 4000.0) / 4000.0;
      Util::LogDebug("Basket", "startChangePoint：", 6000, " Speed:", _speed,
                     " diamondRatio:", ratio, " p*p:", p * p);
    } else {
      Util::LogDebug("Basket", "startChangePoint：", 6000, " Speed:", _speed,
                     " diamondRatio:", ratio);
    }
  }
}

void Basket::SetDir(int32_t dir) {
  _dir = dir;
  if (dir == 1) GetBasketSpeed();
}

float Basket::HoopX() const {
  return _circle->worldPosition().x;
}

Vec3 Basket::netPosition() const {
  return _cloth->worldPosition();
}

void Basket::FixedUpdate() {
  if (_isPause) return;
  GameObject* self = gameObject();
  Vec3 position = self->transform().position;
  position.x += static_cast<float>(_dir) * _speed * EngineTime::kFixedDeltaTime;
  self->SetLocalPosition(position);
  // Turns fold the overshoot back inside the limits, so the hoop's path is exactly the one
  // GetEndPos predicts (a plain flip would run up to one step past the limit, and a fast
  // basket would be several units away from where the ball was aimed).
  const float x = HoopX();
  if (x > m_end) {
    _dir = -1;
    position.x -= 2 * (x - m_end);
    self->SetLocalPosition(position);
  } else if (x < m_start) {
    _dir = 1;
    position.x += 2 * (m_start - x);
    self->SetLocalPosition(position);
    GetBasketSpeed();
  }
}

Vec3 Basket::GetEndPos(float duration) {
  _distance = _speed * duration;
  const Vec3 hoop = _circle->worldPosition();
  return {PredictX(hoop.x, _dir, _speed, duration), hoop.y, hoop.z};
}

}  // namespace hd
