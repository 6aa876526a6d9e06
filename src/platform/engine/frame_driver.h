// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace hd {

/// Owns the frame of the engine stand-in, for the headless loop and the window alike:
/// advances the frame clock (and a manual device clock with it), runs the fixed physics
/// steps while the simulation is on, then every object's per-frame work.
/// Frame order: clock, physics steps (FixedUpdate, then the world step), Update, UI clock.
class FrameDriver {
 public:
  static constexpr float kDefaultFrameDelta = 1.0f / 60.0f;
  /// The most simulated time one frame may run, seconds.
  static constexpr float kMaxPhysicsCatchUp = 1.0f / 3.0f;

  /// One frame of `unscaledDelta` seconds.
  void Step(float unscaledDelta = kDefaultFrameDelta);
  /// App sent to the background (true) or back to the foreground (false).
  void SendApplicationPause(bool paused);

  int64_t framesRun() const { return _frames; }
  double gameSeconds() const { return _gameSeconds; }
  int64_t physicsSteps() const { return _physicsSteps; }

 private:
  float _physicsAccumulator = 0;
  int64_t _frames = 0;
  double _gameSeconds = 0;
  int64_t _physicsSteps = 0;
};

}  // namespace hd
