// SPDX-License-Identifier: MIT
#include "platform/sqlite_settings_store.h"

#include <sqlite3.h>

#include <limits>
#include <vector>

#include "platform/data_paths.h"
#include "platform/device_clock.h"
#include "platform/log.h"
#include "platform/store_recovery.h"

namespace hd {
namespace {

constexpr const char* kTag = "SettingsStore: ";
constexpr const char* kWalCheckpointPragma = "PRAGMA wal_autocheckpoint=32";
constexpr const char* kJournalSizeLimitPragma = "PRAGMA journal_size_limit=65536";
/// While flushes keep failing the error is repeated this often (device-clock seconds).
constexpr int64_t kFailureLogInterval = 60;

// Write failures that freeing space may cure: the disk or a file-size limit is full.
bool IsOutOfSpace(int rc) {
  // Extended codes keep the primary code in their low byte: 778 (SQLITE_IOERR_WRITE) & 0xff is 10,
  // SQLITE_IOERR.
  const int primary = rc & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

std::string SqliteError(sqlite3* db, std::string_view what) {
  std::string message(what);
  message.append(": ");
  message.append(db ? sqlite3_errmsg(db) : "out of memory");
  return message;
}

// Runs a statement that returns no rows the caller cares about.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = std::string(sql) + ": " + (message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  return false;
}

// The text in the first column of the first row of `sql`, for pragmas.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    error = SqliteError(db, sql);
    return std::nullopt;
  }
  // Stays empty only when the step fails, with `error` set. No row, or a NULL column, gives an
  // empty string instead, so callers can tell "no answer" from "failed".
  std::optional<std::string> result;
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    result = text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
  } else if (rc != SQLITE_DONE) {
    error = SqliteError(db, sql);
  } else {
    result = std::string();
  }
  sqlite3_finalize(statement);
  return result;
}

