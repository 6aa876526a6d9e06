#include "platform/sqlite_settings_store.h"

#include <sqlite3.h>

#include <limits>

#include "platform/data_paths.h"
#include "platform/log.h"

namespace hd {
namespace {

constexpr const char* kTag = "SettingsStore: ";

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
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path) : _path(std::move(path)) {
  std::string error;
  if (_path.empty()) {
    error = "no database path";
  } else if (Open(error)) {
    return;
  }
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
  if (_db && pendingCount() > 0) Flush();
  Close();
}

bool SqliteSettingsStore::Open(std::string& error) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
    error = SqliteError(_db, "open");
    return false;
  }
  sqlite3_extended_result_codes(_db, 1);
  // Another process (a second game, --dump-store) may hold the lock for a moment.
  sqlite3_busy_timeout(_db, 250);

  auto check = QueryText(_db, "PRAGMA quick_check", error);
  if (!check) return false;
  if (*check != "ok") {
    error = "integrity check failed: " + *check;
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
  if (!Exec(_db, "PRAGMA synchronous=NORMAL", error)) return false;
  if (!CheckAndMigrate(error)) return false;
  if (!Load(error)) return false;
  return Prepare("BEGIN IMMEDIATE", &_begin, error) && Prepare("COMMIT", &_commit, error) &&
         Prepare("ROLLBACK", &_rollback, error) &&
         Prepare(
             "INSERT INTO settings(key, value) VALUES(?1, ?2) "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
             &_upsert, error) &&
         Prepare("DELETE FROM settings WHERE key = ?1", &_delete, error) &&
         Prepare("DELETE FROM settings", &_deleteAll, error);
}

bool SqliteSettingsStore::CheckAndMigrate(std::string& error) {
  if (!Exec(_db, "BEGIN IMMEDIATE", error)) return false;
  auto versionText = QueryText(_db, "PRAGMA user_version", error);
  bool ok = versionText.has_value();
  if (ok) {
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
    std::string ignored;
    Exec(_db, "ROLLBACK", ignored);
    return false;
  }
  return Exec(_db, "COMMIT", error);
}

bool SqliteSettingsStore::Load(std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (!Prepare("SELECT key, value FROM settings", &statement, error)) return false;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::string key(keyText ? keyText : "",
                    static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    switch (sqlite3_column_type(statement, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(statement, 1);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
          log::Error(std::string(kTag) + "key \"" + key + "\" holds " + std::to_string(v) +
                     ", outside the 32-bit range; ignored");
          continue;
        }
        _values.insert_or_assign(std::move(key), static_cast<int32_t>(v));
        break;
      }
      case SQLITE_FLOAT:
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
      default:
        log::Error(std::string(kTag) + "key \"" + key +
                   "\" holds neither a number nor a text; ignored");
        break;
    }
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) {
    error = SqliteError(_db, "reading the settings");
    return false;
  }
  return true;
}

bool SqliteSettingsStore::Prepare(const char* sql, sqlite3_stmt** statement, std::string& error) {
  if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
      SQLITE_OK) {
    return true;
  }
  error = SqliteError(_db, sql);
  return false;
}

void SqliteSettingsStore::Close() {
  for (sqlite3_stmt** statement :
       {&_begin, &_commit, &_rollback, &_upsert, &_delete, &_deleteAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

std::optional<SettingValue> SqliteSettingsStore::Get(std::string_view key) const {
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
  if (_pending.find(key) == _pending.end()) _pending.insert(it->first);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  auto it = _values.find(key);
  auto* text = it != _values.end() ? std::get_if<std::string>(&it->second) : nullptr;
  if (text == nullptr) {
    Set(key, std::string(value));
    return;
  }
  text->assign(value);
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
  _pending.clear();
  _pendingDeleteAll = true;
}

std::vector<std::pair<std::string, SettingValue>> SqliteSettingsStore::Entries() const {
  return {_values.begin(), _values.end()};
}

bool SqliteSettingsStore::WritePending(std::string& error) {
  if (_pendingDeleteAll && !StepDone(_deleteAll)) {
    error = SqliteError(_db, "delete all");
    return false;
  }
  for (const std::string& key : _pending) {
    auto it = _values.find(key);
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

bool SqliteSettingsStore::Flush() {
  if (!_db) {
    // Nothing can be kept; say so once rather than every frame.
    if (!_reportedInMemory) {
      log::Error(std::string(kTag) + "settings are not being saved: " + _openError);
      _reportedInMemory = true;
    }
    _pending.clear();
    _pendingDeleteAll = false;
    return false;
  }
  if (pendingCount() == 0) return true;
  std::string error;
  bool ok = StepDone(_begin);
  if (!ok) error = SqliteError(_db, "begin");
  if (ok) ok = WritePending(error);
  if (ok) {
    ok = StepDone(_commit);
    if (!ok) error = SqliteError(_db, "commit");
  }
  if (!ok) {
    // The pending changes stay buffered; the next flush tries them again.
    if (sqlite3_get_autocommit(_db) == 0) StepDone(_rollback);
    if (!_flushFailing) log::Error(std::string(kTag) + "flush failed, will retry: " + error);
    _flushFailing = true;
    return false;
  }
  if (_flushFailing) log::Info(std::string(kTag) + "flush works again");
  _flushFailing = false;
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
    return std::make_unique<SqliteSettingsStore>(std::filesystem::path());
  }
  return std::make_unique<SqliteSettingsStore>(DataPaths::SettingsFile(dir));
}

}  // namespace hd
