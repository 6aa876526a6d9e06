// SPDX-License-Identifier: MIT
#include "skinchip/skin_util.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/util.h"
#include "platform/engine_random.h"
#include "support/log_capture.h"

namespace hd {
namespace {

TEST(SkinUtilTest, DrawPicksTheFirstIndexWhoseRunningSumReachesIt) {
  const std::vector<int32_t> weights = {10, 5, 2, 0};
  // Draws start at 1, not 0. The running sums are 10, 15 and 17, so 1 to 10 give index 0, 11 to 15
  // index 1, and 16 and 17 index 2; 18 is past the total and gives -1.
  for (int64_t r = 1; r <= 17; ++r) {
    const int32_t expected = r <= 10 ? 0 : r <= 15 ? 1 : 2;
    EXPECT_EQ(SkinUtil::WeightIndexForDraw(weights, r), expected) << "r " << r;
  }
  EXPECT_EQ(SkinUtil::WeightIndexForDraw(weights, 18), -1);
  // Zero weights never win, even at their running sum.
  const std::vector<int32_t> gaps = {0, 3, 0, 0, 2};
  // The running sums are 0, 3, 3, 3, 5. A draw of 3 stops at index 1, the first to reach it, and 4
  // passes over the two zeros to index 4.
  EXPECT_EQ(SkinUtil::WeightIndexForDraw(gaps, 1), 1);
  EXPECT_EQ(SkinUtil::WeightIndexForDraw(gaps, 3), 1);
  EXPECT_EQ(SkinUtil::WeightIndexForDraw(gaps, 4), 4);
}

TEST(SkinUtilTest, RandomDrawFollowsTheWeights) {
  // A fixed seed makes the sequence repeatable, so the tolerances below cannot fail by chance from
  // one run to the next.
  EngineRandom::Seed(7);
  const std::vector<int32_t> weights = {10, 5, 2, 0};
  std::array<int, 4> seen{};
  constexpr int kDraws = 17000;
  for (int i = 0; i < kDraws; ++i) {
    const int32_t index = SkinUtil::GetRandomWeightIndex(weights, "test");
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 4);
    ++seen[static_cast<size_t>(index)];
  }
  EXPECT_EQ(seen[3], 0);
  // Expected 10000, 5000, 2000; a few standard deviations of slack.
  EXPECT_NEAR(seen[0], 10000, 300);
  // The standard deviations are about 64, 59 and 42 for the three counts.
  EXPECT_NEAR(seen[1], 5000, 250);
  EXPECT_NEAR(seen[2], 2000, 150);

  const std::vector<int32_t> onlyLast = {0, 0, 5};
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(SkinUtil::GetRandomWeightIndex(onlyLast, "test"), 2);
}

TEST(SkinUtilTest, NoWeightGivesMinusOneAndTheErrorLine) {
  Util::IsLog = true;
  testing::LogCapture logs;
  EXPECT_EQ(SkinUtil::GetRandomWeightIndex(std::vector<int32_t>{0, 0, 0}, "test"), -1);
  EXPECT_EQ(SkinUtil::GetRandomWeightIndex(std::vector<int32_t>{}, "test"), -1);
  // The flag is global and would otherwise stay on for later tests.
  Util::IsLog = false;
  ASSERT_FALSE(logs.lines.empty());
  EXPECT_EQ(logs.lines[0].text, "GetRandomWeightIndex: Error totalKey = 0");
}

TEST(SkinUtilTest, NegativeWeightsCountAsZero) {
  testing::LogCapture logs;
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(SkinUtil::GetRandomWeightIndex(std::vector<int32_t>{-5, 3}, "test"), 1);
  EXPECT_FALSE(logs.Errors().empty());
  EXPECT_EQ(SkinUtil::GetRandomWeightIndex(std::vector<int32_t>{-5, 4}, "test"), 1);
  EXPECT_EQ(SkinUtil::GetRandomWeightIndex(std::vector<int32_t>{-5}, "test"), -1);
}

TEST(SkinUtilTest, ChipAmountTexts) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {30000, "3"},        {5000, "0.5"},    {1000000, "100"},
      {12345, "1.2"},      {0, "0"},         {999, "0.1"},
      {10000000, "1,000"}, {125000, "12.5"}, {124999, "12.5"},
      {499, "0"},          {9, "0"},         {1234567890, "123,456.8"},
      {-5000, "-0.5"},
  };
  // Amounts are in 1/10000 chip and shown rounded to one decimal, without a trailing ".0" and with
  // commas between thousands: 124999 is 12.4999 and shows as 12.5, while 499 is 0.0499 and shows
  // as 0.
  for (const auto& c : cases) {
    EXPECT_EQ(SkinUtil::ToValueString(c.value), c.text) << c.value;
  }
}

TEST(SkinUtilTest, LogJoinsValuesOnlyWhileLoggingIsOn) {
  testing::LogCapture logs;
  SkinUtil::LogTag("quiet");
  EXPECT_TRUE(logs.lines.empty());
  Util::IsLog = true;
  // A null C string must be printed as the word null, not read.
  const char* missing = nullptr;
  SkinUtil::LogTag("a", 3, missing, true);
  Util::IsLog = false;
  ASSERT_EQ(logs.lines.size(), 1u);
  EXPECT_EQ(logs.lines[0].text, "SkinChip: a, 3, null, True");
}

}  // namespace
}  // namespace hd
