// The day clock's stored record ("time,createTime,playTime,loginTime" in Base64) and the
// times it is then given. Byte 0: Base64 or as it is; bytes 1..8: a time answer. The clock
// must never run backwards or hold a time outside the stored window.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/record_ranges.h"
#include "framework/s_date_manager.h"
#include "framework/saturating.h"
#include "fuzz_common.h"
#include "platform/base64.h"
#include "platform/device_clock.h"
#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = (hd::fuzz::Quiet(), true);
  (void)init;
  if (size < 9) return 0;
  int64_t answer = 0;
  std::memcpy(&answer, data + 1, sizeof answer);
  const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
  hd::Prefs::Reset();
  hd::DeviceClock::SetUtcOffsetSeconds(0);
  hd::DeviceClock::SetManual(1700000000);
  hd::Prefs::Store().SetString(hd::SDateManager::kStoreKey,
                               data[0] % 2 == 0 ? hd::base64::Encode(text) : text);
  hd::SDateManager date;
  date.AddRequestServerTimeImpl([&date, answer] { date.OnTimeResponse(answer); });
  date.CheckInit();
  int64_t last = 0;
  for (int i = 0; i < 3; ++i) {
    date.OnSecondTick();
    hd::fuzz::Require(date.curTime() >= last);
    hd::fuzz::Require(date.curTime() == 0 || date.curTime() <= hd::record_ranges::kLatestTime + 3);
    last = date.curTime();
    date.OnTimeResponse(hd::SaturatingAdd(answer, i));
  }
  hd::Prefs::Reset();
  return 0;
}
