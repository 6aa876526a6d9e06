#pragma once

namespace hd {

/// Turns frame time into fixed 0.02 s steps. Each step runs the scene's FixedUpdate hooks,
/// then the physics world's Step (which does nothing while the physics switch is off, so the
/// hooks keep running, as they do in the engine the game was made for). Main thread only.
class FixedStepLoop {
 public:
  /// A long hitch is not caught up in full: at most this many steps run per frame and the
  /// rest of the time is dropped, so a slow frame cannot snowball into slower ones.
  static constexpr int kMaxStepsPerFrame = 10;

  static FixedStepLoop& Instance();

  /// Adds the frame's scaled delta and runs the steps that fit. Returns how many ran.
  int Advance(float scaledDelta);
  /// Runs exactly one step now (tests, tools).
  void RunOneStep();
  /// Time carried over to the next frame, seconds.
  double accumulated() const { return _accumulator; }
  void Reset() { _accumulator = 0; }

 private:
  double _accumulator = 0;
};

}  // namespace hd
