// Ten minutes of autoplay with every file of the run limited to 200 KB (a nearly full disk):
// what the summary reports is what the store holds afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the game with `args`, stdout to `out`, every file it writes limited to `limitBytes`.
int RunLimited(const std::vector<std::string>& args, const fs::path& out, rlim_t limitBytes) {
  // The limit is set in a forked child, so the test process can go on writing without it.
  const pid_t pid = fork();
  if (pid == 0) {
    // By default this signal ends a process that writes past its limit. Ignored, the write fails
    // with an error the game can handle, and an ignored signal stays ignored across execv.
    signal(SIGXFSZ, SIG_IGN);
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(90);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    rlimit limit{};
    // Reads the current limits first so that the hard limit is kept and just the soft one changes.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limitBytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(91);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(HOOPDROP_BINARY));
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    // execv needs a null pointer after the last argument.
    argv.push_back(nullptr);
    execv(HOOPDROP_BINARY, argv.data());
    // Reached only when execv fails. The codes 90 to 92 tell a failed setup apart from the game's
    // own result.
    _exit(92);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps the last line that is not empty, as the summary may follow other output. A text that does
// not parse gives a discarded value instead of an exception.
nlohmann::json LastJsonLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return nlohmann::json::parse(last, nullptr, false);
}

// Parses the whole file as one document, so the dump may span many lines.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// The summary comes from the memory of the playing process and the dump from a second process that
// reads the store, so equal values show that the final state reached the disk.
TEST(DiskFullRun, TenMinutesOfPlayUnderA200KilobyteLimitKeepEverything) {
  hd::testing::TempDir dir;
  const fs::path data = dir / "data";
  const fs::path summaryFile = dir / "summary.json";
  const fs::path dumpFile = dir / "dump.json";
  // The limit is 204800 bytes for each file, not for all files together, and it applies to the
  // summary file as well.
  ASSERT_EQ(RunLimited({"--headless", "--autoplay", "--seconds", "600", "--seed", "1",
                        "--start-time", "1700049600", "--json", "--data-dir", data.string()},
                       summaryFile, 200 * 1024),
            0)
      << "the run reported a failed save";
  // The dump runs without a limit, so its own output cannot be cut short.
  ASSERT_EQ(RunLimited({"--dump-store", "--data-dir", data.string()}, dumpFile, RLIM_INFINITY), 0);
  const nlohmann::json summary = LastJsonLine(summaryFile);
  const nlohmann::json dump = ReadJson(dumpFile);
  ASSERT_TRUE(summary.contains("gold")) << summary;
  ASSERT_TRUE(dump.contains("GameData")) << dump;
  EXPECT_GT(summary["gold"].get<int64_t>(), 0);
  EXPECT_EQ(dump["GameData"]["gold"], summary["gold"]);
  EXPECT_EQ(dump["GameData"]["diamond"], summary["diamond"]);
  // The same count has two names: "balls" in the summary and "basketBallCnt" in the stored record.
  EXPECT_EQ(dump["GameData"]["basketBallCnt"], summary["balls"]);
}

}  // namespace
