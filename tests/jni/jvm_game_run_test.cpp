// The whole game, headless, against the stand-in SDK in a JVM: the executable's own `--sdk jvm`.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

struct GameRun {
  int status = -1;
  nlohmann::json summary;
  std::vector<std::string> calls;  // the stand-in's call log
};

GameRun PlayAgainstTheJvm(const hd::testing::TempDir& dir, const std::string& args) {
  const std::string log = (dir / "calls.log").string();
  // In sanitizer builds the game's process has a VM in it too (see sanitizer_options.cpp).
  const std::string command =
      "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"
      " HOOPDROP_STANDIN_LOG=" +
      log + " " + HOOPDROP_BINARY +
      " --headless --autoplay --json --seed 5 --start-time 1700049600" + " --data-dir " +
      (dir / "data").string() + " --sdk jvm" + " --jvm-classpath " + HOOPDROP_JAVA_DIR + " " +
      args + " 2>/dev/null";
  GameRun run;
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      out.append(buffer, n);
    run.status = pclose(pipe);
  }
  const size_t last = out.find_last_of('\n', out.size() >= 2 ? out.size() - 2 : 0);
  run.summary = nlohmann::json::parse(last == std::string::npos ? out : out.substr(last + 1),
                                      nullptr, /*allow_exceptions=*/false);
  std::ifstream lines(log);
  for (std::string line; std::getline(lines, line);)
    run.calls.push_back(line);
  return run;
}

/// Where `line` first appears at or after `from`, else npos.
size_t Find(const std::vector<std::string>& calls, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < calls.size(); ++i) {
    if (calls[i] == line) return i;
  }
  return std::string::npos;
}

size_t CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
  size_t count = 0;
  for (const std::string& line : calls)
    count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

TEST(JvmGameRunTest, TwoMinutesOfAutoplayTalkToTheStandInSdkThroughTheBridge) {
  hd::testing::TempDir dir;
  const GameRun run = PlayAgainstTheJvm(dir, "--seconds 120");
  ASSERT_EQ(run.status, 0);
  ASSERT_TRUE(run.summary.is_object());
  EXPECT_EQ(run.summary["sdk"], "jvm");
  EXPECT_GT(run.summary["throws"].get<int>(), 20);

  // The start-up sequence, in order.
  const std::vector<std::string> startUp = {
      "SdkCenter.OnGameInit()",
      "SdkCenter.GetLogSwitch()",
      "ShareMgr.OnGameInit()",
      "SdkCenter.GetCrashReportId()",
      "SdkCenter.GetAbContent(\"eid\")",
      "SdkCenter.AllowGameFunc()",
      "SdkCenter.AddAbListener(\"eid\", callback)",
      "SdkCenter.AddAbListener(\"fun_rate_switch\", callback)",
      "SdkCenter.AddAbListener(\"ab_ad_interval\", callback)",
      "SdkCenter.HadInitNtpTime()",
      // Entering the main scene preloads a rewarded video and an interstitial.
      "SdkCenter.LoadRewardAd(1401)",
      "SdkCenter.LoadAd(1201)",
  };
  size_t at = 0;
  for (const std::string& line : startUp) {
    const size_t found = Find(run.calls, line, at);
    ASSERT_NE(found, std::string::npos) << line << " missing after line " << at;
    at = found + 1;
  }
  EXPECT_EQ(run.calls.front(), "SdkCenter.OnGameInit()");
  EXPECT_GT(CountPrefix(run.calls, "SdkCenter.Statics512(\""), 3u) << "analytics events";
  // Out of balls, the bot refills by rewarded video: the reward comes back from a Java thread.
  const int refills = run.summary["videoRefills"].get<int>();
  EXPECT_GE(refills, 1);
  EXPECT_GE(CountPrefix(run.calls, "SdkCenter.Load2ShowRewardAd(1401, "),
            static_cast<size_t>(refills));
}

TEST(JvmGameRunTest, AMissingClassPathIsRefused) {
  hd::testing::TempDir dir;
  const std::string command = std::string(HOOPDROP_BINARY) +
                              " --headless --seconds 1 --sdk jvm --jvm-classpath " +
                              (dir / "nowhere").string() + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

}  // namespace
