// SPDX-License-Identifier: MIT
#include "framework/util.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "platform/device_clock.h"
#include "platform/engine_random.h"

namespace hd {
namespace {

// Checks the text, date and argument helpers of Util and the random helpers of RandomUtil, largely
// through tables of inputs and expected results. Dates depend on the global UTC offset and random
// results on the global generator, so those tests set the offset or the seed before they call.
// Random results are checked by replaying a seed, by strict bounds, or by counts with a margin.
TEST(UtilLogMessage, JoinsTagAndValues) {
  EXPECT_EQ(Util::ToLogMessage("GamePresenter", "OnInit", 3), "GamePresenter->OnInit, 3");
  EXPECT_EQ(Util::ToLogMessage("Tag"), "Tag->");
  const char* missing = nullptr;
  std::optional<int> none;
  EXPECT_EQ(Util::ToLogMessage("T", missing, none, true, 2.5), "T->null, null, True, 2.5");
}

struct NumberCase {
  double value;
  int keep;
  bool trim;
  const char* text;
};

// Extra digits are cut toward zero, not rounded: 1.999 with 2 decimals gives 1.99, and -2.5 with
// none gives -2. Trimming then drops trailing zeros and a bare point, so 5.000 becomes 5.
TEST(UtilNumberToString, CutsToDecimalsAndTrims) {
  const NumberCase cases[] = {
      {0.29, 2, false, "0.28"},  // 0.29 * 100 is just below 29 in double precision
      {1.15, 2, false, "1.14"}, {1.999, 2, false, "1.99"},     {2.5, 0, false, "2"},
      {-2.5, 0, false, "-2"},   {0.123456, 3, false, "0.123"}, {5, 3, true, "5"},
      {5, 3, false, "5.000"},   {10.5, 3, true, "10.5"},       {7, 3, true, "7"},
      {1.25, 1, false, "1.2"},  {3.14159, 4, false, "3.1415"}, {2.345, 5, false, "2.34500"},
      {100, 0, true, "100"},  // no '.' in the text: zeros of the integer stay
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Util::NumberToString(c.value, c.keep, c.trim), c.text)
        << c.value << " keep " << c.keep << " trim " << c.trim;
  }
  EXPECT_EQ(Util::GetDotChar(), '.');
}

TEST(UtilUnitTexts, ThousandsAndKmbt) {
  const std::pair<int64_t, const char*> thousands[] = {
      {0, "0"},          {-5, "0"},  {999, "999"},       {1000, "1,000"}, {1234567, "1,234,567"},
      {48250, "48,250"}, {12, "12"}, {123456, "123,456"}};
  for (auto [v, text] : thousands)
    EXPECT_EQ(Util::ToThousandsString(v), text) << v;

  // Numbers below 10000 stay plain. From there three digits are kept and the rest is cut, so
  // 999999999 gives 999m and does not round up to 1.00b.
  const std::pair<int64_t, const char*> kmbt[] = {
      {1000, "1000"},           {9999, "9999"},
      {10000, "10.0k"},         {12345, "12.3k"},
      {123456, "123k"},         {1000000, "1.00m"},
      {1234567, "1.23m"},       {999999999, "999m"},
      {1234567890, "1.23b"},    {123456789012345, "123t"},
      {1234567890123, "1.23t"},
  };
  for (auto [v, text] : kmbt)
    EXPECT_EQ(Util::ToKMBTUnitString(v), text) << v;
}

TEST(UtilFormatSeconds, PartsAndTrailingBlanks) {
  // The second value limits the parts, counted from the largest unit: 90061 loses its seconds at 3
  // and keeps them at 4. Each part but the seconds brings a blank after it, which stays when the
  // text ends there.
  const std::tuple<int64_t, int, const char*> cases[] = {
      {0, 3, "0s"},
      {59, 3, "59s"},
      {60, 3, "1m 0s"},
      {3661, 3, "1h 1m 1s"},
      {3600, 3, "1h 0m "},
      {90061, 3, "1d 1h 1m "},
      {90061, 4, "1d 1h 1m 1s"},
      {86400, 3, "1d 0h "},
      {3661, 1, "1h "},
      {125, 2, "2m 5s"},
  };
  for (auto [seconds, max, text] : cases) {
    EXPECT_EQ(Util::FormatSeconds(seconds, max), text) << seconds << " max " << max;
  }
}

TEST(UtilDates, LocalDateRoundTripsWithOffset) {
  DeviceClock::SetUtcOffsetSeconds(8 * 3600);
  LocalDateTime d = Util::TimeStampToDate(1555100000);  // 2019-04-12 20:13:20 UTC
  EXPECT_EQ(d.Format(), "2019/04/13/04:13:20");
  EXPECT_EQ(Util::DateToTimeStamp(d), 1555100000);
  // Five hours before midnight on 1 January 1970 falls on the last day of 1969, so the date must
  // borrow across day, month and year.
  DeviceClock::SetUtcOffsetSeconds(-5 * 3600);
  EXPECT_EQ(Util::TimeStampToDate(0).Format(), "1969/12/31/19:00:00");
}

TEST(RandomUtilChance, EdgesNeedNoDraw) {
  EngineRandom::Seed(1);
  EXPECT_FALSE(RandomUtil::IsInChance(0));
  EXPECT_FALSE(RandomUtil::IsInChance(-1));
  EXPECT_TRUE(RandomUtil::IsInChance(1));
  // 0.0000009 truncates to 0 millionths: never true.
  for (int i = 0; i < 20000; ++i)
    ASSERT_FALSE(RandomUtil::IsInChance(0.0000009));
}

TEST(RandomUtilChance, OneMillionthIsTrueOnlyForDrawZero) {
  // Replay the generator to know each draw: true exactly when Range(0, 1000000) gave 0.
  for (uint64_t seed = 0; seed < 200; ++seed) {
    EngineRandom::Seed(seed);
    const int32_t draw = RandomUtil::Range(0, 1000000);
    // Seeding again rewinds the generator, so IsInChance gets the same draw that was just read.
    EngineRandom::Seed(seed);
    EXPECT_EQ(RandomUtil::IsInChance(0.000001), draw == 0);
  }
}

TEST(RandomUtilWeights, ZeroWeightsNeverChosenAndEmptyTotalsRefused) {
  EngineRandom::Seed(7);
  std::map<int, int> seen;
  // Indices 1 and 3 have equal weight, so each expects half of the 20000 draws. The standard
  // deviation is about 71, which leaves the margin of 400 more than five deviations wide.
  const std::array<int32_t, 4> weights{0, 5, 0, 5};
  for (int i = 0; i < 20000; ++i)
    ++seen[RandomUtil::RandomWeightIndex(weights)];
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[1], 10000, 400);
  EXPECT_NEAR(seen[3], 10000, 400);
  // -1 means that nothing can be chosen, so callers must check it before using it as an index.
  EXPECT_EQ(RandomUtil::RandomWeightIndex(std::array<int32_t, 2>{0, 0}), -1);
  EXPECT_EQ(RandomUtil::RandomWeightIndex(nullptr, 0), -1);
}

