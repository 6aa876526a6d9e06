// SPDX-License-Identifier: MIT
// Saving a record (JSON + Base64 + store + one-transaction flush) against a raw SQLite commit
// of the same bytes on a database set up the same way, in the same run. Target: the save
// costs at most twice the raw commit.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/data/data_manager.h"
#include "platform/base64.h"
#include "platform/log.h"
#include "platform/sqlite_settings_store.h"

namespace {

using namespace hd;

/// A GameData as a player mid-game has it. The record has no lists, so its ~600 bytes of
/// Base64 are the real size of the most frequent save.
GameData SampleGameData() {
  GameData game;
  game.installDays = 12;
  game.gold = 123'456'789;
  game.diamond = 987'654;
  game.basketBallCnt = 27;
  game.basketBallCdStartTime = 1'700'000'000;
  game.shootCnt = 3000;
  game.spinTotal = 41;
  game.historyPerfectCount = 812;
  return game;
}

struct TempDatabase {
  TempDatabase() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hoopdrop-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~TempDatabase() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

void BM_SaveGameData(benchmark::State& state) {
  TempDatabase temp;
  Prefs::Install(std::make_unique<SqliteSettingsStore>(temp.dir / "settings.sqlite3"));
  DataManager::ResetInstance();
  DataManager& data = DataManager::instance();
  data.CheckInit();
  data.gameDataOption->data = SampleGameData();
  for (auto _ : state) {
    ++data.gameDataOption->data.shootCnt;
    SDataManager::SaveData(*data.gameDataOption);
    SDataManager::FlushIfNeeded();
  }
  state.counters["bytes"] = static_cast<double>(Prefs::Store().GetString("GameData").size());
  DataManager::ResetInstance();
  Prefs::Reset();
}
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMicrosecond);

void BM_EncodeGameDataOnly(benchmark::State& state) {
  const GameData game = SampleGameData();
  for (auto _ : state)
    benchmark::DoNotOptimize(base64::Encode(record_json::ToJsonText(game)));
}
BENCHMARK(BM_EncodeGameDataOnly)->Unit(benchmark::kMicrosecond);

// The same bytes, one prepared upsert in its own transaction, WAL + synchronous=NORMAL.
void BM_RawSqliteCommit(benchmark::State& state) {
  TempDatabase temp;
  sqlite3* db = nullptr;
  sqlite3_open((temp.dir / "raw.sqlite3").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt *begin, *commit, *upsert;
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  // Two different texts of the same size: SQLite skips the page write when a value is
  // rewritten with identical bytes, which would make the commit a no-op.
  GameData game = SampleGameData();
  const std::string texts[2] = {base64::Encode(record_json::ToJsonText(game)),
                                (++game.shootCnt, base64::Encode(record_json::ToJsonText(game)))};
  size_t i = 0;
  for (auto _ : state) {
    const std::string& bytes = texts[i++ & 1];
    sqlite3_step(begin);
    sqlite3_reset(begin);
    sqlite3_bind_text(upsert, 1, "GameData", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_step(commit);
    sqlite3_reset(commit);
  }
  state.counters["bytes"] = static_cast<double>(texts[0].size());
  sqlite3_finalize(begin);
  sqlite3_finalize(commit);
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteCommit)->Unit(benchmark::kMicrosecond);

// Loading a record at start-up: Base64 + UTF-8 check + strict decode.
void BM_LoadGameData(benchmark::State& state) {
  Prefs::Reset();
  DataManager::ResetInstance();
  DataManager& data = DataManager::instance();
  Prefs::Store().SetString("GameData", base64::Encode(record_json::ToJsonText(SampleGameData())));
  for (auto _ : state) {
    data.LoadData(*data.gameDataOption);
    benchmark::DoNotOptimize(data.gameDataOption->data.gold);
  }
  DataManager::ResetInstance();
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMicrosecond);

}  // namespace
