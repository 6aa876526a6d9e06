/*
 * Runs a clock in Unix seconds that a time source sets and a one-second tick carries on between
 * answers. Ticks and answers both go through SetCurrentTime, which refuses unusable times,
 * measures the offline gap and detects local midnight. A _curTime of 0 means no time is accepted
 * yet, and the clock stands still until an answer comes. CheckInit has to run first, because the
 * midnight to compare with comes from the stored record.
 */
#include "framework/s_date_manager.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "framework/game_time_text.h"
#include "framework/s_data_manager.h"
#include "framework/util.h"
#include "platform/base64.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/utf8.h"

namespace hd {

// The order of the four values must match the indexes LoadData reads them back by.
std::string SDateManager::GameTimeData::ToStoredText() const {
  return GameTimeText::Format({time, createTime, playTime, loginTime});
}

SDateManager& SDateManager::instance() {
  static SDateManager shared;
  return shared;
}

void SDateManager::ResetForTests() {
  instance() = SDateManager();
}

// The wait grows with the square of the count and stops at 30: count 1 gives 1 (1.3 truncated), 5
// gives 8, 9 gives 25, and 10 gives 31, cut to 30.
float SDateManager::RequestIntervalFor(int32_t count) {
  if (count == 0) return 0;
  const float interval = std::trunc(static_cast<float>(count) * count * 0.3f + 1);
  return interval > 30 ? 30 : interval;
}

int64_t SDateManager::GetNextNewDayWithLocalTime(int64_t secondTick) {
  LocalDateTime date = Util::TimeStampToDate(secondTick);
  // An input exactly at midnight gives the following midnight, so the countdown never starts at
  // zero.
  date.hour = date.minute = date.second = 0;
  return Util::DateToTimeStamp(date) + 86400;
}

void SDateManager::LoadData() {
  _data = GameTimeData{};
  ISettingsStore& store = Prefs::Store();
  const std::string stored = store.GetString(kStoreKey);
  if (stored.empty()) return;
  const std::optional<std::string> text = base64::Decode(stored);
  if (!text || !utf8::IsValid(*text)) {
    // Keep the unreadable text for inspection; the clock starts from the defaults.
    SDataManager::ReportBadStoredValue("SDateManager", kStoreKey, stored,
                                       "is not Base64 of UTF-8 text");
    return;
  }
  const GameTimeText::Parsed parsed = GameTimeText::Parse(*text);
  switch (parsed.status) {
    case GameTimeText::Status::Ok:
      _data.time = parsed.values[0];
      _data.createTime = parsed.values[1];
      _data.playTime = parsed.values[2];
      _data.loginTime = parsed.values[3];
      return;
    case GameTimeText::Status::TooFewParts:
      // Short records keep the defaults, as they always have.
      log::Warn(std::string("SDateManager: stored record \"") + kStoreKey +
                "\" has fewer than four parts; using the defaults");
      return;
    case GameTimeText::Status::NotInteger:
      SDataManager::ReportBadStoredValue("SDateManager", kStoreKey, stored,
                                         "has a part that is not an integer");
      return;
  }
}

void SDateManager::CheckInit() {
  if (_isInit) return;
  _isInit = true;
  LoadData();
  if (_data.createTime == 0) _data.createTime = Util::localTimeStamp();
  // Starting from the stored time makes the first accepted time measure the gap since the last
  // run, and lets a midnight passed meanwhile count as a new day.
  _lastSaveTime = _data.time;
  _nextNewDay = GetNextNewDayWithLocalTime(_data.time);
  _requestPassTime = 0;
  _requestInterval = RequestIntervalFor(_requestCount);
}

void SDateManager::OnSecondTick() {
  if (_curTime != 0) {
    _data.playTime += 1;
    SetCurrentTime(_curTime + 1);
  }
  _requestPassTime += 1;
  if (_requestPassTime >= _requestInterval) {
    _requestPassTime = 0;
    RequestTime();
    // Computed after RequestTime has raised the count, so each unanswered request lengthens the
    // next wait.
    _requestInterval = RequestIntervalFor(_requestCount);
  }
  _saveInterval -= 1;
  // SaveData sets the counter to 1, so a running clock, dirty after each tick, is stored once per
  // second.
  if (_saveInterval <= 0 && _isDirty) {
    _saveInterval = 1;
    SaveData();
  }
}

void SDateManager::RequestTime() {
  _requestCount += 1;
  if (Util::IsLog) {
    std::string line = "DateManager->requestTime:" + std::to_string(_requestCount) + ", interval:";
    detail::AppendLogValue(line, _requestInterval);
    detail::WriteDebugLog(line);
  }
  if (_requestServerTimeImpl) _requestServerTimeImpl();
}

void SDateManager::OnTimeResponse(int64_t timeStampSeconds) {
  if (Util::IsLog) {
    detail::WriteDebugLog("DateManager->OnTimeResponse:" + std::to_string(timeStampSeconds) +
                          ", curTime:" + Util::TimeStampToDate(_curTime).Format() +
                          ", requestCount:" + std::to_string(_requestCount));
  }
  if (timeStampSeconds == 0) return;
  // An answer moves the count into the range where the wait is capped: 1 becomes 11, which gives
  // 30 seconds. An answer of 0 returns earlier and keeps the quick retries.
  if (_requestCount <= 9) _requestCount += 10;
  SetCurrentTime(timeStampSeconds);
}

void SDateManager::SetCurrentTime(int64_t time) {
  if (time <= kDefaultTime - 1) return;
  // The clock never steps back while it runs; only after EnterForeground has zeroed _curTime can
  // an earlier time be accepted.
  if (_curTime != 0 && time < _curTime) return;

  // A record still at the default time has no real last save, so the offline time becomes 0
  // instead of the span since that default.
  if (_data.time == kDefaultTime) _lastSaveTime = time;
  if (_data.createTime == 0) _data.createTime = _data.time;

  _offlineTime = time - _lastSaveTime;
  if (_offlineTime >= 10 && Util::IsLog) {
    detail::WriteDebugLog("DateManager-> set offline time:" + std::to_string(_offlineTime));
  }
  _curTime = time;
  _data.time = time;
  _isDirty = true;

  _countdownNewDay = _nextNewDay - time;
  const bool isNewDay = _countdownNewDay <= 0;
  if (isNewDay) {
    if (Util::IsLog) {
      detail::WriteDebugLog(
          "DateManager->NewDay curTime:" + Util::TimeStampToDate(_curTime).Format() +
          ", nextNewDay:" + Util::TimeStampToDate(_nextNewDay).Format() +
          ", offlineTime:" + std::to_string(_offlineTime));
    }
    // Computed from the current time, so several missed midnights give a single new-day call.
    _nextNewDay = GetNextNewDayWithLocalTime(_curTime);
    _countdownNewDay = _nextNewDay - _curTime;
    if (Util::IsLog) {
      detail::WriteDebugLog("DateManager->NextNewDay Time:" +
                            Util::TimeStampToDate(_nextNewDay).Format());
    }
    // Stored before the callbacks run. This moves _lastSaveTime but not _offlineTime, so they can
    // still read the gap.
    SaveData();
  }

  if (_onTimeUpdateCallback) _onTimeUpdateCallback(_curTime);
  if (isNewDay && _onNewDayCallback) _onNewDayCallback();
}

void SDateManager::SaveData() {
  _lastSaveTime = _data.time;
  Prefs::Store().SetString(kStoreKey, base64::Encode(_data.ToStoredText()));
  SDataManager::NeedFlushData();
  _isDirty = false;
  _saveInterval = 1;
}

void SDateManager::EnterForeground() {
  _requestCount = 0;
  // Stops the ticking until a new answer. The last save time stays, so the time spent in the
  // background shows up as offline time.
  _curTime = 0;
  _requestPassTime = 0;
  _requestInterval = 0;
}

}  // namespace hd
