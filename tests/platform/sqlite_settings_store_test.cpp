// SPDX-License-Identifier: MIT
#include "platform/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/data_paths.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

using testing::LogCapture;
using testing::TempDir;

// Checks the settings store from both sides: through its own calls, and by opening the same
// database file with plain sqlite3 or reading its bytes. Changes are visible in memory at once and
// stay pending until Flush or closing writes them, so many tests close a store in an inner scope
// and open a second one to see what reached the disk. When the file cannot be used, the store must
// carry on in memory and say so in the log. The closing tests cover the choice and creation of the
// data directory, and the function that opens the store inside it.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes are there for whoever opens
// the path next.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Reads one row straight from the database, bypassing the store.
std::optional<std::string> RawValueText(const std::filesystem::path& file, const std::string& key) {
  // The result stays empty when the file does not open or the key has no row. Otherwise it is the
  // storage class, a colon and the value, as in "integer:-7".
  sqlite3* db = nullptr;
  std::optional<std::string> result;
  // Read-only, so that looking at a file cannot create a missing database.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM settings WHERE key = ?1", -1,
                       &statement, nullptr);
    // SQLITE_STATIC makes no copy of the key, which is fine because the caller's string outlives
    // the statement.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      // Column text belongs to the statement and is gone after finalize, so it is copied into a
      // string here.
      result = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + ":" +
               reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
  }
  // Runs after a failed open too, since SQLite may still have handed out a handle; closing a null
  // one does nothing.
  sqlite3_close(db);
  return result;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir / "settings.sqlite3"; }
  TempDir dir;
};

TEST_F(SqliteStoreTest, TypedValuesSurviveReopenWithTheirTypes) {
  // Quotes, SQL, a byte that is not UTF-8 and an embedded NUL: all must come back unchanged.
  static constexpr char kAwkward[] = "it's \"quoted\"; DROP TABLE settings;--\xff\x00z";
  // The length is given because a constructor that takes only a pointer would stop at the embedded
  // NUL. Subtracting one leaves out the literal's own terminator.
  const std::string awkward(kAwkward, sizeof kAwkward - 1);
  {
    SqliteSettingsStore store(file());
    ASSERT_TRUE(store.isPersistent()) << store.openError();
    store.SetInt("ball_miss", -7);
    // 0.1 has no exact binary form, so the exact comparison after reopening shows that no bits
    // were lost on the way.
    store.SetFloat("volume", 0.1f);
    store.SetString("GameData", "eyJnb2xkIjo1fQ==");
    store.SetString(awkward, awkward);  // keys and values are bound, so any bytes are fine
    store.SetString("empty", "");
    EXPECT_EQ(store.GetInt("ball_miss"), -7);  // visible before the flush
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.pendingCount(), 0u);
  }
  SqliteSettingsStore reopened(file());
  ASSERT_TRUE(reopened.isPersistent());
  EXPECT_EQ(reopened.Get("ball_miss"), SettingValue(int32_t{-7}));
  EXPECT_EQ(reopened.Get("volume"), SettingValue(0.1f));
  EXPECT_EQ(reopened.Get("GameData"), SettingValue(std::string("eyJnb2xkIjo1fQ==")));
  EXPECT_EQ(reopened.Get(awkward), SettingValue(awkward));
  // An empty string is a stored value and must not be mistaken for a missing key.
  EXPECT_EQ(reopened.Get("empty"), SettingValue(std::string()));
  EXPECT_FALSE(reopened.Get("missing").has_value());
  EXPECT_EQ(reopened.Entries().size(), 5u);
  // Read past the store, to show that the number is kept as a native integer and not as text.
  EXPECT_EQ(RawValueText(file(), "ball_miss"), "integer:-7");
  EXPECT_EQ(RawValueText(file(), "GameData"), "text:eyJnb2xkIjo1fQ==");
}

