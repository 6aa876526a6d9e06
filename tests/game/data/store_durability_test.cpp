// SPDX-License-Identifier: MIT
// A writer process saving every record each frame is killed with SIGKILL at random moments;
// after each kill the database must open, every record must decode, and the values must be
// those of one complete flush (every counter holds the same iteration), the last one the
// writer reported or the one it was committing when it died.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "game/data/data_manager.h"
#include "game/data/game_data_manager.h"
#include "platform/engine_time.h"
#include "platform/sqlite_settings_store.h"
#include "support/child_reports.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

// Runs two kinds of child process against one database file. A forked writer bumps a counter n,
// stores values derived from n in all five records and the miss counter, and reports n through a
// pipe after each Update(). The test kills it, reloads the file through DataManager and checks
// every value against the stored n, then starts the game binary to dump the same file. Each round
// resumes from the previous round's data, so the counter keeps growing. The spawned binary
// inherits this environment.
extern char** environ;

namespace hd {
namespace {

using Clock = std::chrono::steady_clock;
using test::DrainReports;

// Runs in the forked child: continues from what is stored and saves forever.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
  Prefs::Install(std::make_unique<SqliteSettingsStore>(file));
  DataManager::ResetInstance();
  DataManager& data = DataManager::instance();
  data.CheckInit();
  // Resuming from the stored counter keeps n rising across kills, which the parent checks with
  // EXPECT_GE.
  int32_t n = static_cast<int32_t>(data.gameDataOption->data.shootCnt);
  for (;;) {
    ++n;
    data.gameDataOption->data.shootCnt = n;
    // The factor pushes gold past 32 bits from n = 3 on (3000000021) and ties it to one iteration.
    data.gameDataOption->data.gold = int64_t{n} * 1'000'000'007;
    data.adDataOption->data.totalAdPlayCount = n;
    data.adDataOption->data.dailyCounts["reward_ball"] = n;
    data.redeemDataOption->data.version = n;
    // Big enough that one record spans several database pages.
    auto& order = data.redeemDataOption->data.cashOutRecords["order-" + std::to_string(n % 8)];
    // Eight orders are rewritten in turn, each with a letter chosen by n. For n = 27 that is
    // order-3 filled with 'b', so the parent can work out the expected text from n alone.
    order.redeemId = n;
    order.centerText = std::string(600, static_cast<char>('a' + n % 26));
    data.bagData->data.Items[101] = n;
    data.skinChipDataOption->data.starClick = n;
    // Every record is flagged in every round, so each flush carries the complete set and a mix of
    // iterations would be visible.
    for (const auto& option : SDataManager::options())
      option->SetDirty(true);
    GameDataManager::SetMissCnt(n);
    EngineTime::BeginFrame(1.0f / 60);
    data.Update();
    // Reported after Update() returns, so a number seen by the parent has already been flushed.
    // _exit() leaves the forked child without running the exit handlers inherited from the test
    // process.
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
  }
}

// The real binary's stdout.
std::string RunDumpStore(const std::filesystem::path& dataDir, int& exitCode) {
  int out[2];
  // exitCode is left as the caller set it on this path, so the caller has to start it at a failing
  // value.
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // argv needs writable char pointers, so the arguments live in local strings and arrays that last
  // until posix_spawn() returns.
  std::string dir = dataDir.string();
  std::string binary = HOOPDROP_BINARY;
  char flag1[] = "--dump-store";
  char flag2[] = "--data-dir";
  char* argv[] = {binary.data(), flag1, flag2, dir.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end; while it stays open, read() would wait forever
  // instead of reporting end of file.
  close(out[1]);
  std::string text;
  if (rc == 0) {
    char buffer[4096];
    ssize_t got = 0;
    // Read everything before waiting. A dump larger than the pipe's buffer would block the child,
    // and waitpid() would then never return.
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(got));
    int status = 0;
    waitpid(pid, &status, 0);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else {
    exitCode = -1;
  }
  close(out[0]);
  return text;
}

TEST(StoreDurability, SurvivesSigkillAtRandomMomentsWithEveryRecordFromOneFlush) {
  testing::TempDir dir;
  const auto file = dir / "settings.sqlite3";
  // The seed is traced so a failing run's delays can be repeated, though process timing still
  // varies.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Up to 25 milliseconds, so kills land at different points of the write loop.
  std::uniform_int_distribution<int> delayMicros(0, 25'000);

  int32_t previous = 0;
  int totalReports = 0;
  for (int kill = 0; kill < 20; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // No open database and no log sink may be carried into the child.
    Prefs::Reset();
    DataManager::ResetInstance();
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(reports[0]);
      RunWriter(file, reports[1]);
    }
    // With the parent's copy closed, the child holds the last write end and its death ends the
    // stream.
    close(reports[1]);
    int count = 0;
    int32_t last =
        DrainReports(reports[0], Clock::now() + std::chrono::seconds(10), 0, count, true);
    // The kill must come after at least one complete flush, otherwise there might be nothing to
    // compare with.
    ASSERT_GT(count, 0) << "the writer never flushed";
    const auto deadline = Clock::now() + std::chrono::microseconds(delayMicros(random));
    // Reports are read during the delay as well, so a full pipe cannot stall the writer.
    last = DrainReports(reports[0], deadline, last, count);
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A writer that exited by itself, for instance with status 3 after a failed report, would make
    // the round meaningless.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    // Reports sent just before the kill may still sit in the pipe. Missing them would leave last
    // too low and fail the comparison below.
    last = DrainReports(reports[0], Clock::now(), last, count);
    close(reports[0]);
    totalReports += count;

    {
      testing::LogCapture logs;
      auto store = std::make_unique<SqliteSettingsStore>(file);
      // Checked before the store is moved into Prefs, while openError() can still be read through
      // this pointer.
      ASSERT_TRUE(store->isPersistent()) << store->openError();
      Prefs::Install(std::move(store));
      DataManager& data = DataManager::instance();
      data.CheckInit();
      EXPECT_TRUE(logs.Errors().empty()) << logs.Errors()[0];

      const int32_t n = static_cast<int32_t>(data.gameDataOption->data.shootCnt);
      // If 41 was the last report, 41 or 42 may be stored: the writer can die after committing 42
      // but before reporting it. 43 is impossible, because 42 would have been reported first.
      EXPECT_TRUE(n == last || n == last + 1) << "stored " << n << ", last reported " << last;
      // A later round may never fall back behind data that an earlier round has already read.
      EXPECT_GE(n, previous);
      EXPECT_EQ(data.gameDataOption->data.gold, int64_t{n} * 1'000'000'007);
      EXPECT_EQ(data.adDataOption->data.totalAdPlayCount, n);
      EXPECT_EQ(data.adDataOption->data.dailyCounts["reward_ball"], n);
      EXPECT_EQ(data.redeemDataOption->data.version, n);
      EXPECT_EQ(
          data.redeemDataOption->data.cashOutRecords["order-" + std::to_string(n % 8)].centerText,
          std::string(600, static_cast<char>('a' + n % 26)));
      EXPECT_EQ(data.bagData->data.Items[101], n);
      EXPECT_EQ(data.skinChipDataOption->data.starClick, n);
      EXPECT_EQ(GameDataManager::GetMissCnt(), n);
      previous = n;
    }
    // Closes this process's database before the binary opens the same file.
    Prefs::Reset();
    DataManager::ResetInstance();

    // What a person inspecting the save would see.
    int exitCode = -1;
    const std::string dump = RunDumpStore(dir.path(), exitCode);
    EXPECT_EQ(exitCode, 0);
    // With exceptions turned off, bad text gives a discarded value that is not an object, so the
    // ASSERT can print the dump.
    const auto json = nlohmann::json::parse(dump, nullptr, false);
    ASSERT_TRUE(json.is_object()) << dump;
    EXPECT_EQ(json["GameData"]["shootCnt"], previous);
    // The writer never sets this field, so the default has to survive all the rewrites.
    EXPECT_EQ(json["GameData"]["giftBasketball"], 30);
    EXPECT_EQ(json["BagData"]["Items"]["101"], previous);
    EXPECT_EQ(json["SkinChipData"]["starClick"], previous);
    EXPECT_EQ(json["ball_miss"], previous);
  }
  // Twenty kills with one iteration each would already reach 20, so this asks for more than the
  // bare minimum.
  EXPECT_GT(previous, 20) << "the writer made too little progress to mean anything";
  RecordProperty("iterations", previous);
  RecordProperty("reports", totalReports);
}

}  // namespace
}  // namespace hd
