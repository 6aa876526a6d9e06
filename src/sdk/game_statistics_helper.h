// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "economy/reward_presenter.h"
#include "framework/base_statistics_helper.h"

namespace hd {

/// The game's analytics: channel 513 goes to GameTagHelper::Statics513, everything else to
/// Statics512. One operation per event of the game's catalogue (the redeem and skin-chip
/// screens report through RedeemEventTrack and SkinChipEventTrack instead). All events are on
/// channel 512 except "g_level_up". Main thread only.
class GameStatisticsHelper : public BaseStatisticsHelper, public IRewardAnalytics {
 public:
  static GameStatisticsHelper& instance();

  /// Whole percent (0..100) of the smallest diamond redeem target that `nowDiamond` whole
  /// diamonds make; 0 when there is no diamond target.
  static int64_t DiamondToRatio(int64_t nowDiamond, int64_t diamondTarget);
  /// "0.#" text of a chip count held in 1/10000 units (15000 -> "1.5", 10000 -> "1").
  static std::string ChipCountText(int64_t curCount);

  // --- currency changes (RewardPresenter, installed with RewardPresenter::SetAnalytics) ---
  /// The rules below over the root's currency presenter and its diamond target.
  void OnRewardPresenterEnter() override;
  void GetRewardDiamond(int64_t nowDiamond) override;
  /// "get_dollar" with the whole cash units, when they changed. `nowCash` in 1/10000 units.
  void GetRewardCash(int64_t nowCash) override;
  /// Primes the last reported values with the current balances, so the starting balance
  /// sends nothing.
  void OnRewardPresenterEnter(int64_t nowDiamond, int64_t nowGold, int64_t diamondTarget);
  /// "get_diamond" once per percent step of the diamond target below 96 %, and on every
  /// change from 96 % on.
  void GetRewardDiamond(int64_t nowDiamond, int64_t diamondTarget);
  /// Remembers the gold in whole units; sends nothing.
  void GetRewardGold(int64_t nowGold);

  // --- the catalogue ---
  void SLoad();
  void SIndex(const std::optional<std::string>& region);
  void SGuide(int32_t stepId);
  /// "c_index": 1 gold, 2 dollar, 3 settings, 4 instructions, 5 enlarge, 6 light, 7 clear,
  /// 8 fever, 9 redeem.
  void ClickMainSceneButton(int32_t buttonIndex);
  void RateShow(int32_t dialogType);
  void RateRate(int32_t dialogType, int32_t starIndex);
  void RateClose(int32_t dialogType, int32_t secondType);
  void RateFeedback(int32_t dialogType);
  void RateEvaluation(int32_t dialogType);
  /// "get_bundle" .. "get_badge" for item types 1..5, "other" for any other type.
  void ClaimMystery(int32_t itemType, int32_t itemCount);
  void GetMystery();
  void ShotSuccess();
  /// "slot_rewards" with 1 (blue), 3 (gold) or 2 (skin chip) for win types 2..10; other
  /// types send nothing.
  void RewardSlotResult(int32_t winType);
  /// "slot_show": `from` 1 when all holes were lit, 2 when the play-again offer was taken.
  void SlotShow(int32_t spinToday, int32_t from);
  void GetCouponBall();
  void StartFever();
  /// "g_level_up" (513) with "g_level" = shots / 30 on every 30th shot; true if sent.
  bool ShotLevel(int64_t shootCnt);

  int64_t _lastRewardCashNum = 0;
  int64_t _lastRewardDiamondRatio = 0;
  int64_t _lastRewardGoldNum = 0;

  /// Forgets the last reported values (tests).
  void ResetForTesting();

 protected:
  void DoSdkTrackEvent(int32_t type, const std::string& eventName, const Value& ebk1,
                       const Value& ebk2, const TextMap* expands) override;

 private:
  GameStatisticsHelper() = default;
};

}  // namespace hd
