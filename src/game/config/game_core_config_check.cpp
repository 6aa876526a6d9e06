// SPDX-License-Identifier: MIT
#include "game/config/game_core_config_check.h"

#include <cmath>
#include <span>

#include "game/config/threshold_lookup.h"

namespace hd {
namespace {

// Ratios are progress toward a redeem target, capped at the target: 0 .. 10000.
constexpr double kRatioLo = 0;
constexpr double kRatioHi = 10000;
constexpr int32_t kSlotWinTypeMax = 10;  // SkinChip, the last SlotWinType
// Equal to kSlotWinTypeMax but used differently: this one marks the row left out when skin chips
// are off.
constexpr int32_t kSkinChipWinType = 10;
// Chip amounts get doubled and summed in 64 bits; targets get multiplied by 10000.
constexpr double kMaxChipAmount = 1e15;
// 1e14 times 10000 is 1e18, still below the signed 64-bit limit of about 9.2e18.
constexpr double kMaxCollectChip = 1e14;

using Problem = std::optional<std::string>;

std::string At(std::string_view key, size_t index) {
  return std::string(key) + "[" + std::to_string(index) + "]";
}

// Trims the six decimals of to_string: 9500 goes from "9500.000000" to "9500." to "9500".
// Stripping stops at the point, so the zeros of the whole part survive.
std::string Num(double v) {
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Zero is a valid weight here; whether enough weight remains is judged by the callers' sums.
Problem CheckWeights(const std::string& where, const std::vector<int32_t>& weights) {
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] < 0) return where + "[" + std::to_string(i) + "] is negative";
  }
  return std::nullopt;
}

// Fallback for rows without a win type. As -1 never equals kSkinChipWinType, such rows count in
// both totals of CheckWeightTable; SlotWeight rows pick the overload below.
template <typename Row>
int32_t RowType(const Row&) {
  return -1;
}
int32_t RowType(const SlotWeight& row) {
  return row.type;
}

// A table of rows with one weight per ratio column, drawn from by column.
template <typename Row>
Problem CheckWeightTable(std::string_view ratiosKey, const std::vector<double>& ratios,
                         std::string_view rowsKey, const std::vector<Row>& rows,
                         bool skinChipCanBeOff) {
  if (ratios.empty()) return std::string(ratiosKey) + " is empty";
  if (rows.empty()) return std::string(rowsKey) + " is empty";
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string where = At(rowsKey, r) + ".weights";
    // Longer rows are accepted and their extra weights ignored. Shorter ones must be refused
    // before the column loop, which indexes every row by ratio column.
    if (rows[r].weights.size() < ratios.size()) {
      return where + " has " + std::to_string(rows[r].weights.size()) + " weights for " +
             std::to_string(ratios.size()) + " " + std::string(ratiosKey);
    }
    if (auto p = CheckWeights(where, rows[r].weights)) return p;
  }
  const std::vector<bool> reachable = ReachableThresholdRows(ratios, kRatioLo, kRatioHi);
  for (size_t c = 0; c < ratios.size(); ++c) {
    // A column that no ratio in 0..10000 lands in may sum to 0, since it is never drawn from.
    if (!reachable[c]) continue;
    // 64-bit sums, because several large 32-bit weights could overflow an int32_t.
    int64_t total = 0;
    int64_t withoutSkinChip = 0;
    for (const Row& row : rows) {
      total += row.weights[c];
      if (RowType(row) != kSkinChipWinType) withoutSkinChip += row.weights[c];
    }
    const std::string column = std::string(rowsKey) + " column " + std::to_string(c) + " (" +
                               std::string(ratiosKey) + " " + Num(ratios[c]) + ")";
    if (total <= 0) return column + " sums to 0 but a ratio reaches it";
    // The remaining rows must carry the column alone: weights of 0 and 1, with the 1 on the type
    // 10 row, total 1 and pass the first test but fail here.
    if (skinChipCanBeOff && withoutSkinChip <= 0) {
      return column + " has no weight once skin chips are switched off";
    }
  }
  return std::nullopt;
}

// Tests only the second number of each pair, with both bounds allowed; thresholds are not
// examined.
Problem CheckPairs(std::string_view key, const std::vector<ThresholdPair>& rows, double lo,
                   double hi, bool mayBeEmpty) {
  if (rows.empty() && !mayBeEmpty) return std::string(key) + " is empty";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i][1] < lo || rows[i][1] > hi) {
      return At(key, i) + " value " + Num(rows[i][1]) + " is outside " + Num(lo) + ".." + Num(hi);
    }
  }
  return std::nullopt;
}

Problem CheckSlotTypes(std::string_view key, std::span<const int32_t> types) {
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i] < 0 || types[i] > kSlotWinTypeMax) {
      return At(key, i) + " is not a slot win type: " + std::to_string(types[i]);
    }
  }
  return std::nullopt;
}

