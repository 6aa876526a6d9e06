// SPDX-License-Identifier: MIT
#include "platform/memory_settings_store.h"

namespace hd {

std::optional<SettingValue> MemorySettingsStore::Get(std::string_view key) const {
  // The map's transparent comparator (std::less<>) lets find take the string_view directly,
  // without building a string.
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::Set(std::string_view key, SettingValue value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    // Only a new key needs its own string; an existing entry keeps its key and has its value
    // replaced.
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void MemorySettingsStore::Delete(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
}

void MemorySettingsStore::DeleteAll() {
  _values.clear();
}

std::vector<std::pair<std::string, SettingValue>> MemorySettingsStore::Entries() const {
  // Copies the pairs in ascending key order, so later changes to the store do not affect the
  // result.
  return {_values.begin(), _values.end()};
}

bool MemorySettingsStore::Flush() {
  ++_flushCount;
  return true;
}

}  // namespace hd
