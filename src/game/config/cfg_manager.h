// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "game/config/json_resource.h"

namespace hd {

/// The static tables (CfgItems, CfgConstValue, CfgMystery, CfgBandit): each is read once, on
/// first use, from the resource "jsonmeta/" + its name and kept for the process. A table
/// whose resource is missing or malformed is logged once and stays empty.
/// A table type T provides `static constexpr std::string_view kName` and a ReadConfig.
/// Main thread only.
class CfgManager {
 public:
  static constexpr std::string_view _path = kJsonMetaPath;

  template <typename T>
  static const T& GetCfg() {
    std::optional<T>& slot = Slot<T>();
    if (!slot) {
      std::optional<T> loaded = LoadJsonResource<T>(T::kName);
      slot = loaded ? std::move(*loaded) : T{};
    }
    return *slot;
  }

  /// Replaces a table for the rest of the process (tests and tester panels).
  template <typename T>
  static void Install(T table) {
    Slot<T>() = std::move(table);
  }

  /// Forgets a table; the next GetCfg reads its resource again (tests).
  template <typename T>
  static void Reset() {
    Slot<T>().reset();
  }

 private:
  template <typename T>
  static std::optional<T>& Slot() {
    static std::optional<T> table;
    return table;
  }
};

}  // namespace hd
