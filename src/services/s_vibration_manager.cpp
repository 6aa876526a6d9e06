// SPDX-License-Identifier: MIT
#include "services/s_vibration_manager.h"

#include "framework/util.h"
#include "platform/engine_time.h"
#include "platform/settings_store.h"

namespace hd {

// The pointer is cleared only while it still names this object, so destroying an older manager
// does not take `instance()` away from one that awoke later.
SVibrationManager::~SVibrationManager() {
  if (s_instance == this) s_instance = nullptr;
}

void SVibrationManager::Awake() {
  s_instance = this;
  // On exactly when the stored value is 1; never stored counts as on.
  _isVibrationOpen = Prefs::Store().GetInt(S_PREF_VIBRATION_OPEN, 1) == 1;
}

void SVibrationManager::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void SVibrationManager::Update() {
  AdvanceLimits(EngineTime::deltaTime());
}

void SVibrationManager::SetVibrationOpen(bool open) {
  // An unchanged value returns here, so the store is written and flushed only on a real change.
  if (open == _isVibrationOpen) return;
  _isVibrationOpen = open;
  ISettingsStore& store = Prefs::Store();
  store.SetInt(S_PREF_VIBRATION_OPEN, open ? 1 : 0);
  store.Flush();
}

void SVibrationManager::Vibrate(bool light) {
  if (light) {
    ++_shortCount;
  } else {
    ++_longCount;
  }
  Util::LogDebug("SVibrationManager", light ? "short vibration" : "default vibration",
                 light ? _shortCount : _longCount);
}

void SVibrationManager::ShortVibrate() {
  if (_isVibrationOpen) Vibrate(true);
}

void SVibrationManager::LongVibrate() {
  if (_isVibrationOpen) Vibrate(false);
}

void SVibrationManager::ShortVibrateLimit(std::string_view key, float duration, int32_t limit) {
  // The switch is tested before the limiter, so requests made while vibration is off never use up
  // the key's allowance.
  if (!_isVibrationOpen) return;
  if (_limits.Request(key, duration, limit)) Vibrate(false);
}

}  // namespace hd
