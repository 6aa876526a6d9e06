// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/scene/game_object.h"
#include "services/rate_limit.h"

namespace hd {

/// Vibration requests of the game, with the player's switch and per-key rate limits.
///
/// A desktop has no vibration motor: requests that pass the switch and the limits are counted
/// and written to the debug log, nothing else. Attached once to the root's persistent
/// "[GPlayer]" object and reached through `instance()` (null before that). Main thread only.
class SVibrationManager : public Component {
 public:
  static constexpr std::string_view S_PREF_VIBRATION_OPEN = "S_PREF_VIBRATION_OPEN";

  static SVibrationManager* instance() { return s_instance; }

  SVibrationManager() = default;
  ~SVibrationManager() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Stored as 1 or 0 and saved at once when changed.
  bool isVibrationOpen() const { return _isVibrationOpen; }
  void SetVibrationOpen(bool open);

  /// A light, short pulse.
  void ShortVibrate();
  /// The platform's default vibration.
  void LongVibrate();
  /// The default vibration, at most `limit` at once per key, one more per `duration` seconds.
  void ShortVibrateLimit(std::string_view key, float duration, int32_t limit);

  /// Vibrations given so far (what a phone would have felt).
  int64_t shortCount() const { return _shortCount; }
  int64_t longCount() const { return _longCount; }
  const RateLimiter& limits() const { return _limits; }

  /// Grows the rate-limit windows by `dt` (Update does it with the frame time).
  void AdvanceLimits(float dt) { _limits.Advance(dt); }

 private:
  void Vibrate(bool light);

  static inline SVibrationManager* s_instance = nullptr;

  bool _isVibrationOpen = true;
  RateLimiter _limits;
  int64_t _shortCount = 0;
  int64_t _longCount = 0;
};

}  // namespace hd
