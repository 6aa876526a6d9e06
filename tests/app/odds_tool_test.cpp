// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// exitCode keeps -1 when the pipe can't be opened or a signal ended the process, so a check for 0
// fails in both cases.
struct ToolRun {
  int exitCode = -1;
  std::string out;
};

// Runs the built executable with `args`, capturing stdout (stderr is dropped).
ToolRun RunHoopdrop(const std::string& args) {
  const std::string command = std::string(HOOPDROP_BINARY) + " " + args + " 2>/dev/null";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  // Draining the output to its end comes before pclose, which waits for the process; a child
  // blocked on a full pipe would never finish.
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not an exit code: an exit with 2 arrives as 512 on Linux, so the
  // macros must unpack it.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Takes the whole of stdout as one JSON document. Anything else printed there makes parse throw,
// which fails the calling test.
nlohmann::json OddsJson(const std::string& args) {
  const ToolRun run = RunHoopdrop("odds " + args + " --json");
  EXPECT_EQ(run.exitCode, 0) << args;
  return nlohmann::json::parse(run.out);
}

TEST(OddsToolTest, PaysOfTheBuiltInTuningAtAModestProgress) {
  const nlohmann::json odds = OddsJson("--diamond-ratio 5999.9 --gold-ratio 4999");
  // The three shot weights share out 10000: 700 + 8000 + 1300. Comparing the whole object also
  // fails on an extra or missing key.
  EXPECT_EQ(odds["shot"], nlohmann::json({{"miss", 700}, {"perfect", 8000}, {"good", 1300}}));
  EXPECT_EQ(odds["goldMultiples"], nlohmann::json({{"1", 0},
                                                   {"2", 10},
                                                   {"5", 20},
                                                   {"10", 30},
                                                   {"20", 20},
                                                   {"50", 10},
                                                   {"100", 6},
                                                   {"200", 4},
                                                   {"500", 0}}));
  // Like the gold weights these total 100, but 200 has none: 50 and 100 hold 12 + 8 where gold
  // spreads 10 + 6 + 4.
  EXPECT_EQ(odds["blueMultiples"], nlohmann::json({{"1", 0},
                                                   {"2", 10},
                                                   {"5", 20},
                                                   {"10", 30},
                                                   {"20", 20},
                                                   {"50", 12},
                                                   {"100", 8},
                                                   {"200", 0},
                                                   {"500", 0}}));
  EXPECT_EQ(odds["goldBallValue"], 10);
  EXPECT_EQ(odds["blueBallValue"], 10000);
  EXPECT_EQ(odds["crazyBalls"], nlohmann::json({55, 40, 55}));
  EXPECT_GT(odds["slotWinChance"].get<double>(), 1.0);
  // These weights add up to 130 rather than 100, so SkinChip's 30 is a share of about 23%, not
  // 30%.
  EXPECT_EQ(odds["slotWeights"], nlohmann::json({{"GoldX10", 10},
                                                 {"GoldX25", 10},
                                                 {"GoldX50", 15},
                                                 {"GoldX100", 20},
                                                 {"BlueX10", 10},
                                                 {"BlueX25", 10},
                                                 {"BlueX50", 15},
                                                 {"BlueX100", 10},
                                                 {"SkinChip", 30}}));
  EXPECT_EQ(odds["propPrice"], 2000);
}

TEST(OddsToolTest, NearTheTargetOnlyTheSmallestPrizesRemain) {
  nlohmann::json odds = OddsJson("--diamond-ratio 9990 --gold-ratio 9999");
  // The total is still 10000, but perfect falls to 2000 from the 8000 of the test above and miss
  // rises to 2800 from 700.
  EXPECT_EQ(odds["shot"], nlohmann::json({{"miss", 2800}, {"perfect", 2000}, {"good", 5200}}));
  EXPECT_EQ(odds["goldMultiples"]["1"], 1);
  EXPECT_EQ(odds["blueMultiples"]["1"], 100);
  EXPECT_EQ(odds["blueMultiples"]["2"], 0);
  EXPECT_EQ(odds["goldBallValue"], 1);
  EXPECT_EQ(odds["blueBallValue"], 10);
  EXPECT_EQ(odds["slotWeights"]["GoldX10"], 1);
  EXPECT_EQ(odds["slotWeights"]["SkinChip"], 1);
  EXPECT_EQ(odds["slotWeights"]["GoldX25"], 0);

  // Only the switch differs from the run above, so SkinChip's drop from 1 to 0 comes from it
  // alone.
  odds = OddsJson("--diamond-ratio 9990 --gold-ratio 9999 --skin-chip-off 1");
  EXPECT_EQ(odds["slotWeights"]["SkinChip"], 0);
}

TEST(OddsToolTest, TheSwitchWithoutALifetimeTableKeepsTheProgressChance) {
  const nlohmann::json off = OddsJson("--diamond-ratio 8500 --gold-ratio 0");
  // The two added options are the only difference from the first run. Pinning the exact weights as
  // well keeps the test from passing when both runs are wrong in the same way.
  const nlohmann::json on =
      OddsJson("--diamond-ratio 8500 --gold-ratio 0 --show-add-redeem 1 --history-perfect 700");
  EXPECT_EQ(on["shot"], off["shot"]);
  EXPECT_EQ(on["shot"], nlohmann::json({{"miss", 2100}, {"perfect", 4000}, {"good", 3900}}));
}

TEST(OddsToolTest, ReadableTableAndRefusedArguments) {
  // Without --json the tool prints text. The searched strings include the column spacing, and
  // 80.0% is 8000 of 10000.
  const ToolRun table = RunHoopdrop("odds --diamond-ratio 0 --gold-ratio 0");
  EXPECT_EQ(table.exitCode, 0);
  EXPECT_NE(table.out.find("perfect      8000   80.0%"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("Prop price: 2000 diamonds"), std::string::npos) << table.out;

  // Each entry breaks one thing in the argument list accepted just above, so a wrong result points
  // to a single cause.
  const char* refused[] = {
      "odds --gold-ratio 0",                        // diamond ratio missing
      "odds --diamond-ratio 0",                     // gold ratio missing
      "odds --diamond-ratio 10001 --gold-ratio 0",  // beyond the target
      "odds --diamond-ratio -1 --gold-ratio 0",     // negative
      "odds --diamond-ratio abc --gold-ratio 0",    // not a number
      "odds --diamond-ratio 0 --gold-ratio 0 --history-perfect -3",
  };
  for (const char* args : refused) {
    const ToolRun run = RunHoopdrop(args);
    EXPECT_NE(run.exitCode, 0) << args;
    EXPECT_EQ(run.out.find("\"shot\""), std::string::npos) << args;
  }
}

}  // namespace