TEST_F(SqliteStoreTest, OverwriteWithAnotherTypeReplacesTheValue) {
  {
    SqliteSettingsStore store(file());
    store.SetString("k", "text");
    ASSERT_TRUE(store.Flush());
    store.SetInt("k", 3);
    // The key now holds an integer, and a getter of another type gives its fallback instead of
    // converting. This already applies before the flush.
    EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("k"), 3);
    ASSERT_TRUE(store.Flush());
    store.SetFloat("k", 2.5f);
    ASSERT_TRUE(store.Flush());
  }
  SqliteSettingsStore reopened(file());
  EXPECT_EQ(reopened.Get("k"), SettingValue(2.5f));
  // Likewise 2.5 is not cut down to 2: a float read as an integer gives the fallback.
  EXPECT_EQ(reopened.GetInt("k", -1), -1);
}

TEST_F(SqliteStoreTest, DeletesReachTheDiskAndDeleteAllRunsBeforeLaterWrites) {
  {
    SqliteSettingsStore store(file());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Flush());
    // The three rows are already on disk, so this flush has to remove one from the file and not
    // just cancel a pending write.
    store.Delete("a");
    ASSERT_TRUE(store.Flush());
  }
  {
    SqliteSettingsStore store(file());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    // The wipe and the later write share one flush. Run in the wrong order they would leave no
    // rows, where exactly one is expected.
    store.DeleteAll();
    store.SetInt("d", 4);
    ASSERT_TRUE(store.Flush());
  }
  SqliteSettingsStore reopened(file());
  ASSERT_EQ(reopened.Entries().size(), 1u);
  EXPECT_EQ(reopened.GetInt("d"), 4);
}

TEST_F(SqliteStoreTest, UnflushedWritesAreOnlyInMemoryUntilFlushOrClose) {
  SqliteSettingsStore store(file());
  store.SetInt("n", 1);
  ASSERT_TRUE(store.Flush());
  store.SetInt("n", 2);
  EXPECT_EQ(store.pendingCount(), 1u);
  // Another connection sees committed data only, so it still reads 1 while the store itself
  // already holds 2.
  EXPECT_EQ(RawValueText(file(), "n"), "integer:1");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(RawValueText(file(), "n"), "integer:2");
  // A flush with nothing pending is free and succeeds.
  EXPECT_TRUE(store.Flush());
}

TEST_F(SqliteStoreTest, ClosingFlushesWhatIsPending) {
  {
    SqliteSettingsStore store(file());
    // No Flush call here: the destructor has to write the value.
    store.SetInt("n", 9);
  }
  SqliteSettingsStore reopened(file());
  EXPECT_EQ(reopened.GetInt("n"), 9);
}