bool StepDone(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  // Reset makes the statement usable again, and clearing the bindings drops pointers to strings
  // that were bound without a copy. Neither hides a failed step: the connection still reports its
  // error, which callers read after this returns.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path, bool repairDamaged)
    : _path(std::move(path)), _repairDamaged(repairDamaged) {
  std::string error;
  if (_path.empty()) {
    error = "no database path";
  } else if (Open(error)) {
    return;
  } else if (_damaged && _repairDamaged && ReplaceDamaged(error)) {
    return;
  }
  // Open can fail halfway, with a handle, some statements and part of the rows in place. Close
  // leaves _db null, which is what isPersistent and Flush go by to recognise the in-memory mode.
  Close();
  _values.clear();
  _openError = error;
  std::string message(kTag);
  message.append("cannot use ");
  if (_path.empty()) {
    message.append("a database");
  } else {
    message.append("\"").append(_path.string()).append("\"");
  }
  message.append(" (").append(error).append(
      "); the file is left as it is and this session's settings are kept in memory only");
  log::Error(message);
}

SqliteSettingsStore::~SqliteSettingsStore() {
  // Without a database there is nothing to write, and Flush would only log that settings are not
  // saved.
  if (_db && pendingCount() > 0) Flush();
  Close();
}

bool SqliteSettingsStore::Open(std::string& error) {
  // NOMUTEX leaves out SQLite's own locking of the connection, so it relies on the store being
  // used from one thread at a time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  // A failed open usually still hands back a handle. It stays in _db for the message here and is
  // released by the caller's Close.
  if (sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
    error = SqliteError(_db, "open");
    return false;
  }
  // From here on sqlite3_errcode may carry detail bits above the low byte, so it is masked before
  // being compared with a primary code.
  sqlite3_extended_result_codes(_db, 1);
  // Another process (a second game, --dump-store) may hold the lock for a moment.
  sqlite3_busy_timeout(_db, 250);

  auto check = QueryText(_db, "PRAGMA quick_check", error);
  if (!check) {
    // Only these two codes mark the file as damaged and allow it to be moved aside. A locked or
    // unreadable file fails the same query but must stay where it is.
    const int primary = sqlite3_errcode(_db) & 0xff;
    _damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return false;
  }
  // A sound file answers with the single row "ok". Otherwise each row describes a problem, and
  // QueryText returns the first.
  if (*check != "ok") {
    error = "integrity check failed: " + *check;
    _damaged = true;
    return false;
  }
  // A newer build's file is refused before anything (even the journal mode) is written to it.
  auto versionText = QueryText(_db, "PRAGMA user_version", error);
  if (!versionText) return false;
  if (const int version = std::atoi(versionText->c_str()); version > kSchemaVersion) {
    error = "schema version " + std::to_string(version) + " is newer than this build's " +
            std::to_string(kSchemaVersion);
    return false;
  }
  auto mode = QueryText(_db, "PRAGMA journal_mode=WAL", error);
  if (!mode) return false;
  if (*mode != "wal") {
    // Still atomic with a rollback journal, only slower.
    log::Warn(std::string(kTag) + "write-ahead log unavailable for \"" + _path.string() +
              "\", journal mode is " + *mode);
  }
  // With the write-ahead log, NORMAL syncs at checkpoints and not at each commit: a power cut can
  // lose the latest commits but leaves the database consistent.
  if (!Exec(_db, "PRAGMA synchronous=NORMAL", error)) return false;
  // A game commits about once a second. With the default checkpoint every 1000 pages the log
  // grows to megabytes and fills a nearly full disk; a small bound keeps it to a few pages.
  if (!Exec(_db, kWalCheckpointPragma, error)) return false;
  if (!Exec(_db, kJournalSizeLimitPragma, error)) return false;
  // The order matters: a new file has no settings table until this has run, and both Load and the
  // statements prepared below need that table.
  if (!CheckAndMigrate(error)) return false;
  if (!Load(error)) return false;
  // IMMEDIATE takes the write lock at the start, so a competing writer shows up at BEGIN and not
  // in the middle of the writes. If a later Prepare fails, Close finalizes those already made.
  return Prepare("BEGIN IMMEDIATE", &_begin, error) && Prepare("COMMIT", &_commit, error) &&
         Prepare("ROLLBACK", &_rollback, error) &&
         Prepare(
             "INSERT INTO settings(key, value) VALUES(?1, ?2) "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
             &_upsert, error) &&
         Prepare("DELETE FROM settings WHERE key = ?1", &_delete, error) &&
         Prepare("DELETE FROM settings", &_deleteAll, error);
}

bool SqliteSettingsStore::ReplaceDamaged(std::string& error) {
  // The connection is closed before its file is moved, and Recover runs before MoveAside because
  // it reads the old file at its original path.
  Close();
  _values.clear();
  // Kept because MoveAside and Open write their own text to `error`; the messages below join both
  // reasons.
  const std::string why = error;
  store_recovery::Recovered recovered = store_recovery::Recover(_path);
  const std::filesystem::path moved =
      store_recovery::MoveAside(_path, DeviceClock::NowSeconds(), error);
  if (moved.empty()) {
    error = why + "; " + error;
    return false;
  }
  _damaged = false;
  if (!Open(error)) {
    error = why + "; moved to \"" + moved.string() + "\" but a fresh database failed: " + error;
    return false;
  }
  // Set marks each recovered key as pending, so the Flush below writes them all in one
  // transaction. If it fails they stay pending for the next one. Moving a value out keeps its map
  // entry, so the count logged afterwards is still right.
  for (auto& [key, value] : recovered.values)
    Set(key, std::move(value));
  Flush();
  log::Error(std::string(kTag) + "\"" + _path.string() + "\" was damaged (" + why +
             "); moved to \"" + moved.string() + "\", " + std::to_string(recovered.values.size()) +
             " settings recovered (" + std::to_string(recovered.fromRows) + " rows, " +
             std::to_string(recovered.fromBytes) +
             " records from the raw bytes), saving to a fresh database");
  return true;
}

bool SqliteSettingsStore::CheckAndMigrate(std::string& error) {
  // The version is read again under the write lock because another process may have set up the
  // file since Open looked. If two start on a new file, the second waits here, then reads version
  // 1 and creates nothing.
  if (!Exec(_db, "BEGIN IMMEDIATE", error)) return false;
  auto versionText = QueryText(_db, "PRAGMA user_version", error);
  bool ok = versionText.has_value();
  if (ok) {
    // SQLite reports 0 for a file whose user_version was never set, which is how a new database is
    // recognised.
    const int version = std::atoi(versionText->c_str());
    if (version > kSchemaVersion) {
      error = "schema version " + std::to_string(version) + " is newer than this build's " +
              std::to_string(kSchemaVersion);
      ok = false;
    } else if (version == 0) {
      // A new file. The value column has no declared type, so SQLite keeps each value in the
      // storage class it was bound with: INTEGER, REAL or TEXT.
      ok = Exec(_db,
                "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) "
                "WITHOUT ROWID",
                error) &&
           Exec(_db, "PRAGMA user_version=1", error);
    }
  }
  if (!ok) {
    // The rollback gets its own string so that the first error, the one worth reporting, is not
    // overwritten.
    std::string ignored;
    Exec(_db, "ROLLBACK", ignored);
    return false;
  }
  return Exec(_db, "COMMIT", error);
}

bool SqliteSettingsStore::Load(std::string& error) {
  struct Refused {
    std::string key;
    std::string what;
  };
  // Refused rows are only collected here and copied after the SELECT is finalized: KeepRefusedRow
  // inserts into the same table, and the running query could otherwise meet its own new rows.
  std::vector<Refused> refused;
  sqlite3_stmt* statement = nullptr;
  if (!Prepare("SELECT key, value FROM settings", &statement, error)) return false;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    // The text is fetched before its length, since sqlite3_column_text may convert the value and
    // sqlite3_column_bytes then counts the converted form. Using the length keeps embedded zero
    // bytes.
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::string key(keyText ? keyText : "",
                    static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    switch (sqlite3_column_type(statement, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(statement, 1);
        // 2147483647 still loads, while 2147483648 is refused and not cut down to a wrong number.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
          refused.push_back({std::move(key), std::to_string(v) + ", outside the 32-bit range"});
          continue;
        }
        _values.insert_or_assign(std::move(key), static_cast<int32_t>(v));
        break;
      }
      case SQLITE_FLOAT:
        // Set's floats are widened to double when written, which is exact, so narrowing here gives
        // back the same float.
        _values.insert_or_assign(std::move(key),
                                 static_cast<float>(sqlite3_column_double(statement, 1)));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const int bytes = sqlite3_column_bytes(statement, 1);
        _values.insert_or_assign(std::move(key),
                                 std::string(text ? text : "", static_cast<size_t>(bytes)));
        break;
      }
      // What remains is a BLOB or a NULL.
      default:
        refused.push_back({std::move(key), "neither a number nor a text"});
        break;
    }
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) {
    error = SqliteError(_db, "reading the settings");
    return false;
  }
  for (const Refused& bad : refused)
    KeepRefusedRow(bad.key, bad.what);
  return true;
}

