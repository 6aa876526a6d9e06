// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/config/game_core_config.h"

namespace hd {

/// What a tuning document pays at a given progress: the table lookups behind
/// CalculatePresenter, as pure functions of the document and the ratios (1/10000), so the odds
/// tool and the tests can ask about any progress without balances.
///
/// Every table except the perfect-chance tables uses the downward threshold scan: the last
/// row whose threshold is <= the ratio, else (ratio below every threshold) the last row.
/// A lookup in an empty table, or a weight row shorter than its ratio array, counts as 0
/// rather than reading past the end; the tuning check refuses such documents anyway.
class RewardTables {
 public:
  /// Draw weights of a shot, in outcome order: [miss, perfect, good].
  using ShotWeights = std::array<int32_t, 3>;

  /// Column of a weight table: DownwardThresholdIndex over `ratios`; -1 for an empty array.
  static int32_t ColumnIndex(std::span<const double> ratios, double ratio);
  /// Each row's weight in `column`, in row order (0 where a row is too short).
  static void MultipleWeights(const std::vector<BallMultiple>& rows, int32_t column,
                              std::vector<int32_t>& out);

  /// Column 1 of the last `perfectChance` row whose column 0 is <= `diamondRatio`; 0 when none.
  static double PerfectChanceByRatio(const GameCoreConfig& config, double diamondRatio);
  /// The same over `perfectChance2` by lifetime perfect shots; 0 when none qualifies.
  static double PerfectChanceByHistory(const GameCoreConfig& config, int32_t historyPerfectCount);
  /// The perfect chance in force. With `showAddRedeem` the lifetime table decides, but only
  /// when the document has one: without `perfectChance2` (or with an empty one) the chance
  /// stays the diamond-progress one, so the A/B switch alone never changes how a throw feels.
  static double PerfectChance(const GameCoreConfig& config, double diamondRatio, bool showAddRedeem,
                              int32_t historyPerfectCount);
  /// [miss, perfect, good] for a perfect chance: p = chance truncated (held within
  /// [0, 10000]), good = hitFactor (held within [0, 1]) × (10000 − p) truncated, miss = the rest.
  static ShotWeights ShotWeightsFor(const GameCoreConfig& config, double perfectChance);

  /// Row indexes of the value and fever tables; -1 for an empty table.
  static int32_t GoldBallValueIndex(const GameCoreConfig& config, double goldRatio);
  static int32_t BlueBallValueIndex(const GameCoreConfig& config, double diamondRatio);
  static int32_t CrazyBallIndex(const GameCoreConfig& config, double diamondRatio);
  /// Gold per gold drop ball: (int32)(value + 0.1).
  static int32_t GoldBallValue(const GameCoreConfig& config, double goldRatio);
  /// Diamond atoms per dollar drop ball: (int32)(value × 10000 + 0.1).
  static int32_t BlueBallValue(const GameCoreConfig& config, double diamondRatio);
  /// Fever balls: [gold at once, dollar, gold]; zeros for an empty table.
  static std::array<int32_t, 3> CrazyBalls(const GameCoreConfig& config, double diamondRatio);

  /// Each slotWeights row's weight in the column of `diamondRatio`, in row order; the
  /// SkinChip row weighs 0 while `skinChipOff`.
  static void SlotWeights(const GameCoreConfig& config, double diamondRatio, bool skinChipOff,
                          std::vector<int32_t>& out);
  /// slotFactorA + (slotFactorB − slotFactorA) × (diamondRatio / 10000) ^ slotFactorC, used
  /// directly as a probability (>= 1 always wins).
  static double WinChance(const GameCoreConfig& config, double diamondRatio);
  /// Prop price in whole diamonds: (int64)(target × 0.02 + 0.1).
  static int64_t PropPrice(int64_t redeemDiamondTarget);
};

}  // namespace hd
