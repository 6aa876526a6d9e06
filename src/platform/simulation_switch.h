#pragma once

namespace hd {

/// Whether the engine steps the 3D physics. The root turns it off while the game is paused by a
/// dialog; the frame driver reads it before each physics step.
struct SimulationSwitch {
  static inline bool physicsEnabled = true;
};

}  // namespace hd
