// SPDX-License-Identifier: MIT
#include "game/config/threshold_lookup.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace hd {
namespace {

const std::vector<double> kGold = {0, 6000, 7000, 8000, 8500, 9000, 9500, 9900, 9999};
const std::vector<double> kFromFive = {5000, 9000};

struct LookupCase {
  const std::vector<double>* thresholds;
  double ratio;
  int32_t index;  // DownwardThresholdIndex
  int32_t found;  // FindThresholdDownward
};

TEST(ThresholdLookupTest, DownwardScanAtAndAroundThresholds) {
  const LookupCase cases[] = {
      {&kGold, 0, 0, 0},         {&kGold, 5999.999, 0, 0}, {&kGold, 6000, 1, 1},
      {&kGold, 6000.001, 1, 1},  {&kGold, 8499, 3, 3},     {&kGold, 8500, 4, 4},
      {&kGold, 9998.99, 7, 7},   {&kGold, 9999, 8, 8},     {&kGold, 10000, 8, 8},
      {&kGold, 1e9, 8, 8},       {&kGold, -1, 8, -1},  // below every threshold: last row
      {&kFromFive, 4999, 1, -1}, {&kFromFive, 5000, 0, 0}, {&kFromFive, 8999, 0, 0},
      {&kFromFive, 9000, 1, 1},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ratio " << c.ratio);
    EXPECT_EQ(DownwardThresholdIndex(*c.thresholds, c.ratio), c.index);
    EXPECT_EQ(FindThresholdDownward(*c.thresholds, c.ratio), c.found);
  }
}

TEST(ThresholdLookupTest, EmptyTableHasNoRow) {
  const std::vector<double> none;
  EXPECT_EQ(DownwardThresholdIndex(none, 5000), -1);
  EXPECT_EQ(FindThresholdDownward(none, 5000), -1);
  EXPECT_TRUE(ReachableThresholdRows(none).empty());
}

TEST(ThresholdLookupTest, RowsWithProjectedThresholds) {
  // [threshold, value] rows as the perfect-chance and ball-value tables hold them.
  const std::vector<std::array<double, 2>> perfect = {
      {0, 8000}, {6000, 6000}, {8000, 4000}, {9000, 2000}};
  auto first = [](const std::array<double, 2>& row) { return row[0]; };
  EXPECT_EQ(perfect[DownwardThresholdIndex(perfect, 5999, first)][1], 8000);
  EXPECT_EQ(perfect[DownwardThresholdIndex(perfect, 6000, first)][1], 6000);
  EXPECT_EQ(perfect[DownwardThresholdIndex(perfect, 10000, first)][1], 2000);
}

TEST(ThresholdLookupTest, OutOfOrderThresholdsTakeHighestQualifyingRow) {
  const std::vector<double> shuffled = {0, 8000, 5000};
  EXPECT_EQ(DownwardThresholdIndex(shuffled, 9000), 2);  // 5000 is checked first from the top
  EXPECT_EQ(DownwardThresholdIndex(shuffled, 4000), 0);
}

struct ReachCase {
  std::vector<double> thresholds;
  std::vector<bool> reachable;
};

TEST(ThresholdLookupTest, ReachableRows) {
  const ReachCase cases[] = {
      {{0, 6000, 9999}, {true, true, true}},
      {{0, 6000, 10001}, {true, true, false}},    // above the capped ratio
      {{0, 10000}, {true, true}},                 // exactly the cap
      {{5000, 9000}, {true, true}},               // ratios below 5000 fall back to the last row
      {{5000, 9000, 20000}, {true, true, true}},  // the fallback makes the last row reachable
      {{0, 8000, 5000}, {true, false, true}},     // 8000 is hidden behind the later 5000
      {{0, 0, 7000}, {false, true, true}},        // the later duplicate wins
      {{-500, 3000}, {true, true}},
  };
  for (const ReachCase& c : cases) {
    EXPECT_EQ(ReachableThresholdRows(c.thresholds), c.reachable);
  }
}

TEST(ThresholdLookupTest, ReachabilityAgreesWithTheLookupOnRandomTables) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> count(1, 6);
  std::uniform_int_distribution<int> value(-2, 12);  // x 1000: some below 0, some above 10000
  for (int round = 0; round < 300; ++round) {
    std::vector<double> t(count(rng));
    for (double& x : t)
      x = value(rng) * 1000.0;
    std::vector<bool> seen(t.size(), false);
    for (int r = 0; r <= 10000; r += 250) {
      seen[static_cast<size_t>(DownwardThresholdIndex(t, r))] = true;
    }
    // Every boundary is a multiple of 1000 and every interval is at least 1000 wide, so a
    // 250-step grid over [0, 10000] visits every reachable row.
    EXPECT_EQ(ReachableThresholdRows(t), seen);
  }
}

}  // namespace
}  // namespace hd
