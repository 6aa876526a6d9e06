// SPDX-License-Identifier: MIT
#include "platform/settings_store.h"

#include "platform/memory_settings_store.h"

namespace hd {

int32_t ISettingsStore::GetInt(std::string_view key, int32_t fallback) const {
  auto value = Get(key);
  // A value of another type counts as missing and is not converted: a key holding the float 2.0
  // gives the fallback here, just as an absent key does. GetFloat and GetString keep the same
  // rule.
  if (value && std::holds_alternative<int32_t>(*value)) return std::get<int32_t>(*value);
  return fallback;
}

float ISettingsStore::GetFloat(std::string_view key, float fallback) const {
  auto value = Get(key);
  if (value && std::holds_alternative<float>(*value)) return std::get<float>(*value);
  return fallback;
}

std::string ISettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto value = Get(key);
  if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
  return std::string(fallback);
}

namespace {

std::unique_ptr<ISettingsStore>& Installed() {
  static std::unique_ptr<ISettingsStore> store;
  return store;
}

}  // namespace

ISettingsStore& Prefs::Store() {
  auto& store = Installed();
  // Runs on first use, and again if Install was given a null pointer. The returned reference ends
  // with its store, so do not keep it across Install or Reset.
  if (!store) store = std::make_unique<MemorySettingsStore>();
  return *store;
}

void Prefs::Install(std::unique_ptr<ISettingsStore> store) {
  Installed() = std::move(store);
}

void Prefs::Reset() {
  Installed() = std::make_unique<MemorySettingsStore>();
}

}  // namespace hd
