// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace hd {

/// The frame clock of the engine stand-in. The driver (headless loop or window) calls
/// BeginFrame once per frame; game code only reads. Main thread only.
class EngineTime {
 public:
  /// Scaled frame delta in seconds (unscaled × timeScale).
  static float deltaTime() { return s_deltaTime; }
  /// Real frame delta in seconds, unaffected by timeScale.
  static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
  static float timeScale() { return s_timeScale; }
  static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
  /// Scaled seconds since the first frame.
  static double time() { return s_time; }
  /// Unscaled seconds since the first frame.
  static double unscaledTime() { return s_unscaledTime; }
  static int64_t frameCount() { return s_frameCount; }

  static void BeginFrame(float unscaledDelta);
  /// Back to the state of a fresh process (tests, new sessions).
  static void Reset();

  /// Fixed physics step of the engine, seconds.
  static constexpr float kFixedDeltaTime = 0.02f;

 private:
  static inline float s_deltaTime = 0;
  static inline float s_unscaledDeltaTime = 0;
  static inline float s_timeScale = 1;
  static inline double s_time = 0;
  static inline double s_unscaledTime = 0;
  static inline int64_t s_frameCount = 0;
};

}  // namespace hd
