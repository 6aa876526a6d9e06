/*
 * Checks that per-player simulation rows survive being written as CSV text and read back, and that
 * their summary is stable. Row builds the sample data, which the CSV tests write with
 * PlayersCsvHeader and PlayersCsvLine and hand to ParsePlayersCsv, whose error text stays empty on
 * success. The summary test compares and inspects the JSON from Summarize, and NearestRank is
 * checked directly on small samples.
 */
#include "sim/sim_rows.h"

#include <gtest/gtest.h>

namespace hd::sim {
namespace {

// Only the first of the two targets can be reached, and redeems follows it as 1 or 0. Dividing by
// 3 gives most players a play time with no short decimal form, such as 1440.8333... for player 1.
PlayerRow Row(int64_t player, std::optional<TargetReach> first, int64_t adverts) {
  PlayerRow row;
  row.player = player;
  row.seed = 100 + static_cast<uint64_t>(player);
  row.reached = {first, std::nullopt};
  row.playSeconds = 1440.5 + static_cast<double>(player) / 3.0;
  row.feverSeconds = 360.25;
  row.adverts = adverts;
  row.throws = 700 + player;
  row.spins = 2;
  row.redeems = first ? 1 : 0;
  row.diamond = 65000;
  return row;
}

TEST(SimRowsTest, PlayersCsvReadsBackExactly) {
  const std::vector<std::string> targets = {"diamond100000", "gold500"};
  const std::vector<PlayerRow> rows = {Row(0, TargetReach{12.345678901, 1.0 / 3.0}, 4),
                                       Row(1, std::nullopt, 0)};
  std::string text = PlayersCsvHeader(targets) + "\n";
  for (const PlayerRow& row : rows)
    text += PlayersCsvLine(row) + "\n";
  const PlayersCsv back = ParsePlayersCsv(text);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.targets, targets);
  ASSERT_EQ(back.rows.size(), 2u);
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(PlayersCsvLine(back.rows[i]), PlayersCsvLine(rows[i]));
  ASSERT_TRUE(back.rows[0].reached[0]);
  EXPECT_EQ(back.rows[0].reached[0]->calendarDays, 1.0 / 3.0) << "doubles round-trip exactly";
  EXPECT_FALSE(back.rows[1].reached[0]);
}

TEST(SimRowsTest, BrokenCsvNamesTheLine) {
  const std::string header = PlayersCsvHeader({"diamond100000"});
  const struct {
    std::string text;
    const char* mentions;
  } cases[] = {
      {"", "empty"},
      {"player,seed\n", "line 1"},
      {header + "\n1,2,3\n", "line 2"},
      {header + "\n" + PlayersCsvLine(Row(0, std::nullopt, 0)).substr(0, 40) + "\n", "line 2"},
  };
  for (const auto& c : cases) {
    const PlayersCsv csv = ParsePlayersCsv(c.text);
    EXPECT_NE(csv.error.find(c.mentions), std::string::npos) << c.text << " gave " << csv.error;
  }
}

TEST(SimRowsTest, NearestRankTakesAValueOfTheSample) {
  const std::vector<double> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The result is an element of the sample, not an interpolation: 0.5 of 10 values is rank 5,
  // hence 5 and not 5.5. An empty sample gives 0.
  EXPECT_EQ(NearestRank(values, 0.1), 1);
  EXPECT_EQ(NearestRank(values, 0.5), 5);
  EXPECT_EQ(NearestRank(values, 0.9), 9);
  EXPECT_EQ(NearestRank({7}, 0.9), 7);
  EXPECT_EQ(NearestRank({}, 0.5), 0);
}

TEST(SimRowsTest, TheSummaryDoesNotDependOnRowOrder) {
  const std::vector<std::string> targets = {"diamond100000", "gold500"};
  std::vector<PlayerRow> rows;
  for (int64_t i = 0; i < 10; ++i)
    rows.push_back(
        Row(i, i % 2 == 0 ? std::optional(TargetReach{double(i), 0.5}) : std::nullopt, i));
  std::vector<PlayerRow> reversed(rows.rbegin(), rows.rend());
  const nlohmann::json a = Summarize(targets, rows, 3, "casual");
  const nlohmann::json b = Summarize(targets, reversed, 3, "casual");
  // Comparing the dumps also catches a last-digit difference, which adding doubles in another
  // order could cause.
  EXPECT_EQ(a.dump(), b.dump());
  const nlohmann::json& first = a["targets"]["diamond100000"];
  // Players 0, 2, 4, 6 and 8 reach the target. Of these five, p50 is the third (rank 2.5 rounded
  // up), 4, and p90 the fifth, 8.
  EXPECT_EQ(first["reached"], 5);
  EXPECT_DOUBLE_EQ(first["share"].get<double>(), 0.5);
  EXPECT_EQ(first["playMinutes"]["p50"], 4);
  EXPECT_EQ(first["playMinutes"]["p90"], 8);
  EXPECT_TRUE(a["targets"]["gold500"]["playMinutes"].is_null()) << "nobody reached it";
  // Adverts 0 to 9 add up to 45, and the five players who reached the target redeemed once each.
  EXPECT_DOUBLE_EQ(a["advertsPerRedeem"].get<double>(), 45.0 / 5.0);
  EXPECT_GT(a["feverShareOfPlay"].get<double>(), 0.2);
  EXPECT_LT(a["feverShareOfPlay"].get<double>(), 0.3);
}

}  // namespace
}  // namespace hd::sim
