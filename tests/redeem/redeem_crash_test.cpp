// SPDX-License-Identifier: MIT
// An exchange must never take the currency without its order, nor record an order that was
// not paid. A child process exchanges on the real SQLite store and is killed with SIGKILL:
// at the point between the debit and the order, right after DoRedeem returns, and at random
// moments while it exchanges in a loop. After each kill the store is reopened and the
// invariant checked: gold = starting gold − cost × orders.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "economy/reward_presenter.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "platform/device_clock.h"
#include "platform/sqlite_settings_store.h"
#include "redeem/redeem_presenter.h"
#include "sdk/sdk_mgr.h"
#include "support/child_reports.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

using Clock = std::chrono::steady_clock;
using test::DrainReports;

constexpr int64_t kStartGold = int64_t{2000000} * 100000;
constexpr int64_t kCost = 2000000;  // built-in entry 2: gold
constexpr int32_t kGoldEntry = 2;
constexpr int64_t kStartTime = 1700000000;

enum class Mode { KillBetweenDebitAndOrder, KillAfterReturn, Loop };

// Byte the child writes at the moment it is about to die (or after each exchange in a loop).
constexpr int32_t kAtHook = -1;

void Report(int fd, int32_t value) {
  if (write(fd, &value, sizeof value) != sizeof value) _exit(3);
}

// Runs in the forked child: the game on the store at `file`, then exchanges per `mode`.
[[noreturn]] void RunExchanger(const std::filesystem::path& file, Mode mode, int reportFd) {
  DeviceClock::SetManual(kStartTime);
  Player& root = Player::Instance();
  root.CheckInit();  // a no-op when an earlier test of this process did it
  Prefs::Install(std::make_unique<SqliteSettingsStore>(file));
  DataManager::ResetInstance();
  DataManager::instance().CheckInit();
  Player::reward->OnInit();
  Player::redeem->OnInit();
  if (!SdkMgr::Instance().HasProxy()) SdkMgr::Instance().OnGameInit();

  RedeemPresenter& redeem = *Player::redeem;
  const auto orders = static_cast<int64_t>(redeem.data()->cashOutRecords.size());
  int64_t time = kStartTime + orders + 1;
  root.OnTimeUpdate(time);
  switch (mode) {
    case Mode::KillBetweenDebitAndOrder:
      RedeemPresenter::testHookAfterDebit = [reportFd] {
        Report(reportFd, kAtHook);
        raise(SIGKILL);
      };
      redeem.DoRedeem(kGoldEntry, "account-1");
      _exit(4);  // the hook never returned
    case Mode::KillAfterReturn:
      Report(reportFd, static_cast<int32_t>(redeem.DoRedeem(kGoldEntry, "account-1")));
      // No clean shutdown: the store's destructor would flush what was still pending.
      raise(SIGKILL);
      _exit(4);
    case Mode::Loop:
      for (int32_t n = static_cast<int32_t>(orders) + 1;; ++n) {
        root.OnTimeUpdate(++time);
        if (redeem.DoRedeem(kGoldEntry, "account-" + std::to_string(n)) != ResultCode::Ok) _exit(5);
        Report(reportFd, n);
      }
  }
  _exit(6);
}

struct Stored {
  int64_t gold = 0;
  std::map<std::string, RedeemRecordData> orders;
};

// Reopens the store the way the game does at start-up.
Stored Reopen(const std::filesystem::path& file) {
  testing::LogCapture logs;
  auto store = std::make_unique<SqliteSettingsStore>(file);
  EXPECT_TRUE(store->isPersistent()) << store->openError();
  Prefs::Install(std::move(store));
  DataManager::ResetInstance();
  DataManager& data = DataManager::instance();
  data.CheckInit();
  EXPECT_TRUE(logs.Errors().empty()) << logs.Errors()[0];
  Stored out{data.gameDataOption->data.gold, data.redeemDataOption->data.cashOutRecords};
  Prefs::Reset();
  DataManager::ResetInstance();
  return out;
}

class RedeemCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No open database and no log sink may be carried into a child.
    Prefs::Reset();
    DataManager::ResetInstance();
    // The save the children start from: plenty of gold, no orders.
    Prefs::Install(std::make_unique<SqliteSettingsStore>(file()));
    DataManager& data = DataManager::instance();
    data.CheckInit();
    data.gameDataOption->data.gold = kStartGold;
    data.gameDataOption->SetDirty(true);
    data.SaveAllDataNow();
    SDataManager::FlushIfNeeded();
    Prefs::Reset();
    DataManager::ResetInstance();
  }

  void TearDown() override {
    Prefs::Reset();
    DataManager::ResetInstance();
    // Later tests of the same process bind the presenters again to fresh records.
    if (Player::reward != nullptr) Player::reward->OnInit();
    if (Player::redeem != nullptr) Player::redeem->OnInit();
  }

  std::filesystem::path file() const { return dir.path() / "settings.sqlite3"; }

  /// Forks a child running `mode`; returns its pid and the read end of its report pipe.
  std::pair<pid_t, int> Start(Mode mode) {
    int reports[2];
    EXPECT_EQ(pipe(reports), 0);
    const pid_t pid = fork();
    EXPECT_GE(pid, 0);
    if (pid == 0) {
      close(reports[0]);
      RunExchanger(file(), mode, reports[1]);
    }
    close(reports[1]);
    return {pid, reports[0]};
  }

  static void ExpectKilled(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself, status " << status;
  }

  static void ExpectPaidOrders(const Stored& stored) {
    EXPECT_EQ(stored.gold, kStartGold - kCost * static_cast<int64_t>(stored.orders.size()));
    for (const auto& [key, order] : stored.orders) {
      EXPECT_EQ(order.orderKey, key);
      EXPECT_EQ(order.collectTarget, kCost);
      EXPECT_EQ(order.redeemId, kGoldEntry);
    }
  }

  testing::TempDir dir;
};

TEST_F(RedeemCrashTest, KilledBetweenDebitAndOrderKeepsNeither) {
  auto [pid, fd] = Start(Mode::KillBetweenDebitAndOrder);
  int count = 0;
  const int32_t last = DrainReports(fd, Clock::now() + std::chrono::seconds(20), 0, count);
  close(fd);
  ExpectKilled(pid);
  ASSERT_EQ(last, kAtHook) << "the child did not reach the point between debit and order";

  const Stored stored = Reopen(file());
  EXPECT_EQ(stored.gold, kStartGold);
  EXPECT_TRUE(stored.orders.empty());
}

TEST_F(RedeemCrashTest, KilledRightAfterTheExchangeKeepsBoth) {
  auto [pid, fd] = Start(Mode::KillAfterReturn);
  int count = 0;
  const int32_t result = DrainReports(fd, Clock::now() + std::chrono::seconds(20), -2, count);
  close(fd);
  ExpectKilled(pid);
  ASSERT_EQ(result, static_cast<int32_t>(ResultCode::Ok));

  const Stored stored = Reopen(file());
  EXPECT_EQ(stored.gold, kStartGold - kCost);
  ASSERT_EQ(stored.orders.size(), 1u);
  const RedeemRecordData& order = stored.orders.begin()->second;
  EXPECT_EQ(order.orderKey, "2_2_" + std::to_string(kStartTime + 1));
  EXPECT_EQ(order.centerText, "account-1");
  EXPECT_EQ(order.collectType, 1);
  EXPECT_EQ(order.rewardVal, 200);
  ExpectPaidOrders(stored);
}

TEST_F(RedeemCrashTest, KilledAtRandomMomentsEveryOrderIsPaidAndEveryPaymentOrdered) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 20'000);

  size_t previous = 0;
  for (int kill = 0; kill < 12; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    auto [pid, fd] = Start(Mode::Loop);
    int count = 0;
    // Wait for the first exchange, then let it run a random while.
    int32_t last = 0;
    const auto firstDeadline = Clock::now() + std::chrono::seconds(20);
    while (count == 0 && Clock::now() < firstDeadline)
      last = DrainReports(fd, Clock::now() + std::chrono::milliseconds(50), last, count);
    ASSERT_GT(count, 0) << "the child never finished an exchange";
    last = DrainReports(fd, Clock::now() + std::chrono::microseconds(delayMicros(random)), last,
                        count);
    ::kill(pid, SIGKILL);
    ExpectKilled(pid);
    last = DrainReports(fd, Clock::now(), last, count);
    close(fd);

    const Stored stored = Reopen(file());
    ExpectPaidOrders(stored);
    // The last reported exchange is on disk; the one in flight may or may not be.
    const auto n = static_cast<int32_t>(stored.orders.size());
    EXPECT_TRUE(n == last || n == last + 1) << "stored " << n << ", last reported " << last;
    EXPECT_GE(stored.orders.size(), previous);
    previous = stored.orders.size();
  }
  EXPECT_GT(previous, 12u) << "too few exchanges to mean anything";
  RecordProperty("orders", static_cast<int>(previous));
}

}  // namespace
}  // namespace hd
