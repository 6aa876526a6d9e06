// SPDX-License-Identifier: MIT
#include "economy/reward_tables.h"

#include <algorithm>
#include <cmath>

#include "economy/slot_win_type.h"
#include "game/config/threshold_lookup.h"

namespace hd {

namespace {

// Turns progress ratios and the tuning document into odds, ball values and prices, keeping no
// state between calls. A ratio first picks a row or column by threshold; the value there is then
// converted to integer units or gathered into a weight list that follows the order of the tuning
// rows. Gaps in the tables resolve to 0 rather than failing: here a column outside a row's weights
// yields weight 0, so a short row is never read past its end.
int32_t WeightAt(const std::vector<int32_t>& weights, int32_t column) {
  if (column < 0 || column >= static_cast<int32_t>(weights.size())) return 0;
  return weights[static_cast<size_t>(column)];
}

// The perfect-chance tables do not fall back to the last row: below the first threshold the
// chance is 0.
double ChanceBelowOrAt(const std::vector<ThresholdPair>& rows, double key) {
  const int32_t row = FindThresholdDownward(rows, key, [](const ThresholdPair& r) { return r[0]; });
  // A negative row means no threshold was reached, and it must be tested before the cast to
  // size_t.
  return row >= 0 ? rows[static_cast<size_t>(row)][1] : 0.0;
}

// Shared by the gold and blue value tables, whose rows are pairs of threshold and value. Callers
// have to check for a negative index before using it.
int32_t PairRowIndex(const std::vector<ThresholdPair>& rows, double ratio) {
  return DownwardThresholdIndex(rows, ratio, [](const ThresholdPair& r) { return r[0]; });
}

}  // namespace

int32_t RewardTables::ColumnIndex(std::span<const double> ratios, double ratio) {
  return DownwardThresholdIndex(ratios, ratio);
}

void RewardTables::MultipleWeights(const std::vector<BallMultiple>& rows, int32_t column,
                                   std::vector<int32_t>& out) {
  // Clearing first lets a caller pass the same vector for draw after draw and reuse its capacity.
  out.clear();
  for (const BallMultiple& row : rows)
    out.push_back(WeightAt(row.weights, column));
}

double RewardTables::PerfectChanceByRatio(const GameCoreConfig& config, double diamondRatio) {
  return ChanceBelowOrAt(config.perfectChance, diamondRatio);
}

double RewardTables::PerfectChanceByHistory(const GameCoreConfig& config,
                                            int32_t historyPerfectCount) {
  // Guards the optional for direct callers; PerfectChance checks the table itself before coming
  // here.
  if (!config.perfectChance2) return 0;
  return ChanceBelowOrAt(*config.perfectChance2, historyPerfectCount);
}

double RewardTables::PerfectChance(const GameCoreConfig& config, double diamondRatio,
                                   bool showAddRedeem, int32_t historyPerfectCount) {
  // The off-device A/B content turns showAddRedeem on while the shipped tuning has no
  // lifetime table. Reading the missing table as "chance 0" would turn every throw into a
  // miss or a good; keeping the progress-based chance is what the player was already getting.
  if (showAddRedeem && config.perfectChance2 && !config.perfectChance2->empty()) {
    return PerfectChanceByHistory(config, historyPerfectCount);
  }
  return PerfectChanceByRatio(config, diamondRatio);
}

RewardTables::ShotWeights RewardTables::ShotWeightsFor(const GameCoreConfig& config,
                                                       double perfectChance) {
  // Held within range so that a chance above 10000 or a hit factor above 1 cannot produce
  // negative weights, which the weighted draw does not define.
  const double chance = std::isfinite(perfectChance) ? std::clamp(perfectChance, 0.0, 10000.0) : 0;
  const double hitFactor =
      std::isfinite(config.hitFactor) ? std::clamp(config.hitFactor, 0.0, 1.0) : 0;
  // The perfect share is taken first and hitFactor splits only what is left. A chance of 3000 with
  // a factor of 0.25 leaves 7000, of which 1750 are good and 5250 miss.
  const auto perfect = static_cast<int32_t>(chance);
  const int32_t rest = 10000 - perfect;
  const auto good = static_cast<int32_t>(hitFactor * rest);
  // Miss is the remainder, so truncation in the other two cannot change the sum of 10000. The
  // order must match the shot codes 0 miss, 1 perfect, 2 good.
  return {rest - good, perfect, good};
}

int32_t RewardTables::GoldBallValueIndex(const GameCoreConfig& config, double goldRatio) {
  return PairRowIndex(config.goldBallValue, goldRatio);
}

int32_t RewardTables::BlueBallValueIndex(const GameCoreConfig& config, double diamondRatio) {
  return PairRowIndex(config.blueBallValue, diamondRatio);
}

int32_t RewardTables::CrazyBallIndex(const GameCoreConfig& config, double diamondRatio) {
  return DownwardThresholdIndex(config.crazyBalls, diamondRatio,
                                [](const CrazyBall& row) { return row.ratio; });
}

int32_t RewardTables::GoldBallValue(const GameCoreConfig& config, double goldRatio) {
  const int32_t row = GoldBallValueIndex(config, goldRatio);
  if (row < 0) return 0;
  // The cast truncates, so 0.1 is added to keep a value stored a hair under 120 from becoming 119.
  // A real fraction such as 12.5 still drops to 12.
  return static_cast<int32_t>(config.goldBallValue[static_cast<size_t>(row)][1] + 0.1);
}

int32_t RewardTables::BlueBallValue(const GameCoreConfig& config, double diamondRatio) {
  const int32_t row = BlueBallValueIndex(config, diamondRatio);
  if (row < 0) return 0;
  // The table holds diamonds and the result is in atoms: 0.05 becomes 500.1 and is cut to 500.
  return static_cast<int32_t>(config.blueBallValue[static_cast<size_t>(row)][1] * 10000 + 0.1);
}

std::array<int32_t, 3> RewardTables::CrazyBalls(const GameCoreConfig& config, double diamondRatio) {
  const int32_t row = CrazyBallIndex(config, diamondRatio);
  if (row < 0) return {0, 0, 0};
  return config.crazyBalls[static_cast<size_t>(row)].balls;
}

void RewardTables::SlotWeights(const GameCoreConfig& config, double diamondRatio, bool skinChipOff,
                               std::vector<int32_t>& out) {
  const int32_t column = ColumnIndex(config.slotWeightsRatios, diamondRatio);
  out.clear();
  for (const SlotWeight& row : config.slotWeights) {
    const bool off = skinChipOff && row.type == static_cast<int32_t>(SlotWinType::SkinChip);
    // A switched-off row keeps its place with weight 0 instead of being skipped, so an index into
    // the list still names the same slotWeights row.
    out.push_back(off ? 0 : WeightAt(row.weights, column));
  }
}

double RewardTables::WinChance(const GameCoreConfig& config, double diamondRatio) {
  // Moves from slotFactorA at ratio 0 to slotFactorB at 10000, with slotFactorC bending the curve
  // when it is positive. For factors 0.6, 0.2 and 2, a ratio of 5000 gives 0.6 - 0.4 × 0.25 = 0.5.
  // The result is not clamped.
  return config.slotFactorA + (config.slotFactorB - config.slotFactorA) *
                                  std::pow(diamondRatio / 10000.0, config.slotFactorC);
}

int64_t RewardTables::PropPrice(int64_t redeemDiamondTarget) {
  // Two percent of the target, cut to whole diamonds: 500 gives 10, 120 gives 2, and 20 gives 0.
  // The INT64_MAX sentinel still fits the result type after scaling.
  return static_cast<int64_t>(static_cast<double>(redeemDiamondTarget) * 0.02 + 0.1);
}

}  // namespace hd
