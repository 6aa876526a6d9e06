// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/game_object.h"

namespace hd {

class Animator;

/// The lights of the seven holes, on the scene's "LightHole" object (its Animator flashes all
/// holes; its children Light_0..Light_6 are the lights). A ball that falls into a hole lights
/// it; the seventh distinct light flashes the row, earns a slot spin and refuses lights for
/// 5 s. During fever every hole is lit and lighting is refused. Main thread only.
class LightHole : public Component {
 public:
  static constexpr int32_t kHoleCount = 7;
  /// Pause after a full row, seconds.
  static constexpr float kCdTime = 5.0f;
  static constexpr const char* kFlashTimerKey = "LightHole_flash";

  static LightHole* Instance() { return s_instance; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Lights hole `index` (a random unlit one for a negative index); returns the hole lit, or
  /// -1 when refused (flash pause, fever, nothing left unlit). The sound always plays.
  int32_t LightAHole(int32_t index);
  /// A uniformly chosen unlit hole, or -1.
  int32_t GetEmptyHole();
  /// Fever display on: every light on, the flash stopped.
  void FeverHoles();
  /// Fever display off: the lights collected before fever come back.
  void RecoverHoles();

  const std::vector<int32_t>& Lights() const { return _lights; }
  bool isFever() const { return _isfever; }
  bool IsLit(int32_t index) const;
  Animator* holeFireAnt() const { return _holeFireAnt; }

 private:
  void AllLight();
  void SetLight(int32_t index, bool on);

  static inline LightHole* s_instance = nullptr;

  Animator* _holeFireAnt = nullptr;
  std::array<GameObject*, kHoleCount> _holes{};
  std::vector<int32_t> _lights;
  std::vector<int32_t> _tmp;
  bool _isfever = false;
  double _lastTime = 0;
};

}  // namespace hd
