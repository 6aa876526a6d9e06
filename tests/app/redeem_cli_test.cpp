// SPDX-License-Identifier: MIT
// The exchange end to end through the built executable: a UI script opens the redeem page from
// the HUD, taps an item, types an account number and confirms, on a save that can afford the
// item; --dump-store then shows what was kept. A SIGKILL right after the confirm keeps both
// the order and the debit, or neither.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/s_data_manager.h"
#include "game/data/data_manager.h"
#include "platform/sqlite_settings_store.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

constexpr int64_t kAtoms = 10000;  // per diamond
constexpr int64_t kStartDiamonds = 150000;
constexpr int64_t kCost = 100000;  // built-in entry 1
constexpr const char* kAccount = "4455667788";

/// A save past the redeem introduction (main game FF, tutorial done) with diamonds enough for
/// the built-in entry 1, written the way the game stores it.
void WriteVeteranSave(const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir);
  Prefs::Reset();
  DataManager::ResetInstance();
  Prefs::Install(std::make_unique<SqliteSettingsStore>(dataDir / "settings.sqlite3"));
  DataManager& data = DataManager::instance();
  data.CheckInit();
  data.gameDataOption->data.diamond = kStartDiamonds * kAtoms;
  data.gameDataOption->data.isGuide = true;  // past the shooting tutorial too
  data.gameDataOption->SetDirty(true);
  RedeemData& redeem = data.redeemDataOption->data;
  redeem.isReceiveGuideVal = true;
  redeem.guideId = 2005;
  redeem.selectGameList = {0, 2, 0};
  data.redeemDataOption->SetDirty(true);
  data.SaveAllDataNow();
  SDataManager::FlushIfNeeded();
  Prefs::Reset();
  DataManager::ResetInstance();
}

