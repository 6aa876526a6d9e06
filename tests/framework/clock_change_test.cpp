// Turning the device clock back or forward between and during runs: the day bookkeeping never
// moves backwards, so no clock setting gives an extra day.
#include <gtest/gtest.h>

#include <vector>

#include "framework/s_date_manager.h"
#include "platform/base64.h"
#include "platform/device_clock.h"
#include "platform/settings_store.h"

namespace hd {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kNoon = 1700049600;  // 2023-11-15 12:00:00 UTC

// One start of the game on the shared (in-memory) store, with the device clock at `clock`;
// plays `seconds` one second at a time, the clock moving with it.
struct RunSeen {
  int newDays = 0;
  int64_t offline = 0;
  int64_t firstTime = 0;
  int64_t endTime = 0;
};

RunSeen PlayAt(int64_t clock, int seconds) {
  SDateManager date;
  RunSeen run;
  int64_t now = clock;
  date.AddNewDayCallback([&run] { ++run.newDays; });
  date.AddTimeUpdateCallback([&run, &date](int64_t t) {
    if (run.firstTime == 0) {
      run.firstTime = t;
      run.offline = date.offlineTime();
    }
  });
  date.AddRequestServerTimeImpl([&date, &now] { date.OnTimeResponse(now); });
  date.CheckInit();
  for (int i = 0; i < seconds; ++i) {
    date.OnSecondTick();
    ++now;
  }
  run.endTime = date.curTime();
  return run;
}

class ClockChange : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Reset();
    DeviceClock::SetUtcOffsetSeconds(0);
    DeviceClock::SetManual(kNoon);
    // A player who last played until noon today.
    Prefs::Store().SetString(SDateManager::kStoreKey,
                             base64::Encode(std::to_string(kNoon) + ",1690000000,500,7"));
  }
  void TearDown() override { Prefs::Reset(); }
};

TEST_F(ClockChange, StartsWithTheClockMovedGiveTheDaysThatReallyPassed) {
  struct Case {
    const char* name;
    int64_t clock;
    int newDays;
    int64_t firstTime;
    int64_t offline;
  };
  const Case cases[] = {
      // Behind the last seen time: carry on from it, nothing new, no offline time.
      {"back one hour", kNoon - 3600, 0, kNoon, 0},
      {"back one day", kNoon - kDay, 0, kNoon, 0},
      {"back one year", kNoon - 365 * kDay, 0, kNoon, 0},
      // Ahead: one new day however far, and the offline time that passed.
      {"forward one hour", kNoon + 3600, 0, kNoon + 3600, 3600},
      {"forward one year", kNoon + 365 * kDay, 1, kNoon + 365 * kDay, 365 * kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const RunSeen run = PlayAt(c.clock, 5);
    EXPECT_EQ(run.newDays, c.newDays);
    EXPECT_EQ(run.firstTime, c.firstTime);
    EXPECT_EQ(run.offline, c.offline);
    EXPECT_GE(run.endTime, kNoon) << "time went behind the last seen time";
  }
}

TEST_F(ClockChange, BackThenForwardAgainGivesNoExtraDayAndNoOfflineTime) {
  for (const int64_t back : {int64_t{3600}, kDay, 3 * kDay}) {
    SCOPED_TRACE(back);
    SetUp();
    const RunSeen behind = PlayAt(kNoon - back, 60);
    EXPECT_EQ(behind.newDays, 0);
    EXPECT_EQ(behind.endTime, kNoon + 59) << "the game's time ran on from the last seen time";
    // The clock is set right again, ten seconds of real time after the first run ended.
    const RunSeen restored = PlayAt(behind.endTime + 10, 5);
    EXPECT_EQ(restored.newDays, 0) << "still the same day";
    EXPECT_EQ(restored.offline, 10) << "only the time that really passed";
    // And again, many times: never a day.
    const RunSeen again = PlayAt(kNoon - back, 5);
    const RunSeen forward = PlayAt(kNoon + 100, 5);
    EXPECT_EQ(again.newDays + forward.newDays, 0);
  }
}

TEST_F(ClockChange, ARunBehindResumesFollowingTheClockOnceItPassesTheLastSeenTime) {
  SDateManager date;
  int64_t now = kNoon - 30;
  std::vector<int64_t> times;
  date.AddTimeUpdateCallback([&times](int64_t t) { times.push_back(t); });
  date.AddRequestServerTimeImpl([&date, &now] { date.OnTimeResponse(now); });
  date.CheckInit();
  date.OnSecondTick();
  ASSERT_EQ(date.curTime(), kNoon);
  // Answers still behind the game's time are ignored; the clock counts on by itself.
  date.OnTimeResponse(kNoon - 10);
  EXPECT_EQ(date.curTime(), kNoon);
  // The clock passes it: followed again.
  date.OnTimeResponse(kNoon + 500);
  EXPECT_EQ(date.curTime(), kNoon + 500);
  EXPECT_EQ(times.back(), kNoon + 500);
}

}  // namespace
}  // namespace hd
