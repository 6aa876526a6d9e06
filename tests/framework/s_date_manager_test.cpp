// SPDX-License-Identifier: MIT
#include "framework/s_date_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/s_data_manager.h"
#include "platform/base64.h"
#include "platform/device_clock.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace hd {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kMidnight = 1700006400;  // 2023-11-15 00:00:00 UTC, a local midnight at UTC+0

/// A day clock wired to a fake time source that answers with `now` (0 = no time yet).
class DateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DeviceClock::SetUtcOffsetSeconds(0);
    DeviceClock::SetManual(kMidnight);
  }

  // Callbacks go in before CheckInit, and the fake source answers inside the request itself, so a
  // tick that asks for the time has it before OnSecondTick returns. A test that needs a stored
  // record must call StoreTimeRecord first, because CheckInit reads it.
  SDateManager& Start() {
    SDateManager& date = SDateManager::instance();
    date.AddNewDayCallback([this] { ++newDays; });
    date.AddTimeUpdateCallback([this](int64_t t) { times.push_back(t); });
    date.AddRequestServerTimeImpl([this, &date] {
      ++requests;
      requestSeconds.push_back(seconds);
      date.OnTimeResponse(now);
    });
    date.CheckInit();
    return date;
  }

  // The second is counted before the tick, so a request made in the first tick is logged as second
  // 1. The source moves on after the tick, so that request gets the starting value; 0 stays 0
  // because it means no time yet.
  void Ticks(SDateManager& date, int count) {
    for (int i = 0; i < count; ++i) {
      ++seconds;
      date.OnSecondTick();
      if (now != 0) ++now;
    }
  }

  // The four parts are time, create time, play time and login time, so these tests start from 50 s
  // of play and a login value of 7.
  void StoreTimeRecord(int64_t time) {
    Prefs::Store().SetString(SDateManager::kStoreKey,
                             base64::Encode(std::to_string(time) + ",1600000000,50,7"));
  }

  int64_t now = 0;
  int seconds = 0;
  int newDays = 0;
  int requests = 0;
  std::vector<int> requestSeconds;
  std::vector<int64_t> times;
};

TEST_F(DateFixture, FirstRunHasNoOfflineTimeAndReportsANewDayAtOnce) {
  now = kMidnight + 3600;
  SDateManager& date = Start();
  Ticks(date, 1);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(date.offlineTime(), 0);
  EXPECT_EQ(newDays, 1);
  EXPECT_EQ(date.countdownNewDay(), kDay - 3600);
  EXPECT_EQ(date.data().createTime, kMidnight);  // the device clock at first start
  // The new day saved the record at once.
  EXPECT_TRUE(Prefs::Store().HasKey(SDateManager::kStoreKey));
}

TEST_F(DateFixture, StartOnALaterDayReportsExactlyOneNewDay) {
  const int64_t stored = kMidnight - 3 * kDay + 43200;  // noon three days ago
  const int64_t start = kMidnight + 36000;              // 10:00 today
  StoreTimeRecord(stored);
  now = start;
  SDateManager& date = Start();
  Ticks(date, 1);
  EXPECT_EQ(newDays, 1);
  // From noon three days ago to midnight today is 216000 s, plus 36000 s makes 252000 s. Three
  // midnights lie in between, yet the callback runs once.
  EXPECT_EQ(date.offlineTime(), start - stored);
  EXPECT_EQ(date.countdownNewDay(), kDay - 36000);  // the next midnight after now
  Ticks(date, 100);
  EXPECT_EQ(newDays, 1);
  // 101 ticks have run, but the one that brings the first time adds no play time, so the total is
  // 50 + 100 = 150.
  EXPECT_EQ(date.data().playTime, 50 + 100);
  EXPECT_EQ(date.data().loginTime, 7);  // carried unchanged
}

TEST_F(DateFixture, CrossingMidnightWhilePlayingReportsTheNextDay) {
  StoreTimeRecord(kMidnight - 10);
  now = kMidnight - 5;
  SDateManager& date = Start();
  Ticks(date, 1);
  EXPECT_EQ(newDays, 0);
  // The first tick only set the clock to 5 s before midnight; five more bring it to midnight
  // exactly, and reaching it is enough for the new day.
  Ticks(date, 5);
  EXPECT_EQ(newDays, 1);
}