TEST(RandomUtilRanges, BoundsHold) {
  EngineRandom::Seed(3);
  int lowSeen = 0, highSeen = 0, minus = 0;
  for (int i = 0; i < 5000; ++i) {
    // Range leaves out its upper bound while FromTo includes it, so only FromTo can give 5.
    int32_t r = RandomUtil::Range(2, 5);
    ASSERT_GE(r, 2);
    ASSERT_LT(r, 5);
    int32_t f = RandomUtil::FromTo(2, 5);
    ASSERT_GE(f, 2);
    ASSERT_LE(f, 5);
    lowSeen += f == 2;
    highSeen += f == 5;
    float v = RandomUtil::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    int32_t s = RandomUtil::sign();
    ASSERT_TRUE(s == -1 || s == 1);
    minus += s == -1;
  }
  // Both ends must turn up, or the bounds above would also hold for a FromTo that never reached
  // them.
  EXPECT_GT(lowSeen, 0);
  EXPECT_GT(highSeen, 0);
  EXPECT_NEAR(minus, 2500, 200);
}

// An index outside the list on either side, a null list and a value of another type all give the
// default and do not throw.
TEST(UtilTryGetArgs, DefaultsForMissingOrMistypedArguments) {
  EventArgs args{std::any(true), std::any(42)};
  EXPECT_TRUE(Util::TryGetArgs<bool>(args, 0, false));
  EXPECT_EQ(Util::TryGetArgs<int>(args, 1, 0), 42);
  EXPECT_EQ(Util::TryGetArgs<int>(args, 2, -1), -1);  // index equal to the count
  EXPECT_EQ(Util::TryGetArgs<int>(args, -1, -1), -1);
  EXPECT_EQ(Util::TryGetArgs<int>(nullptr, 0, 9), 9);
  EXPECT_EQ(Util::TryGetArgs<int>(args, 0, 5), 5);  // a bool is not an int
}

}  // namespace
}  // namespace hd
