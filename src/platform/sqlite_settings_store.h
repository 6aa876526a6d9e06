// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hd {

/// The stored settings on disk: one SQLite database (WAL, synchronous=NORMAL) with one row
/// per key. The log is checkpointed every 32 pages and truncated to 64 KB, so a nearly full
/// disk still has room for saves; a flush that finds the disk full checkpoints, truncates the
/// log and tries once more. A failed flush keeps every change pending and says so again once a
/// minute while it lasts. Reads come from a copy loaded at open; writes are buffered and Flush
/// commits all of them in one transaction, so a process killed at any moment leaves every key with
/// its old or its new value. Main thread only.
///
/// Opening never fails the game. A damaged database (not a database, or failing `PRAGMA
/// quick_check`) is moved aside to "<file>.broken-<UTC time>" (never deleted), what still
/// reads from it (rows, and stored records found in its raw bytes) goes into a fresh database
/// at the same path, and one error says where the old file is. A database that cannot be
/// opened otherwise, or carries a schema version newer than this build knows, is logged as an
/// error and left untouched on disk; the store then runs in memory (isPersistent() false) and
/// every Flush reports failure.
class SqliteSettingsStore final : public ISettingsStore {
 public:
  /// Version kept in the database's user_version.
  static constexpr int kSchemaVersion = 1;

  /// Opens or creates the database at `path`. An empty path runs in memory from the start.
  /// With `repairDamaged` false (tools that only look, like --dump-store) a damaged file is
  /// left where it is and the store runs in memory.
  explicit SqliteSettingsStore(std::filesystem::path path, bool repairDamaged = true);
  /// Flushes what is still pending (a clean shutdown keeps every write), then closes.
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  std::optional<SettingValue> Get(std::string_view key) const override;
  void Set(std::string_view key, SettingValue value) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, SettingValue>> Entries() const override;
  bool Flush() override;

  /// False when the database could not be used and the store runs in memory.
  bool isPersistent() const { return _db != nullptr; }
  /// Why the store runs in memory; empty while persistent.
  const std::string& openError() const { return _openError; }
  const std::filesystem::path& path() const { return _path; }
  /// The last flush failed; its changes are kept and retried by the next one.
  bool isFlushFailing() const { return _flushFailing; }
  /// Keys written or deleted since the last successful flush.
  size_t pendingCount() const { return _pending.size() + (_pendingDeleteAll ? 1 : 0); }

 private:
  bool Open(std::string& error);
  /// The file failed its check: moves it aside, opens a fresh one and puts in it what could
  /// still be read from the old one. False (with `error`) when that fails too.
  bool ReplaceDamaged(std::string& error);
  bool CheckAndMigrate(std::string& error);
  bool Load(std::string& error);
  /// A row whose value the store cannot hold (a BLOB, an integer outside 32 bits): copied as
  /// it is to "<key>.corrupt" (".corrupt.2"... when a different backup is there) and logged.
  void KeepRefusedRow(const std::string& key, const std::string& what);
  bool Prepare(const char* sql, sqlite3_stmt** statement, std::string& error);
  bool WritePending(std::string& error);
  /// One transaction of everything pending; on failure rolled back, `rc` the SQLite code.
  bool TryCommit(std::string& error, int& rc);
  void Close();

  std::filesystem::path _path;
  std::string _openError;
  sqlite3* _db = nullptr;
  /// The last Open found the file damaged (not a database, or it failed its check).
  bool _damaged = false;
  bool _repairDamaged = true;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _commit = nullptr;
  sqlite3_stmt* _rollback = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;

  std::map<std::string, SettingValue, std::less<>> _values;
  /// Keys changed since the last flush: written from _values, deleted when no longer there.
  std::set<std::string, std::less<>> _pending;
  /// DeleteAll since the last flush: runs before the pending writes.
  bool _pendingDeleteAll = false;
  /// Failing flushes are logged at the first and then once a minute, not once per frame.
  bool _flushFailing = false;
  int64_t _failedFlushes = 0;
  int64_t _lastFailureLog = 0;
  bool _reportedInMemory = false;
};

/// The game's store: `settings.sqlite3` in the data directory (the override when given,
/// else the XDG one), creating the directory. When no directory can be used the error is
/// logged and the returned store runs in memory.
std::unique_ptr<SqliteSettingsStore> OpenGameSettingsStore(
    const std::optional<std::filesystem::path>& dataDirOverride);

}  // namespace hd
