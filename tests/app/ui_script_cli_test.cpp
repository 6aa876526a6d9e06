// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

/// The built executable, headless, driven by `script` on the save in `dir`.
RunResult RunScriptIn(const hd::testing::TempDir& dir, const std::string& script,
                      const std::string& extra = "") {
  const auto file = dir / "script.txt";
  std::ofstream(file) << script;
  const std::string command =
      std::string(HOOPDROP_BINARY) + " --headless --seed 3 --start-time 1700049600 --data-dir " +
      (dir / "data").string() + " --ui-script " + file.string() + " " + extra + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

/// The built executable, headless, driven by `script` on a fresh save.
RunResult RunScript(const std::string& script, const std::string& extra = "") {
  hd::testing::TempDir dir;
  return RunScriptIn(dir, script, extra);
}

/// A new player's first lines: the tutorial is open and four taps page through and close it.
constexpr const char* kThroughTutorial =
    "wait 0.5\nexpect dialog GuideDialog\nexpect text hud:BallInfo.TxtTip2 0\n"
    "click dialog:bg\nwait 0.6\nclick dialog:bg\nwait 0.6\n"
    "click dialog:bg\nwait 0.6\nclick dialog:bg\nwait 0.6\nexpect no-dialog\n";

TEST(UiScriptCliTest, ExitsByWhetherEveryLineHeld) {
  struct Case {
    const char* script;
    int exitCode;
    const char* output;
  };
  const Case cases[] = {
      // A syntax error stops it before the game starts: no summary line.
      {"wait 1\nclick hud:Shoot\nfrobnicate\n", 2, "line 3: unknown command 'frobnicate'"},
      {"wait 2.5\nexpect visible hud:Shoot\nclick hud:Shoot\nwait 2\nexpect no-dialog\n", 1,
       "line 5: expected no dialog, found dialog GuideDialog"},
      {"wait 1\nexpect dialog BanditPrizeDialog\nwait 100\n", 1,
       "line 2: expected dialog BanditPrizeDialog, found dialog GuideDialog"},
  };
  for (const Case& c : cases) {
    // Without the money switch a fresh save opens no redeem introduction over the HUD.
    const RunResult run = RunScript(c.script, "--json --hide-real-money");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.output;
    EXPECT_NE(run.output.find(c.output), std::string::npos) << c.script << run.output;
  }
}

TEST(UiScriptCliTest, TheRunEndsWithTheScript) {
  const RunResult run = RunScript("wait 2.5\n", "--json");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The loading screen (3 s at least, 15 s at most) comes before the script's own time.
  const size_t at = run.output.find("\"gameSeconds\":");
  ASSERT_NE(at, std::string::npos) << run.output;
  const double seconds = std::stod(run.output.substr(at + 14));
  EXPECT_GE(seconds, 3.0 + 2.5);
  EXPECT_LT(seconds, 15.0 + 2.5 + 0.5);
}

TEST(UiScriptCliTest, TreeListsPathsThatScriptsCanUse) {
  const RunResult run = RunScript("wait 1\ntree\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("hud:topBar.BtnSetting  button  visible  touchable"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("hud:Shoot  "), std::string::npos);
}

TEST(UiScriptCliTest, APlayersTapsStartASpinThatEnds) {
  // A new player: the ball gift lights the middle hole, the throws light the others, and the
  // machine's spins run, end on their own and pay. The tutorial comes first.
  std::string script = std::string(kThroughTutorial) + "wait 2\n";
  for (int i = 0; i < 90; ++i)
    script += "click hud:Shoot\nwait 0.5\n";
  // Real money hidden: no partner-game choice opens over the HUD before the first throw.
  const RunResult run = RunScript(script, "--json --hide-real-money");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The summary is the last line that is a JSON object.
  const size_t at = run.output.rfind("\n{");
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::string line = run.output.substr(at + 1, run.output.find('\n', at + 1) - at - 1);
  const nlohmann::json summary = nlohmann::json::parse(line);
  // Every spin that started ended, and each one paid its prize.
  const int finished = summary.at("spinsFinished").get<int>();
  EXPECT_GE(finished, 1) << run.output;
  int wins = 0;
  for (const auto& [type, count] : summary.at("slotWins").items())
    wins += count.get<int>();
  EXPECT_EQ(wins, finished) << run.output;
  EXPECT_GT(summary.at("throws").get<int>(), 0);
}

TEST(UiScriptCliTest, ANewPlayerThrowsOnceTheTutorialIsClosed) {
  const RunResult run = RunScript(
      std::string(kThroughTutorial) + "wait 2\nclick hud:Shoot\nwait 2\nexpect no-dialog\n",
      "--json --hide-real-money");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("\"throws\":1"), std::string::npos) << run.output;
}

TEST(UiScriptCliTest, TheTutorialsGiftAndTheSoundSwitchHoldAcrossARestart) {
  hd::testing::TempDir dir;
  const std::string first = std::string(kThroughTutorial) +
                            "expect text hud:BallInfo.TxtTip2 50\n"
                            "click hud:topBar.BtnSetting\nwait 0.5\nexpect dialog SettingDialog\n"
                            "expect page dialog:soundBtn state on\n"
                            "click dialog:soundBtn\nexpect page dialog:soundBtn state off\n"
                            "click dialog:bg.exit\nwait 0.5\nexpect no-dialog\n";
  const RunResult run1 = RunScriptIn(dir, first, "--hide-real-money");
  ASSERT_EQ(run1.exitCode, 0) << run1.output;
  const std::string second =
      "wait 0.5\nexpect no-dialog\n"
      "click hud:topBar.BtnSetting\nwait 0.5\nexpect dialog SettingDialog\n"
      "expect page dialog:soundBtn state off\n";
  const RunResult run2 = RunScriptIn(dir, second, "--hide-real-money");
  EXPECT_EQ(run2.exitCode, 0) << run2.output;
}

TEST(UiScriptCliTest, TheClearPropIsFreeOnceAndShutDuringItsCooldown) {
  const RunResult run = RunScript(std::string(kThroughTutorial) +
                                      "click hud:Btns.BtnClear\nwait 0.5\n"
                                      "expect dialog TipClearDialog\nexpect page dialog: c1 Free\n"
                                      "click dialog:FreeBtn\nwait 0.5\nexpect no-dialog\n"
                                      "click hud:Btns.BtnClear\nwait 0.5\nexpect no-dialog\n",
                                  "--hide-real-money");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
