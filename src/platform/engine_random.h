// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>

namespace hd {

/// The engine's shared random generator. Seedable so a headless run with --seed repeats
/// exactly; unseeded it starts from the system's entropy. Main thread only.
class EngineRandom {
 public:
  using Engine = std::mt19937_64;

  static Engine& Generator();
  static void Seed(uint64_t seed);
  /// Uniform integer in [min, max); min when the range is empty.
  static int32_t Range(int32_t min, int32_t max);
  /// Uniform float in [0, 1].
  static float Value();
};

}  // namespace hd
