// SPDX-License-Identifier: MIT
#include "economy/reward_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "economy/slot_win_type.h"

namespace hd {
namespace {

// Lookups at, just below and just above every threshold of the built-in tables. The expected
// values are written out, not derived from the tables, so a changed scan or a changed table
// both show up.

const GameCoreConfig& BuiltIn() {
  // Returned by reference, so tests can take its address; those that change a value work on their
  // own copy.
  return GameCoreConfig::BuiltIn();
}

// Shared by the lookups that map one ratio to one number.
struct RatioCase {
  double ratio;
  double expected;
};

// The row in force is the last one whose threshold is not above the ratio, so 5999.9 still gives
// 8000 and exactly 6000 gives 6000. The last row has no upper end.
TEST(RewardTablesTest, PerfectChanceByDiamondRatio) {
  const RatioCase cases[] = {
      {0, 8000},      {0.1, 8000},  {5999.9, 8000}, {6000, 6000}, {6000.1, 6000},
      {7999.9, 6000}, {8000, 4000}, {8999.9, 4000}, {9000, 2000}, {9999.9, 2000},
      {10000, 2000},  {-0.1, 0},  // below the first threshold the chance is 0, not the last row
  };
  for (const RatioCase& c : cases) {
    EXPECT_EQ(RewardTables::PerfectChanceByRatio(BuiltIn(), c.ratio), c.expected) << c.ratio;
  }
}

// The perfect weight is the chance itself, and the rest of 10000 is split by the hit factor. At a
// chance of 8000 the remaining 2000 give 2000 × 0.65 = 1300 good and 700 miss, so the three
// weights add up to 10000.
TEST(RewardTablesTest, ShotWeightsByDiamondRatio) {
  struct Case {
    double ratio;
    RewardTables::ShotWeights weights;  // miss, perfect, good
  };
  const Case cases[] = {
      {0, {700, 8000, 1300}},       {5999.9, {700, 8000, 1300}}, {6000, {1400, 6000, 2600}},
      {7999.9, {1400, 6000, 2600}}, {8000, {2100, 4000, 3900}},  {8999.9, {2100, 4000, 3900}},
      {9000, {2800, 2000, 5200}},   {10000, {2800, 2000, 5200}},
  };
  for (const Case& c : cases) {
    // With the switch off, the chance comes from the diamond ratio and the history of 0 plays no
    // part.
    const double chance = RewardTables::PerfectChance(BuiltIn(), c.ratio, false, 0);
    EXPECT_EQ(RewardTables::ShotWeightsFor(BuiltIn(), chance), c.weights) << c.ratio;
  }
}

// A negative weight would break a weighted draw, so both inputs are limited: the chance to
// 0..10000 and the factor to 0..1. 12000 becomes 10000 and leaves nothing to split; a factor of
// 1.5 acts as 1 and gives all 8000 to good. A fractional chance is truncated, 2000.9 to 2000.
TEST(RewardTablesTest, ShotWeightsStayDrawableForChancesOutOfRange) {
  GameCoreConfig config = BuiltIn();
  struct Case {
    double chance;
    double hitFactor;
    RewardTables::ShotWeights weights;
  };
  const Case cases[] = {
      {12000, 0.65, {0, 10000, 0}},       {-50, 0.65, {3500, 0, 6500}},
      {2000.9, 0.65, {2800, 2000, 5200}}, {2000, 1.5, {0, 2000, 8000}},
      {2000, -1, {8000, 2000, 0}},
  };
  for (const Case& c : cases) {
    // The other settings stay built-in; only the factor varies from case to case.
    config.hitFactor = c.hitFactor;
    EXPECT_EQ(RewardTables::ShotWeightsFor(config, c.chance), c.weights)
        << c.chance << " " << c.hitFactor;
  }
}

// Unlike the perfect chance, a ratio below every threshold takes the last row, which here holds
// the smallest value. Some neighbouring rows share a value, such as gold at 5000 and 9900, so the
// index test below is what tells them apart.
TEST(RewardTablesTest, BallValues) {
  const RatioCase gold[] = {
      {0, 10},     {4999, 10}, {4999.99, 10}, {5000, 1},
      {9899.9, 1}, {9900, 1},  {10000, 1},    {-1, 1},  // below every threshold: the last row
  };
  for (const RatioCase& c : gold) {
    EXPECT_EQ(RewardTables::GoldBallValue(BuiltIn(), c.ratio), c.expected) << c.ratio;
  }
  const RatioCase blueAtoms[] = {
      {0, 10000},  {9499.9, 10000}, {9500, 1000}, {9799.9, 1000}, {9800, 1000}, {9899.9, 1000},
      {9900, 100}, {9989.9, 100},   {9990, 10},   {10000, 10},    {-1, 10},
  };
  for (const RatioCase& c : blueAtoms) {
    EXPECT_EQ(RewardTables::BlueBallValue(BuiltIn(), c.ratio), c.expected) << c.ratio;
  }
}

// The expected indexes are the last of 3 gold rows and the last of 6 crazy-ball rows for a
// negative ratio, and ordinary matches otherwise.
TEST(RewardTablesTest, ValueTableIndexesFallBackToTheLastRow) {
  EXPECT_EQ(RewardTables::GoldBallValueIndex(BuiltIn(), -5), 2);
  EXPECT_EQ(RewardTables::GoldBallValueIndex(BuiltIn(), 0), 0);
  EXPECT_EQ(RewardTables::GoldBallValueIndex(BuiltIn(), 9900), 2);
  EXPECT_EQ(RewardTables::BlueBallValueIndex(BuiltIn(), 9800), 2);
  EXPECT_EQ(RewardTables::CrazyBallIndex(BuiltIn(), -5), 5);
}

// The three threshold lists differ, so a column found in one must not be used with the weights of
// another: a ratio of 5000 gives 0, 1 and 1, and 9990 gives 7, 8 and 9. Below the first threshold
// the last column is used.
TEST(RewardTablesTest, WeightColumns) {
  struct Case {
    double ratio;
    int32_t gold;  // column over goldBallRatios
    int32_t blue;  // column over blueBallRatios
    int32_t slot;  // column over slotWeightsRatios
  };
  const Case cases[] = {
      {-1, 8, 8, 9},     {0, 0, 0, 0},      {4999.9, 0, 0, 0}, {5000, 0, 1, 1},   {5999.9, 0, 1, 1},
      {6000, 1, 2, 2},   {6999.9, 1, 2, 2}, {7000, 2, 3, 3},   {7999.9, 2, 3, 3}, {8000, 3, 4, 4},
      {8499.9, 3, 4, 4}, {8500, 4, 4, 4},   {8999.9, 4, 4, 4}, {9000, 5, 5, 5},   {9499.9, 5, 5, 5},
      {9500, 6, 6, 6},   {9899.9, 6, 6, 6}, {9900, 7, 7, 7},   {9949.9, 7, 7, 7}, {9950, 7, 8, 8},
      {9989.9, 7, 8, 8}, {9990, 7, 8, 9},   {9998.9, 7, 8, 9}, {9999, 8, 8, 9},   {10000, 8, 8, 9},
  };
  const GameCoreConfig& c0 = BuiltIn();
  for (const Case& c : cases) {
    EXPECT_EQ(RewardTables::ColumnIndex(c0.goldBallRatios, c.ratio), c.gold) << c.ratio;
    EXPECT_EQ(RewardTables::ColumnIndex(c0.blueBallRatios, c.ratio), c.blue) << c.ratio;
    EXPECT_EQ(RewardTables::ColumnIndex(c0.slotWeightsRatios, c.ratio), c.slot) << c.ratio;
  }
}

TEST(RewardTablesTest, MultipleWeightsOfAColumnInRowOrder) {
  // One vector is reused for all calls. Each call has to replace its contents, which the drop from
  // nine entries to two makes visible.
  std::vector<int32_t> weights;
  RewardTables::MultipleWeights(BuiltIn().goldBallMultiples, 3, weights);
  EXPECT_EQ(weights, (std::vector<int32_t>{40, 30, 20, 10, 0, 0, 0, 0, 0}));
  RewardTables::MultipleWeights(BuiltIn().blueBallMultiples, 8, weights);
  EXPECT_EQ(weights, (std::vector<int32_t>{100, 0, 0, 0, 0, 0, 0, 0, 0}));
  // A row shorter than the column reads 0 instead of past its end.
  std::vector<BallMultiple> rows = {{1, {5}}, {2, {1, 2, 3}}};
  RewardTables::MultipleWeights(rows, 2, weights);
  EXPECT_EQ(weights, (std::vector<int32_t>{0, 3}));
  // -1 is what ColumnIndex returns for an empty threshold list. It yields a 0 for every row, so
  // the result still lines up with the rows.
  RewardTables::MultipleWeights(rows, -1, weights);
  EXPECT_EQ(weights, (std::vector<int32_t>{0, 0}));
}

// The outer two counts rise with the ratio while the middle one falls to 0. A negative ratio takes
// the last row, as in the ball value tables.
TEST(RewardTablesTest, FeverBalls) {
  struct Case {
    double ratio;
    std::array<int32_t, 3> balls;
  };
  const Case cases[] = {
      {0, {50, 50, 50}},    {3999.9, {50, 50, 50}}, {4000, {55, 40, 55}}, {6499.9, {55, 40, 55}},
      {6500, {60, 30, 60}}, {8999.9, {60, 30, 60}}, {9000, {65, 20, 65}}, {9499.9, {65, 20, 65}},
      {9500, {70, 10, 70}}, {9899.9, {70, 10, 70}}, {9900, {75, 0, 75}},  {10000, {75, 0, 75}},
      {-1, {75, 0, 75}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewardTables::CrazyBalls(BuiltIn(), c.ratio), c.balls) << c.ratio;
  }
}

// Switching skin chips off sets their weight to 0 but keeps the entry, so positions in the result
// still match the rows. From 9990 on, only GoldX10 and SkinChip have weight, and with chips off
// GoldX10 is the only possible result.
TEST(RewardTablesTest, SlotWeightsWithAndWithoutSkinChips) {
  struct Case {
    double ratio;
    bool skinChipOff;
    std::vector<int32_t> weights;  // rows: GoldX10..GoldX100, BlueX10..BlueX100, SkinChip
  };
  const Case cases[] = {
      {0, false, {5, 10, 15, 20, 5, 10, 15, 20, 20}},
      {0, true, {5, 10, 15, 20, 5, 10, 15, 20, 0}},
      {9949.9, false, {65, 15, 5, 0, 15, 0, 0, 0, 90}},
      {9950, false, {85, 10, 0, 0, 5, 0, 0, 0, 100}},
      {9990, false, {1, 0, 0, 0, 0, 0, 0, 0, 1}},
      {9990, true, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {10000, false, {1, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  std::vector<int32_t> weights;
  for (const Case& c : cases) {
    RewardTables::SlotWeights(BuiltIn(), c.ratio, c.skinChipOff, weights);
    EXPECT_EQ(weights, c.weights) << c.ratio << " off " << c.skinChipOff;
  }
}

// The chance is A - (A - B) × (ratio / 10000)^C, so it equals A at ratio 0 and B at 10000, and C
// bends the curve between them.
TEST(RewardTablesTest, WinChanceRunsFromFactorAToFactorB) {
  EXPECT_DOUBLE_EQ(RewardTables::WinChance(BuiltIn(), 0), 10000);
  EXPECT_DOUBLE_EQ(RewardTables::WinChance(BuiltIn(), 10000), 4000);
  EXPECT_NEAR(RewardTables::WinChance(BuiltIn(), 5000), 10000 - 6000 * std::pow(0.5, 3.1935), 1e-9);
  GameCoreConfig config = BuiltIn();
  config.slotFactorA = 0.9;
  config.slotFactorB = 0.1;
  config.slotFactorC = 1;
  // With an exponent of 1 the curve is a straight line: 0.9 - 0.8 × 0.5 = 0.5.
  EXPECT_DOUBLE_EQ(RewardTables::WinChance(config, 5000), 0.5);
}

// The price is 2 percent of the argument plus 0.1, cut to an integer, so it goes up to the next
// whole number only when the fraction is at least 0.9.
TEST(RewardTablesTest, PropPrice) {
  EXPECT_EQ(RewardTables::PropPrice(100000), 2000);
  EXPECT_EQ(RewardTables::PropPrice(150000), 3000);
  EXPECT_EQ(RewardTables::PropPrice(140), 2);  // 2.8 + 0.1 truncates
  EXPECT_EQ(RewardTables::PropPrice(145), 3);  // 2.9 + 0.1 reaches 3
  EXPECT_EQ(RewardTables::PropPrice(0), 0);
}

TEST(RewardTablesTest, EmptyTablesAnswerZeroInsteadOfReadingPastTheEnd) {
  // A default-constructed config has no table rows, unlike the built-in one.
  GameCoreConfig config;
  EXPECT_EQ(RewardTables::GoldBallValue(config, 5000), 0);
  EXPECT_EQ(RewardTables::BlueBallValue(config, 5000), 0);
  EXPECT_EQ(RewardTables::CrazyBalls(config, 5000), (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(RewardTables::PerfectChanceByRatio(config, 5000), 0);
  EXPECT_EQ(RewardTables::ColumnIndex(config.goldBallRatios, 5000), -1);
  // Filled beforehand so the last check proves that old contents are cleared even when there is
  // nothing to write.
  std::vector<int32_t> weights{1, 2};
  RewardTables::SlotWeights(config, 5000, false, weights);
  EXPECT_TRUE(weights.empty());
}

// --- which perfect-chance table is in force ---

TEST(RewardTablesTest, LifetimeTableDecidesOnlyWhenTheSwitchIsOnAndTheTableExists) {
  // Thresholds of the second table count perfect shots, not the diamond ratio.
  GameCoreConfig withTable = BuiltIn();
  withTable.perfectChance2 = std::vector<ThresholdPair>{{0, 9000}, {100, 5000}, {500, 3000}};
  GameCoreConfig emptyTable = BuiltIn();
  emptyTable.perfectChance2 = std::vector<ThresholdPair>{};
  // The "no table" cases rely on this; if the built-in config gained such a table, they would test
  // something else.
  ASSERT_FALSE(BuiltIn().perfectChance2.has_value());

  struct Case {
    const char* name;
    const GameCoreConfig* config;
    double diamondRatio;
    bool showAddRedeem;
    int32_t history;
    double expected;
  };
  // The table cases at ratio 9500 expect 9000 and 5000, where the progress table would give 2000,
  // so they show that the diamond ratio is ignored once the history decides. An empty table counts
  // as missing and falls back to the progress chance.
  const Case cases[] = {
      {"switch off, no table", &BuiltIn(), 6500, false, 0, 6000},
      {"switch on, no table: the progress chance", &BuiltIn(), 6500, true, 0, 6000},
      {"switch on, no table, near the target", &BuiltIn(), 9500, true, 800, 2000},
      {"switch on, empty table: the progress chance", &emptyTable, 6500, true, 300, 6000},
      {"switch off, with table", &withTable, 6500, false, 300, 6000},
      {"switch on, with table, 0 perfects", &withTable, 6500, true, 0, 9000},
      {"switch on, with table, 99 perfects", &withTable, 9500, true, 99, 9000},
      {"switch on, with table, 100 perfects", &withTable, 9500, true, 100, 5000},
      {"switch on, with table, 501 perfects", &withTable, 0, true, 501, 3000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewardTables::PerfectChance(*c.config, c.diamondRatio, c.showAddRedeem, c.history),
              c.expected)
        << c.name;
  }
  // Asked directly, the history lookup answers 0 without a table; the fallback to the progress
  // chance is made in PerfectChance.
  EXPECT_EQ(RewardTables::PerfectChanceByHistory(BuiltIn(), 50), 0);
  GameCoreConfig late = BuiltIn();
  late.perfectChance2 = std::vector<ThresholdPair>{{10, 7000}};
  EXPECT_EQ(RewardTables::PerfectChanceByHistory(late, 9), 0);  // below its first row
}

// Valid values run from 0 to 10. Both neighbours of that range are tried, since an unchecked index
// would read outside the names.
TEST(RewardTablesTest, SlotWinTypeNames) {
  EXPECT_STREQ(SlotWinTypeName(0), "None");
  EXPECT_STREQ(SlotWinTypeName(6), "GoldX10");
  EXPECT_STREQ(SlotWinTypeName(10), "SkinChip");
  EXPECT_STREQ(SlotWinTypeName(11), "Unknown");
  EXPECT_STREQ(SlotWinTypeName(-1), "Unknown");
}

}  // namespace
}  // namespace hd
