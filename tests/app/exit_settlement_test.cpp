// A clean exit pays what was earned: the balls still in the air land and pay, the credits
// still flying to the HUD are credited, and the last save holds it all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_dir.h"

namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

nlohmann::json LastLine(const std::string& out) {
  const size_t last = out.find_last_of('\n', out.size() >= 2 ? out.size() - 2 : 0);
  return nlohmann::json::parse(last == std::string::npos ? out : out.substr(last + 1), nullptr,
                               false);
}

TEST(ExitSettlement, EverythingEarnedBeforeTheExitIsCreditedAndSaved) {
  // Runs cut at different moments of play.
  for (const char* args : {"--seconds 120 --seed 1", "--seconds 97 --seed 5",
                           "--seconds 300 --seed 2 --start-diamond-ratio 6000"}) {
    SCOPED_TRACE(args);
    hd::testing::TempDir dir;
    const std::string game = std::string(HOOPDROP_BINARY) + " --data-dir " + dir.path().string();
    const nlohmann::json run =
        LastLine(Output(game + " --headless --autoplay --json --start-time 1700049600 " + args));
    ASSERT_TRUE(run.contains("atExit")) << run;
    EXPECT_EQ(run["atExit"]["ballsLeftInPlay"], 0);
    // Every drop ball that fell ended (in a hole or caught): none was dropped by the exit.
    EXPECT_EQ(run["dropBallsEnded"], run["dropBallsSpawned"]) << "balls in the air were lost";
    // The hole ledger is what the landed balls earned; the mini-games pay on top of it.
    EXPECT_GE(run["gold"].get<int64_t>(), run["ledger"]["gold"].get<int64_t>())
        << "earned gold was not credited";
    const nlohmann::json dump =
        nlohmann::json::parse(Output(game + " --dump-store"), nullptr, false);
    ASSERT_TRUE(dump.contains("GameData")) << dump;
    EXPECT_EQ(dump["GameData"]["gold"], run["gold"]) << "the last save missed credits";
    EXPECT_EQ(dump["GameData"]["diamond"], run["diamond"]);
  }
}

}  // namespace