TEST_F(SqliteStoreTest, SchemaVersionIsRecorded) {
  { SqliteSettingsStore store(file()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), SqliteSettingsStore::kSchemaVersion);
  sqlite3_finalize(statement);
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// A database of a newer build is reported, left byte for byte as it was, and the game
// carries on with an empty store in memory.
TEST_F(SqliteStoreTest, ANewerSchemaIsLoggedLeftUntouchedAndRunsInMemory) {
  TempDir caseDir;
  const auto caseFile = caseDir / "settings.sqlite3";
  {
    sqlite3* db = nullptr;
    sqlite3_open(caseFile.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value); PRAGMA user_version=99",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // Taken after the raw connection has closed and before the store opens, so any later difference
  // comes from the store.
  const std::string before = ReadFile(caseFile);
  LogCapture logs;
  {
    SqliteSettingsStore store(caseFile);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_NE(store.openError().find("schema version 99"), std::string::npos) << store.openError();
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("still", 1);  // the game goes on
    EXPECT_EQ(store.GetInt("still"), 1);
    // With no usable file there is nowhere to save to, so Flush reports failure each time while
    // reads and writes in memory keep working.
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
  }
  ASSERT_FALSE(logs.Errors().empty());
  EXPECT_NE(logs.Errors()[0].find(caseFile.string()), std::string::npos) << logs.Errors()[0];
  // The store has closed by now, so the count also shows that its destructor added no further
  // message.
  EXPECT_EQ(logs.Errors().size(), 2u) << "open error and one 'not being saved', not one per flush";
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not the binary
  // contents of both files.
  EXPECT_TRUE(ReadFile(caseFile) == before) << "the file was changed";
}

// A damaged database is moved aside whole, what still reads is recovered into a fresh one at
// the same path, and the store stays persistent.
struct DamagedCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything. Each leaves a
  // damaged database at the given path.
  void (*make)(const std::filesystem::path& file);
  /// A key that must come back, or null.
  const char* recoveredKey;
};

const DamagedCase kDamagedCases[] = {
    {"garbage bytes",
     [](const std::filesystem::path& f) {
       // Nothing here has the form of an SQLite file, so there is no key to ask for afterwards.
       WriteFile(f, std::string(8192, '\x5a') + "this is not a database at all");
     },
     nullptr},
    {"damaged page",
     [](const std::filesystem::path& f) {
       {
         SqliteSettingsStore store(f);
         store.SetString("GameData", "eyJnb2xkIjo1fQ==");  // {"gold":5}
         // 400 values of 200 bytes make at least 80,000 bytes, so the table spans many pages and
         // losing one leaves most rows readable.
         for (int i = 0; i < 400; ++i)
           store.SetString("key" + std::to_string(i), std::string(200, 'v'));
       }
       sqlite3* db = nullptr;  // fold the WAL into the main file before damaging it
       sqlite3_open(f.c_str(), &db);
       sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       // The last page: the rows in the pages before it still read.
       std::string bytes = ReadFile(f);
       // Overwrites the last 4096 bytes except the first eight of them. In a file of 81,920 bytes
       // the loop starts at 77,832.
       for (size_t i = bytes.size() - 4096 + 8; i < bytes.size(); ++i)
         bytes[i] = '\x01';
       WriteFile(f, bytes);
     },
     "GameData"},
    {"header overwritten, a record still in the bytes",
     [](const std::filesystem::path& f) {
       {
         SqliteSettingsStore store(f);
         store.SetString("GameData", "eyJnb2xkIjo1fQ==");
       }
       sqlite3* db = nullptr;
       sqlite3_open(f.c_str(), &db);
       // Leaves the whole database in one file, so that the record is in the bytes read next and
       // not in a separate WAL.
       sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       std::string bytes = ReadFile(f);
       // The first 100 bytes are the SQLite file header. Without it the file no longer opens as a
       // database, so the value cannot come back through an ordinary query.
       for (size_t i = 0; i < 100; ++i)
         bytes[i] = '\x00';
       WriteFile(f, bytes);
     },
     "GameData"},
};

TEST_F(SqliteStoreTest, ADamagedDatabaseIsMovedAsideRecoveredAndReplaced) {
  for (const auto& c : kDamagedCases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so the moved file found below can only belong to this one.
    TempDir caseDir;
    const auto caseFile = caseDir / "settings.sqlite3";
    c.make(caseFile);
    const std::string before = ReadFile(caseFile);
    LogCapture logs;
    {
      SqliteSettingsStore store(caseFile);
      EXPECT_TRUE(store.isPersistent()) << store.openError();
      if (c.recoveredKey != nullptr) {
        EXPECT_EQ(store.GetString(c.recoveredKey), "eyJnb2xkIjo1fQ==");
      }
      // A write after recovery shows that the replacement is a working database and not just a
      // readable one.
      store.SetInt("after", 7);
      EXPECT_TRUE(store.Flush());
    }
    // The old file, byte for byte, beside the fresh one.
    std::filesystem::path broken;
    for (const auto& entry : std::filesystem::directory_iterator(caseDir.path())) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 tests for a prefix. The -wal and -shm names are skipped because they
      // may share the prefix but are not the database itself.
      if (name.rfind("settings.sqlite3.broken-", 0) == 0 &&
          name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
        broken = entry.path();
      }
    }
    ASSERT_FALSE(broken.empty()) << "the damaged file was not moved aside";
    EXPECT_TRUE(ReadFile(broken) == before) << "the damaged file was changed";
    // Moving aside and recovering are reported together in one error, which must name the new path
    // so that the old file can be found.
    ASSERT_EQ(logs.Errors().size(), 1u) << "one message";
    EXPECT_NE(logs.Errors()[0].find(broken.string()), std::string::npos) << logs.Errors()[0];
    SqliteSettingsStore reopened(caseFile);
    EXPECT_TRUE(reopened.isPersistent());
    EXPECT_EQ(reopened.GetInt("after"), 7) << "the fresh database keeps what is saved";
  }
}

