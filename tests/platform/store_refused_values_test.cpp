// Rows whose values the store cannot hold (a BLOB, an integer outside 32 bits) are kept
// byte for byte under a backup key before the game's next save overwrites them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/sqlite_settings_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

using testing::LogCapture;
using testing::TempDir;

// Runs SQL on its own connection, so a test can plant rows without going through the store. It
// returns void because the ASSERT macros need that; a failed one leaves this helper, and the
// calling test goes on.
void Exec(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// typeof(value) ":" quote(value) of a row, read past the store; empty when absent.
std::string RawRow(const std::filesystem::path& file, const std::string& key) {
  // Read-only access means that this check cannot create or alter the file it inspects.
  sqlite3* db = nullptr;
  std::string result;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  // quote() writes a BLOB as a hex literal, so the zero byte in x'00ff41' shows up as text instead
  // of ending the C string. The typeof prefix tells the integer 1 from the text '1'.
  sqlite3_prepare_v2(db, "SELECT typeof(value) || ':' || quote(value) FROM settings WHERE key = ?1",
                     -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(statement) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  // The text pointer belongs to the statement, so the result is copied before this call frees it.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

TEST(StoreRefusedValues, EveryRefusedValueIsBackedUpExactlyAndSurvivesTheNextSave) {
  struct Case {
    const char* name;
    const char* key;
    const char* sqlValue;
    const char* raw;
  };
  // The integers are 2^40 and -2^63, the latter being the smallest value an SQLite integer can
  // hold.
  const Case cases[] = {
      {"a BLOB", "GameData", "x'00ff41'", "blob:X'00FF41'"},
      {"an integer above 32 bits", "ball_miss", "1099511627776", "integer:1099511627776"},
      {"an integer below 32 bits", "ball_perfect", "-9223372036854775808",
       "integer:-9223372036854775808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "settings.sqlite3";
    { SqliteSettingsStore create(file); }
    // The store opened and closed just above has already created the settings table that this
    // insert needs.
    Exec(file, std::string("INSERT INTO settings(key, value) VALUES('") + c.key + "', " +
                   c.sqlValue + ")");
    {
      // Declared before the store so that errors logged while it opens are captured too.
      LogCapture logs;
      SqliteSettingsStore store(file);
      ASSERT_TRUE(store.isPersistent()) << store.openError();
      EXPECT_FALSE(store.HasKey(c.key)) << "the game starts that value fresh";
      ASSERT_EQ(logs.Errors().size(), 1u);
      EXPECT_NE(logs.Errors()[0].find(std::string("\"") + c.key + ".corrupt\""), std::string::npos)
          << logs.Errors()[0];
      // This replaces the refused row under its original key, so the backup has to be a row of its
      // own by now.
      store.SetString(c.key, "fresh");  // the game saves the key again
      ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(RawRow(file, std::string(c.key) + ".corrupt"), c.raw);
    EXPECT_EQ(RawRow(file, c.key), "text:'fresh'");
    // The next start neither reports the backup again nor backs up the backup.
    LogCapture logs;
    // The backup row itself holds a refused value, so a start that treated it like other rows
    // would log an error and add a ".corrupt.corrupt" row.
    SqliteSettingsStore again(file);
    EXPECT_TRUE(logs.Errors().empty());
    EXPECT_EQ(RawRow(file, std::string(c.key) + ".corrupt.corrupt"), "");
  }
}

// The first backup name is already taken by other bytes, so the refused x'01' must go to a
// numbered key while x'02' stays put.
TEST(StoreRefusedValues, AnOlderDifferentBackupIsNeverOverwritten) {
  TempDir dir;
  const auto file = dir / "settings.sqlite3";
  { SqliteSettingsStore create(file); }
  Exec(file,
       "INSERT INTO settings(key, value) VALUES('GameData', x'01'), "
       "('GameData.corrupt', x'02')");
  { SqliteSettingsStore store(file); }
  EXPECT_EQ(RawRow(file, "GameData.corrupt"), "blob:X'02'");
  EXPECT_EQ(RawRow(file, "GameData.corrupt.2"), "blob:X'01'");
}

}  // namespace
}  // namespace hd
