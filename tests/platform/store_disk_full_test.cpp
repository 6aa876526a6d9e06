// The store on a nearly full disk, emulated in a forked child by a file-size limit
// (RLIMIT_FSIZE): writes past the limit fail the way writes on a full disk do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/sqlite_settings_store.h"
#include "support/child_reports.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

using testing::TempDir;

// Runs `body` in a forked child whose files may not grow past `limitBytes`; returns its exit
// status (or -1 when it did not exit normally). Progress goes through `reportFd`.
template <class Body>
int RunLimitedChild(rlim_t limitBytes, int reportFd, Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing us
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limitBytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(90);
    _exit(body(reportFd));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Report(int fd, int32_t value) {
  [[maybe_unused]] const ssize_t written = write(fd, &value, sizeof value);
}

std::string Payload(int i) {
  return std::to_string(i) + ":" + std::string(1500, static_cast<char>('a' + i % 26));
}

TEST(StoreDiskFull, TheLogStaysSmallSoManyCommitsFitUnderASmallLimit) {
  // About a game's worth of saves (one commit a second for ten minutes) with a 1.5 KB record,
  // every file limited to 192 KB: an unbounded write-ahead log outgrows that within seconds.
  TempDir dir;
  const auto file = dir / "settings.sqlite3";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  constexpr int kCommits = 600;
  const int status = RunLimitedChild(192 * 1024, fds[1], [&file](int fd) {
    SqliteSettingsStore store(file);
    if (!store.isPersistent()) return 3;
    for (int i = 0; i < kCommits; ++i) {
      store.SetString("GameData", Payload(i));
      store.SetInt("n", i);
      if (store.Flush()) Report(fd, i);
    }
    return 0;
  });
  close(fds[1]);
  int reports = 0;
  const int32_t lastFlushed = test::DrainReports(
      fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(30), -1, reports);
  close(fds[0]);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(reports, kCommits) << "every flush must succeed under the limit";
  ASSERT_GE(lastFlushed, 0);
  SqliteSettingsStore reopened(file);
  ASSERT_TRUE(reopened.isPersistent()) << reopened.openError();
  EXPECT_EQ(reopened.GetInt("n", -1), lastFlushed);
  EXPECT_EQ(reopened.GetString("GameData"), Payload(lastFlushed));
  std::error_code ec;
  EXPECT_LE(std::filesystem::file_size(dir / "settings.sqlite3-wal", ec), 192u * 1024);
}

TEST(StoreDiskFull, FailedSavesAreKeptAndWrittenOnceSpaceReturns) {
  TempDir dir;
  const auto file = dir / "settings.sqlite3";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Starts without a limit; the child lowers it to nothing (the disk is full), then restores it.
  const int status = RunLimitedChild(RLIM_INFINITY, fds[1], [&file](int) {
    SqliteSettingsStore store(file);
    if (!store.isPersistent()) return 3;
    store.SetInt("gold", 1);
    if (!store.Flush()) return 4;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t roomy = limit.rlim_cur;
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int gold = 2; gold <= 40; ++gold) {
      store.SetInt("gold", gold);
      store.SetString("GameData", Payload(gold));
      if (store.Flush()) return 5;  // nothing can be written: success would be a lie
      if (!store.isFlushFailing() || store.pendingCount() != 2) return 6;
    }
    if (store.GetInt("gold") != 40) return 7;
    limit.rlim_cur = roomy;
    setrlimit(RLIMIT_FSIZE, &limit);
    if (!store.Flush()) return 8;  // space is back: the kept changes go out
    if (store.isFlushFailing() || store.pendingCount() != 0) return 9;
    return 0;
  });
  close(fds[0]);
  close(fds[1]);
  ASSERT_EQ(status, 0);
  SqliteSettingsStore reopened(file);
  ASSERT_TRUE(reopened.isPersistent()) << reopened.openError();
  EXPECT_EQ(reopened.GetInt("gold"), 40);
  EXPECT_EQ(reopened.GetString("GameData"), Payload(40));
}

}  // namespace
}  // namespace hd
