// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/util.h"
#include "platform/math.h"

namespace hd {

/// A mystery reward candidate with its normalised chance.
struct MysteryWeight {
  int32_t type = 0;
  float pre = 0;
  std::string logName;
};

/// Small operations shared by the scene: sounds by name, shuffling, mystery weights.
class ExtendTools {
 public:
  /// The UI sound "Sound/" + name; nothing when no audio manager exists (tests, tools).
  static void PlaySound(std::string_view name);
  /// The music clip "Sound/" + name.
  static void PlayBgSound(std::string_view name);

  /// Shuffles in place: every position swaps with a uniformly chosen one (0..count-1).
  /// Lists of 0 or 1 elements are left alone. Returns `list`.
  template <typename T>
  static std::vector<T>& Disorder(std::vector<T>& list) {
    return Disorder(list.data(), list.size()), list;
  }
  template <typename T>
  static void Disorder(T* items, size_t count) {
    if (count < 2) return;
    const auto n = static_cast<int32_t>(count);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = RandomUtil::Range(0, n);
      std::swap(items[i], items[j]);
    }
  }

  /// A uniformly random direction (unit length), from the shared generator.
  static Vec3 RandomOnUnitSphere();

  /// Fills `list` with the mystery table's item types and their weights divided by the sum:
  /// `weight_1` while the player holds fewer than `min` items of the type, else `weight_2`.
  /// A sum of 0 leaves the list empty.
  static void GetMysteryWeights(std::vector<MysteryWeight>& list);
};

}  // namespace hd
