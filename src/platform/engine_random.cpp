// SPDX-License-Identifier: MIT
#include "platform/engine_random.h"

namespace hd {
namespace {

EngineRandom::Engine& Shared() {
  static EngineRandom::Engine engine{std::random_device{}()};
  return engine;
}

}  // namespace

EngineRandom::Engine& EngineRandom::Generator() {
  return Shared();
}

void EngineRandom::Seed(uint64_t seed) {
  Shared().seed(seed);
}

int32_t EngineRandom::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // 64-bit span so [INT32_MIN, INT32_MAX) does not overflow.
  std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
  return static_cast<int32_t>(dist(Shared()));
}

float EngineRandom::Value() {
  // Inclusive of 1 like the engine's generator: 2^24 + 1 evenly spaced floats.
  std::uniform_int_distribution<uint32_t> dist(0, 1u << 24);
  return static_cast<float>(dist(Shared())) / static_cast<float>(1u << 24);
}

}  // namespace hd
