/*
 * Runs the built simulator as a separate process and judges it by its exit code, its stderr and
 * the files it writes. The fixture puts a small policy file in a temporary directory and builds
 * command lines whose output folders lie in that directory. One test takes a single-worker run as
 * the reference, then holds a four-worker run and the merged shards to it byte for byte; the other
 * checks how bad requests are refused.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Short plays so a handful of players stays within seconds: two plays a day of 40 s.
constexpr const char* kQuickPolicies = R"({"quick": {"throwSeconds": [1, 3], "playsPerDay": 2,
  "playMinutes": 0.7, "advertShare": 0.5, "useProps": true}})";

struct SimRun {
  int exitCode = -1;
  std::string err;
};

// args go through the shell unquoted, so a path containing a space would be split. Each call
// overwrites stderr.txt, so its text is copied into the result before returning.
SimRun Hoopdrop(const std::string& args, const fs::path& scratch) {
  const fs::path errFile = scratch / "stderr.txt";
  const std::string command =
      std::string(HOOPDROP_BINARY) + " " + args + " 2>" + errFile.string() + " >/dev/null";
  const int status = std::system(command.c_str());
  SimRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::ostringstream text;
  text << in.rdbuf();
  run.err = text.str();
  return run;
}

// A file that can't be opened reads as an empty string, and two of those compare equal, so a run's
// exit code must be asserted before its outputs are compared.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SimCliTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the file is fully written before a
  // process reads it.
  void SetUp() override { std::ofstream(dir.path() / "policies.json") << kQuickPolicies; }
  // Players, days, policy and seed are fixed, so two command lines differ only by extra and the
  // output folder.
  std::string Sim(const std::string& extra, const std::string& out) {
    return "sim --players 4 --days 2 --policy quick --seed 11 --policies " +
           (dir.path() / "policies.json").string() + " --out " + (dir.path() / out).string() + " " +
           extra;
  }
  hd::testing::TempDir dir;
};

TEST_F(SimCliTest, OneWorkerAndManyGiveTheSameRowsAndShardsMergeToTheSameSummary) {
  ASSERT_EQ(Hoopdrop(Sim("--jobs 1", "one"), dir.path()).exitCode, 0);
  ASSERT_EQ(Hoopdrop(Sim("--jobs 4", "many"), dir.path()).exitCode, 0);
  for (const char* file : {"players.csv", "timeline.csv", "summary.json"})
    EXPECT_EQ(Read(dir.path() / "one" / file), Read(dir.path() / "many" / file)) << file;

  const std::string players = Read(dir.path() / "one" / "players.csv");
  EXPECT_EQ(std::count(players.begin(), players.end(), '\n'), 5) << players;
  const nlohmann::json summary = nlohmann::json::parse(Read(dir.path() / "one" / "summary.json"));
  EXPECT_EQ(summary["players"], 4);
  ASSERT_TRUE(summary["firstTarget"].is_string());
  EXPECT_TRUE(summary["targets"].contains(summary["firstTarget"].get<std::string>()));
  // 4 players x 2 days x 2 plays x 0.6 minutes is 0.16 hours; plays of the configured 0.7 minutes
  // would give about 0.187, which leaves a small margin.
  EXPECT_GT(summary["playHours"].get<double>(), 4 * 2 * 2 * 0.6 / 60);
  // Two plays a day over two days: four timeline lines per player.
  const std::string timeline = Read(dir.path() / "one" / "timeline.csv");
  EXPECT_EQ(std::count(timeline.begin(), timeline.end(), '\n'), 1 + 4 * 4);
  EXPECT_NE(timeline.find("\n0,4,1,"), std::string::npos) << "the fourth play is on day 1";

  // The plots of that run, when matplotlib is there (scripts/setup installs it).
  if (std::system("/usr/bin/python3 -c 'import matplotlib' 2>/dev/null") == 0) {
    const std::string plot = std::string(HOOPDROP_SOURCE_ASSETS_DIR) + "/../scripts/sim-plot " +
                             (dir.path() / "one").string() + " --compare " +
                             (dir.path() / "many").string() + " >/dev/null";
    EXPECT_EQ(std::system(plot.c_str()), 0);
    // file_size throws if a picture is absent, which also fails the test.
    for (const char* png : {"progress.png", "time-to-target.png", "adverts.png"})
      EXPECT_GT(fs::file_size(dir.path() / "one" / png), 1000u) << png;
  }

  std::string mergeArgs = "sim-merge";
  // Four players can't be divided evenly by three, so the merge has to join shards of different
  // sizes.
  for (int shard = 0; shard < 3; ++shard) {
    const std::string name = std::string("shard").append(std::to_string(shard));
    ASSERT_EQ(Hoopdrop(Sim("--jobs 2 --shard " + std::to_string(shard) + "/3", name), dir.path())
                  .exitCode,
              0);
    mergeArgs.append(" ").append((dir.path() / name).string());
  }
  mergeArgs += " --out " + (dir.path() / "merged").string();
  ASSERT_EQ(Hoopdrop(mergeArgs, dir.path()).exitCode, 0);
  for (const char* file : {"players.csv", "timeline.csv", "summary.json"})
    EXPECT_EQ(Read(dir.path() / "merged" / file), Read(dir.path() / "one" / file)) << file;
}

TEST_F(SimCliTest, BadRequestsAreRefusedClearly) {
  // Exit code 2 marks a request refused for its options or policy file, 1 a merge whose input
  // folder is incomplete. Shards count from 0, so 3/3 is one past the last.
  const struct {
    std::string args;
    int exitCode;
    const char* mentions;
  } cases[] = {
      {Sim("", "x").replace(Sim("", "x").find("quick"), 5, "lazy"), 2, "no policy \"lazy\""},
      {Sim("--shard 3/3", "x"), 2, "--shard"},
      {Sim("--shard two", "x"), 2, "--shard"},
      {"sim --players 2 --days 1 --policy quick --policies /nonexistent/p.json --out " +
           (dir.path() / "x").string(),
       2, "cannot read /nonexistent/p.json"},
      {"sim-merge " + (dir.path() / "nothing").string() + " --out " + (dir.path() / "y").string(),
       1, "lacks players.csv"},
  };
  for (const auto& c : cases) {
    const SimRun run = Hoopdrop(c.args, dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.args << "\n" << run.err;
  }
}

}  // namespace
