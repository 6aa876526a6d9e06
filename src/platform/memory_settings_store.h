// SPDX-License-Identifier: MIT
#pragma once

#include <map>

#include "platform/settings_store.h"

namespace hd {

/// A store that lives only in memory. Flush succeeds and counts the calls so tests can
/// check how often the game asked for durability.
class MemorySettingsStore : public ISettingsStore {
 public:
  std::optional<SettingValue> Get(std::string_view key) const override;
  void Set(std::string_view key, SettingValue value) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, SettingValue>> Entries() const override;
  bool Flush() override;

  int flushCount() const { return _flushCount; }

 private:
  std::map<std::string, SettingValue, std::less<>> _values;
  int _flushCount = 0;
};

}  // namespace hd