std::string RunGame(const std::string& args, int* exitCode) {
  const std::string command = std::string(HOOPDROP_BINARY) + " " + args + " 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  const int status = pclose(pipe);
  if (exitCode != nullptr) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

struct Kept {
  int64_t diamonds = -1;
  int orders = 0;
  bool orderHasAccount = false;
};

Kept Dump(const std::filesystem::path& dataDir) {
  const std::string out = RunGame("--dump-store --data-dir " + dataDir.string(), nullptr);
  const auto store = nlohmann::json::parse(out, nullptr, false);
  Kept kept;
  if (!store.is_object()) {
    ADD_FAILURE() << out;
    return kept;
  }
  kept.diamonds = store["GameData"]["diamond"].get<int64_t>() / kAtoms;
  for (const auto& [key, order] : store["RedeemData"]["cashOutRecords"].items()) {
    ++kept.orders;
    kept.orderHasAccount = kept.orderHasAccount || order["centerText"] == kAccount;
  }
  return kept;
}

const std::string kScript =
    "wait 1\n"
    "expect no-dialog\n"
    "click hud:btnRedeem\n"
    "wait 1\n"
    "expect dialog RedeemDialog\n"
    "click dialog:listBox-FF.list.#0.btnRedeem\n"
    "wait 0.5\n";
const std::string kConfirm = std::string("expect dialog RedeemInputDialog\n") +
                             "type dialog:skinInput.input " + kAccount + "\n" +
                             "click dialog:m_ok\n";

TEST(RedeemCliTest, AnExchangeThroughTheScreensDebitsExactlyTheCostAndKeepsTheOrder) {
  struct Case {
    const char* flags;
    std::string script;
    bool exchanged;
  };
  const Case cases[] = {
      {"", kScript + kConfirm + "wait 1\nexpect dialog RedeemSuccessDialog\n", true},
      // Offline the item refuses at once (the NetworkError toast) and the input never opens.
      {"--offline", kScript + "expect dialog RedeemDialog\n", false},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const auto data = dir / "data";
    WriteVeteranSave(data);
    std::ofstream(dir / "script.txt") << c.script;
    int code = -1;
    const std::string out = RunGame(std::string("--headless --seed 3 --start-time 1700049600 ") +
                                        c.flags + " --data-dir " + data.string() + " --ui-script " +
                                        (dir / "script.txt").string(),
                                    &code);
    EXPECT_EQ(code, 0) << c.flags << out;
    const Kept kept = Dump(data);
    EXPECT_EQ(kept.orders, c.exchanged ? 1 : 0) << c.flags;
    EXPECT_EQ(kept.orderHasAccount, c.exchanged) << c.flags;
    EXPECT_EQ(kept.diamonds, kStartDiamonds - (c.exchanged ? kCost : 0)) << c.flags;
  }
}

TEST(RedeemCliTest, AKillRightAfterTheConfirmKeepsBothTheOrderAndTheDebitOrNeither) {
  testing::TempDir dir;
  const auto data = dir / "data";
  WriteVeteranSave(data);
  // The tree printed after the confirm tells the watcher the tap has taken effect.
  std::ofstream(dir / "script.txt") << kScript + kConfirm + "tree\nwait 60\n";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(HOOPDROP_BINARY, HOOPDROP_BINARY, "--headless", "--seed", "3", "--start-time",
          "1700049600", "--data-dir", data.c_str(), "--ui-script", (dir / "script.txt").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string seen;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen.find("# top dialog") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<size_t>(n));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(out[0]);
  ASSERT_NE(seen.find("# top dialog"), std::string::npos) << seen;
  ASSERT_TRUE(WIFSIGNALED(status)) << "killed, not exited";

  const Kept kept = Dump(data);
  ASSERT_TRUE(kept.orders == 0 || kept.orders == 1) << kept.orders;
  EXPECT_EQ(kept.diamonds, kStartDiamonds - kept.orders * kCost) << "both or neither";
  EXPECT_EQ(kept.orderHasAccount, kept.orders == 1);
  // The confirm went through before the kill: the order is there.
  EXPECT_EQ(kept.orders, 1);
}

TEST(RedeemCliTest, AFreshSaveWalksThroughTheIntroductionAndThePage) {
  testing::TempDir dir;
  const std::string script =
      std::string(HOOPDROP_SOURCE_ASSETS_DIR) + "/../tests/app/redeem_walk.uiscript";
  int code = -1;
  const std::string out = RunGame("--headless --seed 1 --start-time 1700049600 --data-dir " +
                                      (dir / "data").string() + " --ui-script " + script,
                                  &code);
  EXPECT_EQ(code, 0) << out;
  const Kept kept = Dump(dir / "data");
  EXPECT_EQ(kept.diamonds, 10000) << "the newcomer reward";
  EXPECT_EQ(kept.orders, 0);
}

TEST(RedeemCliTest, TheBotGoesThroughTheIntroductionAndExchangesWhatItCanAfford) {
  // A fresh save at the smallest diamond target: the bot picks its games, takes the newcomer
  // reward, follows the tutorial, then exchanges with its fixed account number.
  testing::TempDir dir;
  int code = -1;
  const std::string out = RunGame(
      "--headless --autoplay --start-diamond-ratio 10000 --seconds 120 "
      "--seed 4 --start-time 1700049600 --json --data-dir " +
          (dir / "data").string(),
      &code);
  ASSERT_EQ(code, 0) << out;
  // The summary is the last line.
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  const auto summary =
      nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
  ASSERT_TRUE(summary.is_object()) << out;
  EXPECT_EQ(summary["redeem"]["orders"], 1);
  const auto& dialogs = summary["dialogs"];
  for (const char* screen :
       {"RedeemSelectGameDialog", "RedeemGuideRewardDialog", "RedeemGuideDialog", "RedeemDialog",
        "RedeemInputDialog", "RedeemSuccessDialog"})
    EXPECT_GE(dialogs.value(screen, 0), 1) << screen << " " << dialogs.dump();
  EXPECT_EQ(dialogs.value("RedeemSelectGameDialog", 0), 1);
  EXPECT_EQ(dialogs.value("RedeemGuideRewardDialog", 0), 1);
  EXPECT_GT(summary["throws"].get<int>(), 0) << "and it plays on";
}

}  // namespace
}  // namespace hd
