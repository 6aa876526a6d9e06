// SPDX-License-Identifier: MIT
#include "sdk/sdk_interval_filter.h"

#include <charconv>
#include <cstdlib>

#include "framework/s_data_manager.h"
#include "platform/device_clock.h"
#include "platform/settings_store.h"
#include "sdk/sdk_mgr.h"

namespace hd {
namespace {

// Decides whether an interstitial is due, one class by counting occasions and the other by elapsed
// device time. Both read their interval from the A/B content on each check and keep their progress
// in Prefs under keys built from the event tag, so filters of one class with the same tag share
// it. A caller asks NeedShow first and calls OnShow once an advert is shown; without OnShow, a
// filter that has passed keeps passing while its interval stays the same.
int32_t ReadInterval(const std::string& abName, const std::string& abKey, int32_t fallback) {
  return SdkMgr::Instance().GetAB<int32_t>(abName, abKey, fallback);
}

// A stored time that is not a number counts as "never shown": the advert may show, and the
// next OnShow overwrites the bad text.
int64_t ParseStoredMillis(const std::string& text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, so "12x" would read as 12
  // without the comparison with the end.
  if (ec != std::errc{} || end != text.data() + text.size()) return 0;
  return value;
}

}  // namespace

SdkCountIntervalFilter::SdkCountIntervalFilter(const std::string& eventTag, int32_t interval,
                                               std::string abName_, std::string abKey_)
    : key(eventTag + "count"),
      firstKey(key + "first"),
      intvevalTime(interval),
      abName(std::move(abName_)),
      abKey(std::move(abKey_)) {}

bool SdkCountIntervalFilter::NeedShow() {
  const int32_t interval = ReadInterval(abName, abKey, intvevalTime);
  ISettingsStore& store = Prefs::Store();
  const int32_t showTime = store.GetInt(key) + 1;
  store.SetInt(key, showTime);
  SDataManager::NeedFlushData();
  if (SdkMgr::Instance().NeedLog()) {
    SdkMgr::Log("NeedShow:-key:" + key + "--showTime:" + std::to_string(showTime) +
                "--interval:" + std::to_string(interval));
  }
  // Until the first OnShow, every check passes, not just the first one.
  if (store.GetInt(firstKey) <= 0) return true;
  // The comparison is strict: with an interval of 3, the checks after an advert count 1, 2 and 3
  // and fail, and the fourth passes. An interval of zero or less always passes.
  return interval <= 0 || interval < showTime;
}

void SdkCountIntervalFilter::OnShow() {
  SdkMgr::Log("OnShow:-key:" + key);
  ISettingsStore& store = Prefs::Store();
  store.SetInt(key, 0);
  store.SetInt(firstKey, store.GetInt(firstKey) + 1);
  SDataManager::NeedFlushData();
}

SdkTimeIntervalFilter::SdkTimeIntervalFilter(const std::string& eventTag, int32_t intervalSeconds,
                                             std::string abName_, std::string abKey_)
    : key(eventTag + "time"),
      intvevalTime(intervalSeconds),
      abName(std::move(abName_)),
      abKey(std::move(abKey_)) {}

bool SdkTimeIntervalFilter::NeedShow() {
  // Widened before multiplying, since an int32_t product would overflow above 2147483 seconds.
  const int64_t intervalMillis =
      static_cast<int64_t>(ReadInterval(abName, abKey, intvevalTime)) * 1000;
  // With nothing stored, the last time is 0, so the elapsed time is the whole clock value.
  const int64_t last = ParseStoredMillis(Prefs::Store().GetString(key, "0"));
  const int64_t now = DeviceClock::NowMilliseconds();
  // Absolute on purpose: a clock set back still spaces the adverts instead of blocking them.
  const int64_t passed = std::llabs(now - last);
  if (SdkMgr::Instance().NeedLog()) {
    SdkMgr::Log("NeedShow:-key:" + key + "--已经intervalTime:" + std::to_string(passed) +
                "--interval:" + std::to_string(intervalMillis));
  }
  return intervalMillis <= passed;
}

void SdkTimeIntervalFilter::OnShow() {
  SdkMgr::Log("OnShow:-key:" + key);
  Prefs::Store().SetString(key, std::to_string(DeviceClock::NowMilliseconds()));
  SDataManager::NeedFlushData();
}

}  // namespace hd
