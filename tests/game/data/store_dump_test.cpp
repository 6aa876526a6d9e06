// SPDX-License-Identifier: MIT
#include "game/data/store_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base64.h"
#include "platform/memory_settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

using nlohmann::json;

// Checks the readable JSON dump of a settings store, first through DumpStoreJson() on in-memory
// stores and then through RunDumpStore(), which opens the database in a directory and prints to a
// stream. Known record keys are decoded into nested JSON, and text that cannot be decoded is shown
// as stored, so a damaged entry never hides the others. The float case matters too: 0.1f widened
// to double is 0.10000000149011612, yet the dump has to read 0.1.
TEST(StoreDump, DecodesRecordsAndTheTimeRecordAndShowsEverythingElseAsItIs) {
  MemorySettingsStore store;
  store.SetString("GameData", base64::Encode(R"({"gold":5,"giftBasketball":30})"));
  store.SetString("BagData", base64::Encode(R"({"Items":{"101":3}})"));
  store.SetString("S_GameTimeData", base64::Encode("1700000000,1690000000,3600,0"));
  store.SetString("AdData", "%%not base64%%");                        // undecodable: raw text
  store.SetString("RedeemData", base64::Encode("not json"));          // undecodable: raw text
  store.SetString("GameData.corrupt", base64::Encode(R"({"a":1})"));  // not a record key
  store.SetInt("ball_miss", 4);
  store.SetFloat("volume", 0.1f);
  store.SetString("lang", "pt");

  const json dump = json::parse(DumpStoreJson(store));
  EXPECT_EQ(dump, json::parse(R"({
    "AdData": "%%not base64%%",
    "BagData": {"Items": {"101": 3}},
    "GameData": {"gold": 5, "giftBasketball": 30},
    "GameData.corrupt": "eyJhIjoxfQ==",
    "RedeemData": "bm90IGpzb24=",
    "S_GameTimeData": {"time": 1700000000, "createTime": 1690000000, "playTime": 3600,
                       "loginTime": 0},
    "ball_miss": 4,
    "lang": "pt",
    "volume": 0.1
  })"));
}

TEST(StoreDump, BadTimeRecordsAndBadBytesStayReadable) {
  MemorySettingsStore store;
  // One bad number out of four is enough to show the whole entry as its raw stored text; no partly
  // filled object is produced.
  store.SetString("S_GameTimeData", base64::Encode("1700000000,x,0,0"));
  // These bytes are not valid UTF-8. The dump must still parse as JSON, so they cannot be copied
  // through unchanged.
  store.SetString("raw", "\xff\xfe");
  const json dump = json::parse(DumpStoreJson(store));
  EXPECT_EQ(dump["S_GameTimeData"], base64::Encode("1700000000,x,0,0"));
  EXPECT_TRUE(dump["raw"].is_string());
  // An empty store gives an empty object, not null or empty text.
  EXPECT_EQ(json::parse(DumpStoreJson(MemorySettingsStore())), json::object());
}

TEST(StoreDump, RunDumpStoreReadsTheDatabaseAndCreatesNothingWhenThereIsNone) {
  testing::TempDir dir;
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // A missing directory counts as success with an empty dump, and looking must not create it.
  EXPECT_EQ(RunDumpStore(dir / "missing", out), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  {
    // The inner scope closes this connection before the dump opens the same file.
    SqliteSettingsStore store(dir / "settings.sqlite3");
    store.SetInt("ball_good", 2);
  }
  EXPECT_EQ(RunDumpStore(dir.path(), out), 0);
  // Both dumps were written to the same stream, so reading starts again from the beginning and
  // finds the first call's {} as well as the second call's setting.
  std::rewind(out);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out))
    text += buffer;
  std::fclose(out);
  EXPECT_NE(text.find("{}"), std::string::npos);
  EXPECT_NE(text.find("\"ball_good\": 2"), std::string::npos) << text;
}

}  // namespace
}  // namespace hd
