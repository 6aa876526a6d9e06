// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace hd {

/// Pacing of interstitials after rewards. Counters live in the stored settings (not in a saved
/// record), so they carry over between runs. The interval is read from the A/B group
/// `abName`/`abKey` on every check, with the built-in interval as the default.
/// Main thread only.

/// Lets an interstitial through once every `interval` reward occasions: `NeedShow` counts an
/// occasion each time it is asked, whether or not an advert follows; `OnShow` restarts the
/// count. The very first occasion always passes.
class SdkCountIntervalFilter {
 public:
  SdkCountIntervalFilter(const std::string& eventTag, int32_t interval, std::string abName,
                         std::string abKey);

  bool NeedShow();
  void OnShow();

  const std::string key;       // event tag + "count": occasions since the last shown advert
  const std::string firstKey;  // key + "first": adverts shown ever
  const int32_t intvevalTime;
  const std::string abName;
  const std::string abKey;
};

/// Lets an interstitial through when at least `interval` seconds of device time passed since
/// the last one shown under the same key.
class SdkTimeIntervalFilter {
 public:
  SdkTimeIntervalFilter(const std::string& eventTag, int32_t intervalSeconds, std::string abName,
                        std::string abKey);

  bool NeedShow();
  void OnShow();

  const std::string key;  // event tag + "time": device UTC milliseconds of the last shown advert
  const int32_t intvevalTime;
  const std::string abName;
  const std::string abKey;
};

}  // namespace hd
