// SPDX-License-Identifier: MIT
#pragma once

namespace hd {

/// Whether the engine steps the 3D physics. The root turns it off while the game is paused by a
/// dialog; the frame driver reads it before each physics step.
struct SimulationSwitch {
  static inline bool physicsEnabled = true;
  /// Steps the physics world by one fixed step of the given seconds; set by the physics layer
  /// when a world exists, so the frame driver needs no knowledge of the physics engine.
  static inline void (*physicsStepper)(float seconds) = nullptr;
};

}  // namespace hd
