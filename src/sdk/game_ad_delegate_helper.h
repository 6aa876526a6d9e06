// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "sdk/ad_point_id.h"
#include "sdk/sdk_interval_filter.h"

namespace hd {

/// Today's uses of one advert point: `totalMax` in all, of which `totalRemain` are left; of
/// those, `validBuyCount` may be paid with diamonds and `validAdCount` watched as videos.
/// `validFreeCount` free uses come on top.
struct ValidAdCountResult {
  int32_t totalMax = 0;
  int32_t totalRemain = 0;
  int32_t totalUsed = 0;
  int32_t validFreeCount = 0;
  int32_t validAdCount = 0;
  int32_t validBuyCount = 0;

  bool operator==(const ValidAdCountResult&) const = default;
};

/// Today's allowance per advert point, and the interstitials after rewards with their pacing.
/// Main thread only.
class GameAdDelegateHelper {
 public:
  static GameAdDelegateHelper& instance();

  /// A new player (historySpinCount below this) is never shown an interstitial after a reward.
  static constexpr int32_t kNewPlayerSpinCount = 4;

  /// The allowance of `adPointId` from today's counts of AdPresenter, the install day count
  /// of GamePresenter and `adLimitDaily` of the tuning. A null point gives all zeros.
  ValidAdCountResult GetValidAdCountResult(const AdPointId* adPointId) const;

  /// The rule itself: `limit` uses a day, of which the point's paid allowance may be bought;
  /// props and the fever double are also free once a day while `installDays` is below 2.
  /// `freeUsed`, `adUsed`, `buyUsed` are today's counts.
  static ValidAdCountResult ComputeValidAdCount(const AdPointId& adPointId, int64_t installDays,
                                                int32_t limit, int32_t freeUsed, int32_t adUsed,
                                                int32_t buyUsed);

  void LoadFullFeverReward();
  void LoadFullSlotReward();
  /// After the fever reward: shows an interstitial when the fever pacing allows; true if shown.
  bool ShowFullCloseFeverReward();
  /// After a slot prize of `ballCount` balls; big prizes skip the count pacing, never the time
  /// pacing. True if shown.
  bool ShowFullCloseSlotReward(int32_t ballCount);
  /// After a skin-chip reward; shares the slot's time pacing. True if shown.
  bool ShowFullAdSkinChipReward();
  void LoadFullClaimMystery() {}
  void LoadFullRealClaimPrize() {}
  bool ShowFullClaimMystery() { return false; }
  bool ShowFullCloseRealClaimPrize() { return false; }

  SdkCountIntervalFilter feverCountFilter;
  SdkCountIntervalFilter slotCountFilter;
  SdkTimeIntervalFilter slotTimeFilter;

 private:
  GameAdDelegateHelper();
  static bool InNewPlayerTime();
};

}  // namespace hd
