// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_dir.h"

namespace {

// The last line of a headless autoplay run of the built executable on a fresh save.
nlohmann::json AutoplayRun(const std::string& args, const std::filesystem::path& dataDir) {
  // The start time is fixed and stderr is dropped, so stdout depends on the arguments and the save
  // in dataDir, and the pipe carries no log lines.
  const std::string command = std::string(HOOPDROP_BINARY) +
                              " --headless --autoplay --json --start-time 1700049600 --data-dir " +
                              dataDir.string() + " " + args + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  // pclose returns the wait status, so 0 means a normal exit with code 0. The check is not fatal:
  // the output is still parsed after it.
  EXPECT_EQ(pclose(pipe), 0) << args;
  // The search starts at the second-last character to step over the final newline. For "a\n{}\n"
  // (5 characters) it starts at 3, finds the newline at 1 and parses from 2. With a single line
  // nothing is found and the whole output is parsed.
  const size_t last = out.find_last_of('\n', out.size() >= 2 ? out.size() - 2 : 0);
  return nlohmann::json::parse(last == std::string::npos ? out : out.substr(last + 1));
}

// Each run gets its own directory, since the second would otherwise start from the save the first
// one left.
TEST(AutoplayTest, TheSameSeedPlaysTheSameRun) {
  hd::testing::TempDir a, b;
  const nlohmann::json first = AutoplayRun("--seconds 90 --seed 7 --start-balls 200", a.path());
  const nlohmann::json second = AutoplayRun("--seconds 90 --seed 7 --start-balls 200", b.path());
  ASSERT_TRUE(first.contains("throws"));
  // More than 100 throws shows that the runs really played; two idle runs would match as well.
  EXPECT_GT(first["throws"].get<int>(), 100);
  for (const char* key : {"throws", "drawn", "confirmed", "confusion", "gold", "diamond", "balls",
                          "fevers", "dropBallsSpawned", "dropBallsEnded", "holeHits"})
    EXPECT_EQ(first[key], second[key]) << key;
}

// More throws than the 20 starting balls means that stock was added during the run.
TEST(AutoplayTest, RunsOutOfBallsAndTakesTheVideoRefill) {
  hd::testing::TempDir dir;
  const nlohmann::json run =
      AutoplayRun("--seconds 60 --seed 3 --start-balls 20 --start-diamond-ratio 7000", dir.path());
  EXPECT_GT(run["throws"].get<int>(), 20) << "more throws than the starting stock";
  EXPECT_GE(run["videoRefills"].get<int>(), 1);
  ASSERT_EQ(run["confusion"].size(), 3u);
  int64_t confirmed = 0;
  for (const char* key : {"perfect", "good", "miss"})
    confirmed += run["confirmed"][key].get<int64_t>();
  // Throws still in the air at the end have no result yet, so the two totals may differ: 50 throws
  // with 46 confirmed leave 4, which passes.
  EXPECT_LE(run["throws"].get<int64_t>() - confirmed, 6) << "at most the balls still flying";
}

TEST(AutoplayTest, TheBotSpinsTheMachineAndAnswersItsDialogs) {
  hd::testing::TempDir dir;
  const nlohmann::json run = AutoplayRun(
      "--seconds 1200 --seed 1 --start-balls 3000 --start-diamond-ratio 7000", dir.path());
  const int64_t started = run["spinsStarted"].get<int64_t>();
  const int64_t finished = run["spinsFinished"].get<int64_t>();
  EXPECT_GT(started, 5) << "the clear prop opens the middle hole";
  // Time can run out during a spin, so 12 started allows 12 or 11 finished, but not 10.
  EXPECT_TRUE(finished == started || finished + 1 == started) << started << " " << finished;
  int64_t wins = 0;
  for (const auto& [name, count] : run["slotWins"].items())
    wins += count.get<int64_t>();
  EXPECT_EQ(wins, finished) << "every ended spin has a result";
  EXPECT_GE(run["dialogs"].value("BanditPrizeDialog", 0), 1);
  EXPECT_GE(run["dialogs"].value("TipFeverRewardDialog", 0), 1);
  // Each side is a JSON number, so this compares the paid rewards with the number of times that
  // dialog was counted.
  EXPECT_EQ(run["feverRewards"]["paid"], run["dialogs"]["TipFeverRewardDialog"]);
  EXPECT_GE(run["feverRewards"]["doubled"].get<int64_t>(), 1) << "free uses and adverts are taken";
}

}  // namespace