void SqliteSettingsStore::KeepRefusedRow(const std::string& key, const std::string& what) {
  // The value the game cannot hold is copied row to row, so the backup keeps its exact bytes
  // and storage class; the game's next save of the key would otherwise overwrite it. Backups
  // of backups are not made (they are never read as settings).
  std::string backup;
  if (key.find(".corrupt") == std::string::npos) {
    static constexpr const char* kCopy =
        "INSERT INTO settings(key, value) SELECT ?2, value FROM settings WHERE key = ?1 "
        "AND NOT EXISTS (SELECT 1 FROM settings WHERE key = ?2)";
    static constexpr const char* kSame =
        "SELECT 1 FROM settings a, settings b WHERE a.key = ?1 AND b.key = ?2 "
        "AND a.value IS b.value AND typeof(a.value) = typeof(b.value)";
    // For the key "score" the names tried are "score.corrupt", "score.corrupt.2" and so on up to
    // "score.corrupt.99".
    for (int n = 1; n < 100 && backup.empty(); ++n) {
      std::string name = key;
      name += ".corrupt";
      if (n > 1) {
        name += '.';
        name += std::to_string(n);
      }
      // The refused row stays in the table, so every start meets it again. kSame therefore looks
      // first for an identical backup under this name, and kCopy adds one only if the name is
      // free. If neither succeeds, the name holds something different and the next number is
      // tried.
      for (const char* sql : {kSame, kCopy}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK) break;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(statement);
        // kSame succeeds by returning a row, kCopy by inserting one; its NOT EXISTS turns a taken
        // name into an insert of no rows.
        const bool kept = sql == kSame ? rc == SQLITE_ROW : sqlite3_changes(_db) > 0;
        sqlite3_finalize(statement);
        if (kept) {
          backup = name;
          break;
        }
      }
    }
  }
  std::string message = std::string(kTag) + "key \"" + key + "\" holds " + what;
  if (backup.empty()) {
    // A backup made by an earlier start: already reported then.
    log::Info(message + "; a kept backup, not read");
    return;
  }
  log::Error(message + "; kept under \"" + backup + "\" and ignored");
}