TEST_F(SqliteStoreTest, FailedFlushKeepsChangesPendingAndRetries) {
  SqliteSettingsStore store(file());
  store.SetInt("n", 1);
  ASSERT_TRUE(store.Flush());
  // Another connection holds the write lock: the flush cannot begin.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock straight away, without waiting for a first write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("n", 2);
  {
    LogCapture logs;
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    // The second failure in a row is not logged again.
    EXPECT_EQ(logs.Errors().size(), 1u);
  }
  EXPECT_EQ(store.pendingCount(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No setter is called again: the value kept from the failed flushes is what gets written.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(RawValueText(file(), "n"), "integer:2");
}

TEST(DataPaths, FollowsXdgWithHomeFallback) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // Only an absolute XDG path is taken. Unset, empty and relative ones all fall back to
  // .local/share under the home directory, and the game's own folder is added in each case.
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/hoopdrop"},
      {nullptr, "/home/p", "/home/p/.local/share/hoopdrop"},
      {"", "/home/p", "/home/p/.local/share/hoopdrop"},
      {"relative/dir", "/home/p", "/home/p/.local/share/hoopdrop"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataPaths::DefaultDataDir(c.xdg, c.home), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)");
  }
  // No HOME: the password database's home, which is absolute.
  EXPECT_TRUE(DataPaths::DefaultDataDir(nullptr, nullptr).is_absolute());
}

TEST(DataPaths, OverrideWinsAndIsMadeAbsolute) {
  EXPECT_EQ(DataPaths::ResolveDataDir(std::filesystem::path("/given")), "/given");
  EXPECT_TRUE(DataPaths::ResolveDataDir(std::filesystem::path("rel")).is_absolute());
  // An empty path means that no override was given, so the result is the ordinary default.
  EXPECT_EQ(DataPaths::ResolveDataDir(std::filesystem::path()), DataPaths::DefaultDataDir());
}

TEST(DataPaths, EnsureDirectoryCreatesNestedDirsAndRefusesFiles) {
  TempDir dir;
  std::string error;
  // Several missing levels are created in one call.
  EXPECT_TRUE(DataPaths::EnsureDirectory(dir / "a/b/hoopdrop", error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/hoopdrop"));
  WriteFile(dir / "file", "x");
  EXPECT_FALSE(DataPaths::EnsureDirectory(dir / "file", error));
  EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
  // Here the plain file is a parent of the requested directory, so nothing can be created beneath
  // it.
  EXPECT_FALSE(DataPaths::EnsureDirectory(dir / "file/sub", error));
}

TEST(OpenGameSettingsStore, CreatesTheDatabaseInTheDataDir) {
  TempDir dir;
  // The directory does not exist yet; opening the store has to create it before the database can
  // be placed inside.
  auto store = OpenGameSettingsStore(dir / "data");
  ASSERT_TRUE(store->isPersistent()) << store->openError();
  EXPECT_EQ(store->path(), dir / "data" / "settings.sqlite3");
  store->SetInt("x", 1);
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.sqlite3"));
}

TEST(OpenGameSettingsStore, UnusableDirectoryRunsInMemory) {
  TempDir dir;
  // A plain file takes the place of the directory, so it can neither be created nor hold a
  // database.
  WriteFile(dir / "occupied", "x");
  LogCapture logs;
  // The caller still gets a usable store, so game code needs no separate path for this failure;
  // the values just last no longer than the store.
  auto store = OpenGameSettingsStore(dir / "occupied");
  EXPECT_FALSE(store->isPersistent());
  EXPECT_FALSE(logs.Errors().empty());
  store->SetInt("x", 1);
  EXPECT_EQ(store->GetInt("x"), 1);
}

}  // namespace
}  // namespace hd
