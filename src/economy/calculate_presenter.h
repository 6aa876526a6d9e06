// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/reward_tables.h"
#include "economy/slot_win_type.h"
#include "framework/s_presenter.h"
#include "framework/s_timer.h"
#include "game/config/game_core_config.h"

namespace hd {

/// Turns the player's progress toward the cheapest redeem target into the odds of everything
/// the game pays: how a shot ends, the hole multipliers, the value of a drop ball, the fever
/// balls, the slot machine's chance and prize, and the prop price. Keeps no record: every
/// answer is computed on demand from the tuning in force (JsonMeta::coreConfig) and the
/// currency presenter's balances, so a tuning update takes effect on the next call.
/// Main thread only.
///
/// "Draw" means RandomUtil::RandomWeightIndex over the engine's seedable generator.
class CalculatePresenter : public SPresenter {
 public:
  /// Shot outcome codes returned by CalcBasketBallShootType.
  static constexpr int32_t kShotMiss = 0;
  static constexpr int32_t kShotPerfect = 1;
  static constexpr int32_t kShotGood = 2;

  /// The outcome of one slot spin.
  struct WinResult {
    /// The SlotWinType value; 0 for a loss.
    int32_t winId = 0;
    /// 0: earned by lighting the holes; 1: a rewarded re-spin.
    int32_t way = 0;
    /// Not filled by the calculation.
    int64_t rewardCount = 0;
    bool isWin = false;
    /// Offer a re-spin after this result (a lost spin of way 0).
    bool showAgainDialog = false;
    /// The symbol ids the three reels stop on.
    std::array<int32_t, 3> finalShowIdList{};
    /// The result came from the new-player gift list.
    bool isFirstPlayGift = false;

    SlotWinType winType() const { return static_cast<SlotWinType>(winId); }
  };

  /// Seconds between the ball-multiple log lines once the main scene is shown.
  static constexpr float kLogBallMultipleInterval = 3.0f;

  // --- lifecycle ---
  void OnInit() override {}
  /// Schedules LogBallMultiple every 3 s on the private timer.
  void EnterMainScene() override;
  /// Advances the private timer.
  void Update(float dt) override { _timer.Update(dt); }
  std::string_view logTag() const override { return "CalculatePresenter"; }

  // --- progress ---
  /// The tuning document in force.
  static const GameCoreConfig& coreConfig();
  double diamondRatio() const;
  double goldRatio() const;
  int64_t redeemDiamondTarget() const;
  /// Fever can no longer start: goldRatio >= crazyOffGoldRatio.
  bool isCrazyOff() const;
  /// Perfect streaks no longer earn a dollar ball: bigBasketballBlueStopDiamondRatio <=
  /// diamondRatio.
  bool StopPerfectToBlueBall() const;

  // --- shot outcome ---
  /// The perfect chance in force (1/10000): perfectRatioNew while the SDK switch
  /// showAddRedeem is on and the tuning has a perfectChance2 table, else perfectRatioOld.
  double perfectRatio() const;
  /// By diamondRatio over perfectChance; 0 below the first threshold.
  double perfectRatioOld() const;
  /// By the lifetime perfect count over perfectChance2; 0 without that table.
  double perfectRatioNew() const;
  /// The current draw weights [miss, perfect, good].
  RewardTables::ShotWeights shotWeights() const;
  /// Draws 0 miss, 1 perfect or 2 good.
  int32_t CalcBasketBallShootType();

  // --- hole multipliers ---
  int32_t goldBallMultipleIndex() const;
  std::vector<int32_t> goldBallMultipleWeights() const;
  /// Draws a gold hole multiplier; 1 when the column cannot be drawn from.
  int32_t CalcGoldBallMultiple();
  int32_t blueBallMultipleIndex() const;
  std::vector<int32_t> blueBallMultipleWeights() const;
  /// Draws a blue (dollar) hole multiplier; 1 when the column cannot be drawn from.
  int32_t CalcBlueBallMultiple();

  // --- ball values ---
  int32_t goldBallValueIndex() const;
  /// Gold per gold drop ball.
  int32_t CalcGoldBallValue() const;
  int32_t blueBallValueIndex() const;
  /// Diamond atoms per dollar drop ball.
  int32_t CalcBlueBallValue() const;

  // --- fever ---
  int32_t crazyBallIndex() const;
  std::array<int32_t, 3> crazyBallList() const;
  /// crazyBallList, with the fever log lines.
  std::array<int32_t, 3> CalcCrazyBall() const;

  // --- slot machine ---
  int32_t slotWeightIndex() const;
  /// One weight per slotWeights row; the SkinChip row weighs 0 while skin chips are off.
  std::vector<int32_t> slotWeights() const;
  double CalcWinChance() const;
  /// The result of one spin (the spin is already counted in historySpinCount).
  WinResult CalcWinResult(int32_t way);
  /// A one-shot forced slot result for the test panels (test mode only); -1 for none.
  int32_t testNextWinType = -1;
  /// The reel symbols losing combinations are drawn from, in reel order; the slot view's
  /// symbol table (SlotWinType 1..10) unless the slot view installs its own.
  void SetSlotSymbolIds(std::vector<int32_t> ids) { _slotSymbolIds = std::move(ids); }
  const std::vector<int32_t>& slotSymbolIds() const { return _slotSymbolIds; }
  /// Where "skin chips are switched off" comes from (the skin-chip presenter installs it).
  /// Without one, skin chips are off while real money is hidden.
  static void SetSkinChipOffSource(std::function<bool()> source);
  static bool isSkinChipOff();

  // --- props ---
  /// Whole diamonds: (int64)(redeemDiamondTarget × 0.02 + 0.1).
  int64_t buyToolDiamondPrice() const;

  // --- log aids ---
  std::string slotWeightLogString() const;
  std::string goldBallMultipleWeightString() const;
  std::string blueBallMultipleWeightString() const;
  /// Logs the current multiplier weights (only while logging is on).
  void LogBallMultiple() const;

 private:
  void FillLoss(WinResult& result);

  STimer _timer;
  std::vector<int32_t> _slotSymbolIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Reused by the draws so a throw's multiplier draws allocate nothing after the first.
  std::vector<int32_t> _scratchWeights;
  static inline std::function<bool()> s_skinChipOffSource;
};

}  // namespace hd
