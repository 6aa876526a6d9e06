#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace hd {

/// The day bookkeeping: a second-by-second clock in Unix seconds fed by a time source through
/// the root, the offline time between runs, and new-day detection. Persists its own small record
/// under "S_GameTimeData". Main thread only.
class SDateManager {
 public:
  static constexpr const char* kStoreKey = "S_GameTimeData";
  static constexpr int64_t kDefaultTime = 1555100000;

  /// The persisted time record; stored as Base64 of "time,createTime,playTime,loginTime".
  struct GameTimeData {
    int64_t time = kDefaultTime;
    int64_t createTime = 0;
    int64_t playTime = 0;
    int64_t loginTime = 0;

    std::string ToStoredText() const;
  };

  static SDateManager& instance();
  /// Replaces the shared day clock by a fresh, uninitialised one (tests).
  static void ResetForTests();

  /// Loads the record and prepares the clock; once.
  void CheckInit();
  /// Called by the root once per second of frame time.
  void OnSecondTick();
  /// A time arrived from the time source (Unix seconds; 0 means the source has none yet).
  void OnTimeResponse(int64_t timeStampSeconds);
  /// The app came back: forget the current time and restart the requests.
  void EnterForeground();

  void AddNewDayCallback(std::function<void()> callback) {
    _onNewDayCallback = std::move(callback);
  }
  void RemoveNewDayCallback() { _onNewDayCallback = nullptr; }
  void AddTimeUpdateCallback(std::function<void(int64_t)> callback) {
    _onTimeUpdateCallback = std::move(callback);
  }
  void RemoveTimeUpdateCallback() { _onTimeUpdateCallback = nullptr; }
  void AddRequestServerTimeImpl(std::function<void()> impl) {
    _requestServerTimeImpl = std::move(impl);
  }
  void RemoveRequestServerTimeImpl() { _requestServerTimeImpl = nullptr; }

  /// Seconds from the current time to the next local midnight.
  int64_t countdownNewDay() const { return _countdownNewDay; }
  /// Seconds between the last accepted time and the last save of the record.
  int64_t offlineTime() const { return _offlineTime; }
  int64_t curTime() const { return _curTime; }
  const GameTimeData& data() const { return _data; }
  int32_t requestCount() const { return _requestCount; }

  /// Unix time of the first local midnight after `secondTick`.
  static int64_t GetNextNewDayWithLocalTime(int64_t secondTick);
  /// Seconds between time requests after `count` requests.
  static float RequestIntervalFor(int32_t count);

 private:
  void LoadData();
  void SetCurrentTime(int64_t time);
  void RequestTime();
  void SaveData();

  int64_t _curTime = 0;
  bool _isInit = false;
  GameTimeData _data;
  int64_t _lastSaveTime = 0;
  int64_t _nextNewDay = 0;
  int32_t _requestCount = 0;
  int64_t _offlineTime = 0;
  bool _isDirty = false;
  int32_t _saveInterval = 0;
  float _requestPassTime = 0;
  float _requestInterval = 0;
  std::function<void(int64_t)> _onTimeUpdateCallback;
  std::function<void()> _onNewDayCallback;
  std::function<void()> _requestServerTimeImpl;
  int64_t _countdownNewDay = 0;
};

}  // namespace hd
