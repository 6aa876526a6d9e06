// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hd {

/// One stored value: the engine's settings hold integers, floats and texts.
using SettingValue = std::variant<int32_t, float, std::string>;

/// The engine's per-app key-value store. Writes are visible to reads at once and reach
/// disk only on Flush. A key holds one value of one type; writing another type replaces it.
/// Main thread only.
class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;

  virtual std::optional<SettingValue> Get(std::string_view key) const = 0;
  virtual void Set(std::string_view key, SettingValue value) = 0;
  virtual void Delete(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  /// Every key and value in key order (for --dump-store and tests).
  virtual std::vector<std::pair<std::string, SettingValue>> Entries() const = 0;
  /// Makes every write so far durable as one unit. Returns false (and logs) on failure.
  virtual bool Flush() = 0;

  bool HasKey(std::string_view key) const { return Get(key).has_value(); }
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int32_t value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
};

/// Where game code reaches the store. The executable installs the SQLite store at start-up;
/// until something is installed an in-memory store is used, which is what tests get.
class Prefs {
 public:
  static ISettingsStore& Store();
  static void Install(std::unique_ptr<ISettingsStore> store);
  /// Drops the installed store and returns to a fresh in-memory one.
  static void Reset();
};

}  // namespace hd
