// SPDX-License-Identifier: MIT
#include "framework/s_data_manager.h"

#include "platform/base64.h"
#include "platform/engine_time.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace hd {

void ISDataOption::SetDirty(bool saveOnUpdate) {
  isDirty = true;
  // Filling the wait makes the next Update write the record: with the default interval, 10 plus
  // the frame's delta is at least 10. Without it, the time already waited is kept.
  if (saveOnUpdate) savePassTime = saveInterval;
}

void ISDataOption::SaveNow() {
  SDataManager::SaveDataNow(*this);
}

void SDataManager::CheckInit() {
  if (_isInit) return;
  _isInit = true;
  LoadAllData();
}

void SDataManager::LoadAllData() {
  for (auto& option : _options)
    LoadData(*option);
}

void SDataManager::LoadData(ISDataOption& option) {
  const std::optional<SettingValue> stored = Prefs::Store().Get(option.name);
  // Reset before any early return, so a missing, empty or unreadable value leaves the declared
  // defaults and not what the record held before a reload.
  option.ResetData();
  if (!stored) return;
  const std::string* text = std::get_if<std::string>(&*stored);
  if (text == nullptr) {
    ReportBadStoredValue("DataManager", option.name, *stored, "is a number, not a text");
    return;
  }
  if (text->empty()) return;
  const std::optional<std::string> json = base64::Decode(*text);
  if (!json) {
    ReportBadStoredValue("DataManager", option.name, *stored, "is not valid Base64");
    return;
  }
  if (!utf8::IsValid(*json)) {
    ReportBadStoredValue("DataManager", option.name, *stored, "is not valid UTF-8");
    return;
  }
  if (auto error = option.DecodeJson(*json)) {
    option.ResetData();
    ReportBadStoredValue("DataManager", option.name, *stored, "is not a valid record: " + *error);
    return;
  }
  if (const std::string problems = option.ClampToRanges(); !problems.empty()) {
    // The backup is taken from the stored value before the next Update writes the clamped record
    // over it under the same key. A stored gold of -5 thus stays readable in the backup while the
    // record goes on with 0.
    const std::string backup = KeepBadStoredValue(option.name, *stored);
    log::Error("DataManager: stored record \"" + option.name + "\" has numbers out of range (" +
               problems + "); kept under \"" + backup + "\", the rest of the record is used");
    option.SetDirty(true);
  }
}

void SDataManager::Update() {
  const float dt = EngineTime::unscaledDeltaTime();
  for (auto& option : _options) {
    if (!option->isDirty) continue;
    option->savePassTime += dt;
    if (option->savePassTime >= option->saveInterval) {
      option->savePassTime = 0;
      option->isDirty = false;
      SaveData(*option);
    }
  }
  FlushIfNeeded();
}

void SDataManager::SaveData(ISDataOption& option) {
  Prefs::Store().SetString(option.name, base64::Encode(option.EncodeJson()));
  NeedFlushData();
}

void SDataManager::SaveDataNow(ISDataOption& option) {
  // A clean record is not written. Resetting the wait gives the next change a full interval again.
  // The text only reaches the store here; the flush waits for FlushIfNeeded.
  if (!option.isDirty) return;
  option.isDirty = false;
  option.savePassTime = 0;
  SaveData(option);
}

void SDataManager::SaveAllDataNow() {
  for (auto& option : _options)
    SaveDataNow(*option);
}

void SDataManager::SaveAllDataOnFrame() {
  for (auto& option : _options) {
    // Only fills the wait; encoding and writing happen in the next Update, unlike SaveAllDataNow,
    // which writes at once.
    if (option->isDirty) option->savePassTime = option->saveInterval;
  }
}

void SDataManager::FlushIfNeeded() {
  if (!_needFlushData) return;
  _needFlushData = false;
  // A failed flush is logged by the store, which keeps the changes pending: the next flush
  // writes them together with whatever came after.
  Prefs::Store().Flush();
}

ISDataOption* SDataManager::FindOption(std::string_view name) {
  for (auto& option : _options) {
    if (option->name == name) return option.get();
  }
  return nullptr;
}

std::string SDataManager::KeepBadStoredValue(std::string_view key, const SettingValue& value) {
  ISettingsStore& store = Prefs::Store();
  const std::string base = std::string(key) + ".corrupt";
  std::string backup = base;
  // Stops at the first key that is free or already holds this same value, so meeting the same bad
  // text on every start adds no copies. If GameData.corrupt holds other text, GameData.corrupt.2
  // is tried, then GameData.corrupt.3.
  for (int n = 2;; ++n) {
    const std::optional<SettingValue> existing = store.Get(backup);
    if (!existing || *existing == value) break;
    backup = base + "." + std::to_string(n);
  }
  store.Set(backup, value);
  NeedFlushData();
  return backup;
}

void SDataManager::ReportBadStoredValue(std::string_view owner, std::string_view key,
                                        const SettingValue& value, std::string_view what) {
  const std::string backup = KeepBadStoredValue(key, value);
  std::string message(owner);
  message.append(": stored record \"").append(key).append("\" ").append(what);
  message.append("; kept under \"").append(backup).append("\", starting fresh");
  log::Error(message);
}

void SDataManager::ResetShared() {
  // Destroys the options, so pointers handed out by AddOption or FindOption must not be used
  // afterwards. A manager's own _isInit is untouched.
  _options.clear();
  _needFlushData = false;
}

}  // namespace hd