bool SqliteSettingsStore::Prepare(const char* sql, sqlite3_stmt** statement, std::string& error) {
  // The caller owns the statement: Close finalizes the members, and Load finalizes its local one.
  // PERSISTENT tells SQLite that the statement will be kept for a long time.
  if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
      SQLITE_OK) {
    return true;
  }
  error = SqliteError(_db, sql);
  return false;
}

void SqliteSettingsStore::Close() {
  // Finalizing null does nothing and each pointer is nulled afterwards, so Close works after a
  // partial Open and can be called twice. The statements go before the connection they belong to.
  for (sqlite3_stmt** statement :
       {&_begin, &_commit, &_rollback, &_upsert, &_delete, &_deleteAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

std::optional<SettingValue> SqliteSettingsStore::Get(std::string_view key) const {
  // Reads see unflushed writes because Set and Delete change this map at once. Its transparent
  // comparison finds a string_view without building a string.
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

void SqliteSettingsStore::Set(std::string_view key, SettingValue value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    it = _values.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  // Only the key is noted; WritePending takes the value from _values at flush time. Fifty Sets of
  // one key between flushes thus write one row, with the last value.
  if (_pending.find(key) == _pending.end()) _pending.insert(it->first);
}

void SqliteSettingsStore::Delete(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
  // Also when it was not loaded: a row the loader skipped must go too.
  if (_pending.find(key) == _pending.end()) _pending.insert(std::string(key));
}

void SqliteSettingsStore::DeleteAll() {
  _values.clear();
  // Earlier pending keys are covered by the wipe. After Set a, DeleteAll, Set b, the flush empties
  // the table and then writes only b; pendingCount is 2.
  _pending.clear();
  _pendingDeleteAll = true;
}

std::vector<std::pair<std::string, SettingValue>> SqliteSettingsStore::Entries() const {
  return {_values.begin(), _values.end()};
}

bool SqliteSettingsStore::WritePending(std::string& error) {
  // The wipe must come before the keys, or it would remove rows written after DeleteAll was
  // called. Nothing pending is cleared here, since the transaction can still fail.
  if (_pendingDeleteAll && !StepDone(_deleteAll)) {
    error = SqliteError(_db, "delete all");
    return false;
  }
  for (const std::string& key : _pending) {
    auto it = _values.find(key);
    // A pending key that is no longer in _values was deleted, so its row goes too. Deleting a row
    // that does not exist still counts as success.
    sqlite3_stmt* statement = it != _values.end() ? _upsert : _delete;
    // Keys and values are always bound, never part of the SQL text.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != _values.end()) {
      const SettingValue& value = it->second;
      if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(statement, 2, *i);
      } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, 2, *f);
      } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    if (!StepDone(statement)) {
      error = SqliteError(_db, "writing \"" + key + "\"");
      return false;
    }
  }
  return true;
}

bool SqliteSettingsStore::TryCommit(std::string& error, int& rc) {
  rc = SQLITE_OK;
  bool ok = StepDone(_begin);
  if (!ok) error = SqliteError(_db, "begin");
  if (ok) ok = WritePending(error);
  if (ok) {
    ok = StepDone(_commit);
    if (!ok) error = SqliteError(_db, "commit");
  }
  if (!ok) {
    // Read before the rollback, which would replace the code that Flush needs to decide on a
    // retry.
    rc = sqlite3_extended_errcode(_db);
    // Autocommit is 0 only while a transaction is open. There is none if BEGIN failed or SQLite
    // already rolled back by itself, and ROLLBACK would then be an error.
    if (sqlite3_get_autocommit(_db) == 0) StepDone(_rollback);
  }
  return ok;
}

bool SqliteSettingsStore::Flush() {
  if (!_db) {
    // Nothing can be kept; say so once rather than every frame.
    if (!_reportedInMemory) {
      log::Error(std::string(kTag) + "settings are not being saved: " + _openError);
      _reportedInMemory = true;
    }
    // Dropped so that the pending keys do not pile up all session; _values still answers reads.
    _pending.clear();
    _pendingDeleteAll = false;
    return false;
  }
  if (pendingCount() == 0) return true;
  std::string error;
  int rc = SQLITE_OK;
  bool ok = TryCommit(error, rc);
  if (!ok && IsOutOfSpace(rc)) {
    // Folding the log into the database and truncating it frees what the log held; one retry.
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    ok = TryCommit(error, rc);
  }
  if (!ok) {
    // The pending changes stay buffered; the next flush tries them again. Repeated while it
    // lasts, so a long failure is not a single line lost early in the log.
    ++_failedFlushes;
    const int64_t now = DeviceClock::NowSeconds();
    // The first failure is logged at once, later ones by interval: after a line at second 1000, a
    // failure at 1059 is silent and one at 1060 is logged.
    if (!_flushFailing || now - _lastFailureLog >= kFailureLogInterval) {
      log::Error(std::string(kTag) + "saving failed (" + std::to_string(_failedFlushes) +
                 " attempts so far, " + std::to_string(pendingCount()) +
                 " changes kept to retry): " + error);
      _lastFailureLog = now;
    }
    _flushFailing = true;
    return false;
  }
  if (_flushFailing) {
    log::Info(std::string(kTag) + "saving works again after " + std::to_string(_failedFlushes) +
              " failed attempts");
  }
  _flushFailing = false;
  _failedFlushes = 0;
  // Cleared only after a successful commit, which is what lets a failed flush be repeated in full.
  _pending.clear();
  _pendingDeleteAll = false;
  return true;
}

std::unique_ptr<SqliteSettingsStore> OpenGameSettingsStore(
    const std::optional<std::filesystem::path>& dataDirOverride) {
  const std::filesystem::path dir = DataPaths::ResolveDataDir(dataDirOverride);
  std::string error;
  if (!DataPaths::EnsureDirectory(dir, error)) {
    log::Error(std::string(kTag) + error);
    // The empty path makes the constructor skip Open, so callers get a usable in-memory store and
    // not a null pointer.
    return std::make_unique<SqliteSettingsStore>(std::filesystem::path());
  }
  return std::make_unique<SqliteSettingsStore>(DataPaths::SettingsFile(dir));
}

}  // namespace hd
