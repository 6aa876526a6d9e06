// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/record_json.h"
#include "framework/record_ranges.h"
#include "platform/settings_store.h"

namespace hd {

/// One persisted record: its stored-settings key and its save bookkeeping. The record itself
/// lives in SDataOption<T>::data; the manager reaches it only through the type-erased codec
/// below. Main thread only.
class ISDataOption {
 public:
  explicit ISDataOption(std::string optionName) : name(std::move(optionName)) {}
  virtual ~ISDataOption() = default;
  ISDataOption(const ISDataOption&) = delete;
  ISDataOption& operator=(const ISDataOption&) = delete;

  /// The record changed since its last save.
  bool isDirty = false;
  /// How long a dirty record waits before it is written, seconds of unscaled time.
  float saveInterval = 10;
  /// Time waited so far.
  float savePassTime = 0;
  /// The stored-settings key of the record.
  std::string name;

  /// Marks the record changed. With `saveOnUpdate` it is written on the next frame, otherwise
  /// once it has waited `saveInterval`. Marking it again while it waits does not restart the
  /// wait.
  void SetDirty(bool saveOnUpdate);
  /// Writes the record now if it is dirty (SDataManager::SaveDataNow).
  void SaveNow();

  virtual const std::type_info& dataType() const = 0;
  /// The record as JSON text.
  virtual std::string EncodeJson() const = 0;
  /// Replaces the record from JSON text. On failure the record is unchanged and the reason
  /// is returned.
  virtual std::optional<std::string> DecodeJson(std::string_view json) = 0;
  /// Back to a new record with its declared defaults.
  virtual void ResetData() = 0;
  /// Brings every stored number into its valid range (record_ranges.h); returns what was
  /// changed, empty when nothing was.
  virtual std::string ClampToRanges() = 0;
};

template <record_json::Record T>
class SDataOption final : public ISDataOption {
 public:
  using ISDataOption::ISDataOption;

  /// The live record. Owners change it and call SetDirty(true).
  T data{};

  const std::type_info& dataType() const override { return typeid(T); }
  std::string EncodeJson() const override { return record_json::ToJsonText(data); }
  std::optional<std::string> DecodeJson(std::string_view json) override {
    return record_json::FromJsonText(json, data);
  }
  void ResetData() override { data = T{}; }
  std::string ClampToRanges() override { return record_ranges::ClampToRanges(data); }
};

/// Keeps every registered record in the stored settings (Prefs::Store()) as Base64 of its
/// UTF-8 JSON, writing dirty ones from the per-frame Update and flushing the store once at
/// the end of a frame that wrote anything. The option list is shared by every instance;
/// the game's DataManager registers its records in its constructor. Main thread only.
///
/// Stored text that cannot be read (not Base64, not UTF-8, not JSON, a field of the wrong
/// type) never stops the game: the error is logged with the key, the text is copied unchanged
/// to a backup key ("GameData.corrupt") and the record starts fresh. A record that reads but
/// holds a number outside its range (a negative balance, a time past 2100) gets the same
/// backup and an error naming each field; those fields are clamped (record_ranges.h), the rest
/// is kept, and the record is saved again on the next frame.
class SDataManager {
 public:
  virtual ~SDataManager() = default;

  /// Registers a record under the stored-settings key `name`. The option is owned by the
  /// shared list and lives until ResetShared.
  template <record_json::Record T>
  static SDataOption<T>* AddOption(std::string name) {
    auto option = std::make_unique<SDataOption<T>>(std::move(name));
    SDataOption<T>* raw = option.get();
    _options.push_back(std::move(option));
    return raw;
  }

  /// Once: marks initialised and loads every record.
  void CheckInit();
  bool isInit() const { return _isInit; }
  /// LoadData for every option in registration order.
  void LoadAllData();
  /// Reads the record of `option` from the store; a missing or empty value gives a fresh one.
  void LoadData(ISDataOption& option);

  /// The per-frame save step: advances the wait of dirty records by the frame's unscaled
  /// delta, writes the ones that are due in registration order, then flushes once if
  /// anything asked for it. Allocates nothing while no record is due.
  void Update();

  /// Encodes and stores the record now and asks for a flush at the end of the frame.
  static void SaveData(ISDataOption& option);
  /// If the record is dirty: clears the mark and SaveData.
  static void SaveDataNow(ISDataOption& option);
  void SaveAllDataNow();
  /// Every dirty record is written by the next Update (the app came back to the foreground).
  void SaveAllDataOnFrame();
  /// The store must be flushed at the end of the next save step.
  static void NeedFlushData() { _needFlushData = true; }
  static bool needFlushData() { return _needFlushData; }
  /// Flushes now if a flush was asked for (end of the save step; also for quitting).
  static void FlushIfNeeded();

  static const std::vector<std::unique_ptr<ISDataOption>>& options() { return _options; }
  /// The option registered under `name`, or null.
  static ISDataOption* FindOption(std::string_view name);

  /// Bad stored data: copies the value under `key` unchanged to a backup key and returns that
  /// key. The backup is "<key>.corrupt", or "<key>.corrupt.2", ".3"... when an older, different
  /// backup is already there, so no bad text is ever overwritten. Asks for a flush.
  static std::string KeepBadStoredValue(std::string_view key, const SettingValue& value);
  /// Logs the error for an unreadable stored value under `key` and keeps it (see above).
  /// `owner` is the log tag, `what` says what was wrong ("is not valid Base64").
  static void ReportBadStoredValue(std::string_view owner, std::string_view key,
                                   const SettingValue& value, std::string_view what);

  /// Forgets every option and the pending flush (a fresh session in tests).
  static void ResetShared();

 protected:
  static inline std::vector<std::unique_ptr<ISDataOption>> _options;
  static inline bool _needFlushData = false;
  bool _isInit = false;
};

}  // namespace hd