TEST_F(DateFixture, TimesBehindTheClockOrBeforeTheDefaultAreIgnored) {
  now = kMidnight + 500;
  SDateManager& date = Start();
  Ticks(date, 1);
  const int64_t current = date.curTime();
  date.OnTimeResponse(current - 100);
  EXPECT_EQ(date.curTime(), current);
  date.OnTimeResponse(SDateManager::kDefaultTime - 1);
  EXPECT_EQ(date.curTime(), current);
  date.OnTimeResponse(0);
  EXPECT_EQ(date.curTime(), current);
  EXPECT_EQ(times.size(), 1u);
}

TEST_F(DateFixture, RequestsBackOffUntilATimeArrivesThenComeEveryThirtySeconds) {
  SDateManager& date = Start();  // the source has no time yet
  Ticks(date, 150);
  const std::vector<int> expected = {1, 2, 4, 7, 12, 20, 31, 46, 66, 91, 121};
  EXPECT_EQ(requestSeconds, expected);  // gaps 1, 2, 3, 5, 8, 11, 15, 20, 25, 30, 30
  EXPECT_EQ(date.curTime(), 0);
  EXPECT_EQ(date.data().playTime, 0);  // no play time while the time is unknown

  now = kMidnight + 100;
  requestSeconds.clear();
  Ticks(date, 100);
  ASSERT_FALSE(requestSeconds.empty());
  // The last unanswered request was at second 121, so the next is due at 121 + 30 = 151; a source
  // that has become ready does not bring it forward.
  EXPECT_EQ(requestSeconds.front(), 151);
  EXPECT_GT(date.curTime(), 0);
  for (size_t i = 1; i < requestSeconds.size(); ++i) {
    EXPECT_EQ(requestSeconds[i] - requestSeconds[i - 1], 30);
  }
}

TEST_F(DateFixture, ForegroundAfterTwoHoursGivesTheOfflineTime) {
  now = kMidnight + 1000;
  SDateManager& date = Start();
  Ticks(date, 5);
  date.EnterForeground();
  now += 7200;
  Ticks(date, 1);
  // The first tick sets the game's time without counting on, so that time runs one second behind
  // the source (1004 against 1005 s after midnight). The jump can therefore come out as 7201,
  // hence the tolerance.
  EXPECT_NEAR(static_cast<double>(date.offlineTime()), 7200, 2);
  EXPECT_EQ(newDays, 1);  // the first run's day only
}

TEST_F(DateFixture, UnreadableRecordIsKeptAndTheClockStartsFresh) {
  const std::pair<const char*, std::string> cases[] = {
      {"not base64", "@@not base64@@"},
      {"parts not integers", base64::Encode("12a,0,0,0")},
      // Refused values all get their backup, or the next save would overwrite them.
      {"fewer than four parts", base64::Encode("1600000000,5")},
      {"time past 2100", base64::Encode("99999999999,1600000000,50,0")},
      {"time at the 64-bit limit", base64::Encode("9223372036854775807,0,0,0")},
      {"negative play time", base64::Encode("1600000000,1600000000,-5,0")},
      {"create time before 2000", base64::Encode("1600000000,-9223372036854775808,0,0")},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    // Each case needs an empty store, or the backup of the one before would already hold the
    // .corrupt name.
    Prefs::Reset();
    std::vector<std::string> errors;
    log::SetSink([&](log::Level level, std::string_view m) {
      if (level == log::Level::Error) errors.emplace_back(m);
    });
    Prefs::Store().SetString(SDateManager::kStoreKey, text);
    SDateManager fresh;
    fresh.CheckInit();
    // The sink holds a reference to errors, which ends with this round of the loop, so it must be
    // removed here.
    log::SetSink(nullptr);
    EXPECT_EQ(fresh.data().time, SDateManager::kDefaultTime);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"S_GameTimeData\""), std::string::npos);
    EXPECT_EQ(Prefs::Store().GetString("S_GameTimeData.corrupt"), text);
  }
}

TEST(DateHelpers, NextMidnightFollowsTheLocalZone) {
  DeviceClock::SetUtcOffsetSeconds(8 * 3600);
  // 2023-11-15 20:00 UTC is 04:00 on the 16th at UTC+8; the next local midnight is the 17th.
  EXPECT_EQ(SDateManager::GetNextNewDayWithLocalTime(kMidnight + 72000),
            kMidnight + 2 * kDay - 8 * 3600);
  DeviceClock::SetUtcOffsetSeconds(0);
  // The result is strictly later than the input: midnight itself gives the next one, a full day
  // on, and one second earlier gives this midnight.
  EXPECT_EQ(SDateManager::GetNextNewDayWithLocalTime(kMidnight), kMidnight + kDay);
  EXPECT_EQ(SDateManager::GetNextNewDayWithLocalTime(kMidnight - 1), kMidnight);
}

}  // namespace
}  // namespace hd
