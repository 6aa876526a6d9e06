// One game per data directory, and a data directory that cannot be written: both stop the
// run before anything is read or written, with their own exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../app/exit_codes.h"
#include "platform/data_dir_lock.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hd::DataDirLock;

// The exit code stays -1 when the shell did not end normally.
struct RunResult {
  int exitCode = -1;
  std::string err;
};

// Runs the built game headless on `dataDir` and returns its exit code and stderr.
RunResult RunGame(const fs::path& dataDir, const std::string& args) {
  // The error file lies beside the data directory, not in it: for "parent/data" it is
  // "parent/data.stderr". Inside, it would change the entry count that one test compares, and
  // could not be created when the directory is read-only.
  const fs::path errFile = dataDir.parent_path() / (dataDir.filename().string() + ".stderr");
  const std::string command = std::string(HOOPDROP_BINARY) + " --headless --start-time " +
                              "1700049600 --seed 1 --data-dir " + dataDir.string() + " " + args +
                              " >/dev/null 2>" + errFile.string();
  RunResult result;
  // system() waits for the command to end, so the error file is complete when it is read below.
  const int status = std::system(command.c_str());
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  std::ifstream in(errFile);
  result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(errFile);
  return result;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// callers check that the first read is not empty.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses a second process because the lock must end with its holder. Two pipes keep the steps in
// order: the child reports on "ready" once it has tried the lock, and the parent lets it go
// through "done".
TEST(DataDirLock, HeldByOneProcessUntilItEnds) {
  hd::testing::TempDir dir;
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    DataDirLock::Result held = DataDirLock::Acquire(dir.path());
    const char ok = held.status == DataDirLock::Status::Held ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
    char wait = 0;
    n = read(done[0], &wait, 1);  // hold it until told, then die without releasing it
    // _exit runs no destructors, so the lock object never releases anything itself. It also keeps
    // the child from going on with the rest of the tests.
    _exit(0);
  }
  char ok = 0;
  // Blocks until the child has reported, so the attempt below cannot come before the child holds
  // the lock.
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  {
    DataDirLock::Result second = DataDirLock::Acquire(dir.path());
    EXPECT_EQ(second.status, DataDirLock::Status::InUse);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_NE(second.error.find("hoopdrop is already running with this data directory"),
              std::string::npos)
        << second.error;
  }
  [[maybe_unused]] ssize_t n = write(done[1], "x", 1);
  int status = 0;
  // The wait must come before the next Acquire: until the child has ended, the lock may still be
  // held.
  waitpid(pid, &status, 0);
  DataDirLock::Result after = DataDirLock::Acquire(dir.path());
  EXPECT_EQ(after.status, DataDirLock::Status::Held)
      << "the system drops the lock with the process";
  for (int fd : {ready[0], ready[1], done[0], done[1]})
    close(fd);
}

// The holder is a forked child that has the lock but never touches the store, so a changed byte or
// an extra file can only come from the refused game.
TEST(DataDirGuard, ASecondGameExitsWithItsCodeAndLeavesTheStoreAlone) {
  hd::testing::TempDir parent;
  const fs::path dir = parent / "data";
  // A short normal run creates the store, which gives the comparison below something to compare.
  ASSERT_EQ(RunGame(dir, "--seconds 5").exitCode, hd::app::kExitOk);
  const std::string dbBefore = ReadBytes(dir / "settings.sqlite3");
  ASSERT_FALSE(dbBefore.empty());
  // Counts the entries of the directory, to notice journal or temporary files made beside the
  // database.
  const auto entriesBefore = std::distance(fs::directory_iterator(dir), fs::directory_iterator());

  // The first game: a process holding the directory exactly as a running game does.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // The lock is taken after the first game has ended, so it is free and the child must report
    // 'y'.
    DataDirLock::Result held = DataDirLock::Acquire(dir);
    const char ok = held.status == DataDirLock::Status::Held ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
    char wait = 0;
    n = read(done[0], &wait, 1);
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  // Thirty seconds of autoplay would change the save if the game got past the lock.
  const RunResult second = RunGame(dir, "--autoplay --seconds 30");
  EXPECT_EQ(second.exitCode, hd::app::kExitAlreadyRunning);
  EXPECT_NE(second.err.find("hoopdrop is already running with this data directory"),
            std::string::npos)
      << second.err;
  // Compared while the child still holds the lock, before any later run may write to the store.
  EXPECT_EQ(ReadBytes(dir / "settings.sqlite3"), dbBefore) << "the store was written";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), entriesBefore)
      << "files were created next to the store";

  [[maybe_unused]] ssize_t n = write(done[1], "x", 1);
  int status = 0;
  waitpid(pid, &status, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]})
    close(fd);
  // The child has been waited for, so its lock is gone and a normal run must work again on the
  // same directory.
  EXPECT_EQ(RunGame(dir, "--seconds 1").exitCode, hd::app::kExitOk) << "free again";
}

TEST(DataDirGuard, AReadOnlyDataDirectoryIsAnErrorNotAnInMemoryGame) {
  hd::testing::TempDir parent;
  const fs::path dir = parent / "data";
  fs::create_directory(dir);
  // Root ignores permission bits, so it gets a read-only mount in a mount namespace of its
  // own (a child process); anyone else gets a directory without write permission.
  const pid_t pid = fork();
  // The child returns its findings as an exit code: 77 means the read-only mount could not be set
  // up, 78 that the message lacks the expected words, and other values are the game's own code.
  if (pid == 0) {
    if (geteuid() == 0) {
      if (unshare(CLONE_NEWNS) != 0) _exit(77);
      // Private propagation keeps the mount made next from spreading to the namespace of the
      // parent process.
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
      // The empty read-only tmpfs covers just the data directory; its parent stays writable, which
      // RunGame needs for the error file. The game inherits this view because it is started from
      // this process.
      if (mount("none", dir.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) _exit(77);
    } else {
      // Owner read and enter without write: the directory can be opened, but nothing can be
      // created in it.
      chmod(dir.c_str(), 0500);
    }
    const RunResult result = RunGame(dir, "--seconds 2");
    if (result.err.find("not writable") == std::string::npos) _exit(78);
    _exit(result.exitCode);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Undoes the child's chmod. That changed the directory itself, so it outlasts the child, unlike
  // the mount.
  chmod(dir.c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  // Checked before the other codes, since without a read-only directory the game was never run.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for a read-only directory";
  EXPECT_NE(WEXITSTATUS(status), 78) << "the message does not say the directory is not writable";
  EXPECT_EQ(WEXITSTATUS(status), hd::app::kExitDataDir);
}

}  // namespace