Problem CheckSkinChip(const SkinChipConfig& s) {
  if (s.stepList.empty()) return std::string("skinChip.stepList is empty");
  if (s.allSkinStepList.empty()) return std::string("skinChip.allSkinStepList is empty");
  // The two lists are paired by index, so each step needs a reward; surplus rewards do no harm.
  if (s.allSkinRewardList.size() < s.allSkinStepList.size()) {
    return std::string("skinChip.allSkinRewardList is shorter than allSkinStepList");
  }
  for (size_t i = 0; i < s.rewardCountList.size(); ++i) {
    const auto v = static_cast<double>(s.rewardCountList[i]);
    if (v < 0 || v > kMaxChipAmount) return At("skinChip.rewardCountList", i) + " is out of range";
  }
  for (size_t r = 0; r < s.config.size(); ++r) {
    const std::string where = At("skinChip.config", r) + ".weight";
    const std::vector<int32_t>& w = s.config[r].weight;
    // A weight's index selects the amount in rewardCountList. Fewer weights just leave later
    // amounts undrawn, while more would select past the end.
    if (w.size() > s.rewardCountList.size()) {
      return where + " has more weights than rewardCountList has amounts";
    }
    if (auto p = CheckWeights(where, w)) return p;
    // Here a whole row is one draw, so the sum runs along the row and not down a column.
    int64_t total = 0;
    for (int32_t x : w)
      total += x;
    if (total <= 0) return where + " sums to 0";
  }
  for (int32_t game = 1; game <= 9; ++game) {
    // The dereference relies on GameList returning a list for each game number from 1 to 9.
    const std::vector<SkinChipMeta>& skins = *s.GameList(game);
    for (size_t i = 0; i < skins.size(); ++i) {
      // Skins are numbered from 1 in messages, so index 0 is reported as skin 1.
      const std::string where =
          "skinChip game " + std::to_string(game) + " skin " + std::to_string(i + 1);
      if (!(skins[i].collectChip > 0 && skins[i].collectChip <= kMaxCollectChip)) {
        return where + " collectChip must be above 0";
      }
      if (skins[i].weights.size() < s.stepList.size()) {
        return where + " has fewer weights than stepList";
      }
      if (auto p = CheckWeights(where + " weights", skins[i].weights)) return p;
    }
  }
  return std::nullopt;
}

Problem CheckRedeem(const RedeemConfig& r) {
  for (int32_t game = 1; game <= 9; ++game) {
    // Games are keyed by decimal text, "1" to "9"; further keys are not looked at.
    if (!r.gameList.contains(std::to_string(game))) {
      return "redeemConfig.gameList has no entry \"" + std::to_string(game) + "\"";
    }
  }
  for (size_t i = 0; i < r.redeemList.size(); ++i) {
    const RedeemEntry& e = r.redeemList[i];
    if (e.collectTarget <= 0)
      return At("redeemConfig.redeemList", i) + ".collectTarget must be above 0";
    // Each scale is tried with each reward, by magnitude so that negative values count too. A
    // scale of 100 on a rewardVal of 1e17 gives 1e19 and is refused; the 9.0e18 bound leaves room
    // for rounding below the 64-bit limit.
    for (double scale : r.scales) {
      // The shown amount is scale x rewardVal truncated to 64 bits.
      if (std::fabs(scale) * std::fabs(static_cast<double>(e.rewardVal)) >= 9.0e18) {
        return At("redeemConfig.redeemList", i) + ".rewardVal overflows with its scales";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Stops at the first problem, so a document with several faults reports one per call. The document
// is only read, never repaired.
std::optional<std::string> FindConfigProblem(const GameCoreConfig& c) {
  if (auto p = CheckWeightTable("goldBallRatios", c.goldBallRatios, "goldBallMultiples",
                                c.goldBallMultiples, false)) {
    return p;
  }
  if (auto p = CheckWeightTable("blueBallRatios", c.blueBallRatios, "blueBallMultiples",
                                c.blueBallMultiples, false)) {
    return p;
  }
  for (size_t i = 0; i < c.slotWeights.size(); ++i) {
    const int32_t type = c.slotWeights[i].type;
    // The single type is passed as a span of one, so a message reads "slotWeights[2].type[0] is
    // not a slot win type: 12".
    if (auto p = CheckSlotTypes(At("slotWeights", i) + ".type", std::span(&type, 1))) return p;
  }
  if (auto p = CheckWeightTable("slotWeightsRatios", c.slotWeightsRatios, "slotWeights",
                                c.slotWeights, true)) {
    return p;
  }
  if (c.newPlayerSlotRewards) {
    if (auto p = CheckSlotTypes("newPlayerSlotRewards", *c.newPlayerSlotRewards)) return p;
  }
  // Written as a negated range test so that NaN, which fails every comparison, is refused as well.
  if (!(c.hitFactor >= 0 && c.hitFactor <= 1)) return std::string("hitFactor is outside 0..1");
  // Unlike the ball value tables, the chance tables may be empty.
  if (auto p = CheckPairs("perfectChance", c.perfectChance, 0, 10000, true)) return p;
  if (c.perfectChance2) {
    if (auto p = CheckPairs("perfectChance2", *c.perfectChance2, 0, 10000, true)) return p;
  }
  // Values become 32-bit amounts: gold as is, cash times 10000 (atoms).
  if (auto p = CheckPairs("goldBallValue", c.goldBallValue, 0, 2.0e9, false)) return p;
  // 2.0e5 times 10000 is 2.0e9, just under the int32_t maximum of 2147483647.
  if (auto p = CheckPairs("blueBallValue", c.blueBallValue, 0, 2.0e5, false)) return p;
  if (c.crazyBalls.empty()) return std::string("crazyBalls is empty");
  for (size_t i = 0; i < c.crazyBalls.size(); ++i) {
    for (int32_t n : c.crazyBalls[i].balls) {
      if (n < 0) return At("crazyBalls", i) + ".balls has a negative count";
    }
  }
  // Absence is no problem: VerifyRawConfig or the OrDefault accessors supply the section later.
  if (c.skinChip) {
    if (auto p = CheckSkinChip(*c.skinChip)) return p;
  }
  if (c.redeemConfig) {
    if (auto p = CheckRedeem(*c.redeemConfig)) return p;
  }
  return std::nullopt;
}

}  // namespace hd
