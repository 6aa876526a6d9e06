// SPDX-License-Identifier: MIT
#include "economy/calculate_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/chi_square.h"
#include "economy/economy_fixture.h"
#include "platform/log.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

using testing::EconomyFixture;

// Adds log capture to the economy fixture. The sink is set globally but writes into this object,
// so its lifetime is tied to the test.
class CalculatePresenterTest : public EconomyFixture {
 protected:
  void TearDown() override {
    // The sink holds a pointer to this fixture; left in place, a later log line would write into a
    // destroyed vector.
    log::SetSink(nullptr);
    EconomyFixture::TearDown();
  }

  /// Captures every log line from now on.
  std::vector<std::string>& CaptureLog() {
    // Copies each line into an owned string, since the view need not stay valid after the call.
    log::SetSink([this](log::Level, std::string_view line) { logLines.emplace_back(line); });
    return logLines;
  }
  // Matches a substring of any captured line, so tests can leave out prefixes and changing values.
  bool Logged(std::string_view part) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::vector<std::string> logLines;
};

// --- lookups through the balances ---

TEST_F(CalculatePresenterTest, AcceptanceLookupsThroughTheBalances) {
  // Balances are in stored units. The ratio that drives the lookups is diamonds / 10 or gold /
  // 200: 59999 diamonds give 5999.9 and 999800 gold gives 4999.
  struct Case {
    int64_t diamonds;
    int64_t gold;
    double perfect;
    RewardTables::ShotWeights shot;
    int32_t goldValue;
    int32_t blueValue;
  };
  // Rows sit just below and exactly on a threshold to show that a threshold belongs to the upper
  // band. The shot weights sum to 10000 with the perfect chance in the middle; the rest is split
  // 35 to 65, so 6000 leaves 4000 as 1400 and 2600.
  const Case cases[] = {
      {59999, 999800, 8000, {700, 8000, 1300}, 10, 10000},   // 5999.9, 4999
      {60000, 1000000, 6000, {1400, 6000, 2600}, 1, 10000},  // 6000, 5000
      {89999, 0, 4000, {2100, 4000, 3900}, 10, 10000},
      {90000, 0, 2000, {2800, 2000, 5200}, 10, 10000},
      {94999, 0, 2000, {2800, 2000, 5200}, 10, 10000},
      {95000, 0, 2000, {2800, 2000, 5200}, 10, 1000},
      {99000, 0, 2000, {2800, 2000, 5200}, 10, 100},
      {99900, 0, 2000, {2800, 2000, 5200}, 10, 10},
      {200000, 5000000, 2000, {2800, 2000, 5200}, 1, 10},  // capped at 10000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.diamonds) + " diamonds, " + std::to_string(c.gold) + " gold");
    reward->SetDiamond(c.diamonds);
    reward->SetGold(c.gold);
    EXPECT_EQ(calc->perfectRatio(), c.perfect);
    EXPECT_EQ(calc->perfectRatioOld(), c.perfect);
    EXPECT_EQ(calc->shotWeights(), c.shot);
    EXPECT_EQ(calc->CalcGoldBallValue(), c.goldValue);
    EXPECT_EQ(calc->CalcBlueBallValue(), c.blueValue);
  }
}

TEST_F(CalculatePresenterTest, AmountsInFlightSteerTheLookups) {
  reward->SetGold(999800);  // 4999
  ASSERT_EQ(calc->CalcGoldBallValue(), 10);
  // Gold in flight counts at once: 999800 + 200 = 1000000, which is ratio 5000, where a gold ball
  // drops from 10 to 1.
  reward->SetDelayAddGold(200);  // 5000 with the gold still flying
  EXPECT_EQ(calc->CalcGoldBallValue(), 1);

  reward->SetDiamond(59999);
  ASSERT_EQ(calc->perfectRatio(), 8000);
  // 10000 atoms make up one diamond. 9999 still fall short of it, while 10000 lift 59999 to 60000
  // and so the ratio to 6000.
  reward->SetDelayAddAtomDiamond(9999);
  EXPECT_EQ(calc->perfectRatio(), 8000);
  reward->SetDelayAddAtomDiamond(10000);
  EXPECT_EQ(calc->perfectRatio(), 6000);
}

TEST_F(CalculatePresenterTest, CutOffsNearTheTarget) {
  // Gold: fever and every gold multiplier stop paying more from 9999.
  SetGoldRatio(9998.995);
  // One gold moves the ratio by 0.005, so 9998.995 is the last balance before the cut-off.
  EXPECT_FALSE(calc->isCrazyOff());
  SetGoldRatio(9999);
  EXPECT_TRUE(calc->isCrazyOff());
  // A single draw could give 1 by luck, so the draw is repeated.
  for (int i = 0; i < 500; ++i)
    ASSERT_EQ(calc->CalcGoldBallMultiple(), 1);

  // Blue multipliers: some 2s just below 9950, only 1s from it.
  SetDiamondRatio(9949.9);
  // Collects the distinct multipliers: both 1 and 2 must turn up, and nothing higher.
  std::set<int32_t> seen;
  for (int i = 0; i < 500; ++i)
    seen.insert(calc->CalcBlueBallMultiple());
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2}));
  SetDiamondRatio(9950);
  for (int i = 0; i < 500; ++i)
    ASSERT_EQ(calc->CalcBlueBallMultiple(), 1);

  // 9990: a dollar ball is worth 10 atoms; the slot pays GoldX10 or SkinChip only.
  SetDiamondRatio(9990);
  EXPECT_EQ(calc->CalcBlueBallValue(), 10);
  // The source is asked whether skin chips are off. Here they are on, so both GoldX10 (6) and
  // SkinChip (10) must appear.
  CalculatePresenter::SetSkinChipOffSource([] { return false; });
  std::set<int32_t> wins;
  for (int i = 0; i < 400; ++i)
    wins.insert(calc->CalcWinResult(0).winId);
  EXPECT_EQ(wins, (std::set<int32_t>{6, 10}));
  // With chips off the SkinChip row can no longer be drawn, which leaves 6 as the one prize.
  CalculatePresenter::SetSkinChipOffSource([] { return true; });
  wins.clear();
  for (int i = 0; i < 400; ++i)
    wins.insert(calc->CalcWinResult(0).winId);
  EXPECT_EQ(wins, (std::set<int32_t>{6}));

  // Dollar balls from perfect runs stop at 9999.
  SetDiamondRatio(9998.9);
  // One diamond moves the ratio by 0.1, so 9998.9 is the last step before the stop.
  EXPECT_FALSE(calc->StopPerfectToBlueBall());
  SetDiamondRatio(9999);
  EXPECT_TRUE(calc->StopPerfectToBlueBall());
}

TEST_F(CalculatePresenterTest, FeverBallsWinChanceAndPropPrice) {
  SetDiamondRatio(4000);
  EXPECT_EQ(calc->CalcCrazyBall(), (std::array<int32_t, 3>{55, 40, 55}));
  EXPECT_EQ(calc->crazyBallIndex(), 1);
  EXPECT_DOUBLE_EQ(CalculatePresenter::coreConfig().slotFactorA, 10000);
  SetDiamondRatio(0);
  // The chance falls as the ratio rises, but even 4000 at the full target is far above 1, so with
  // the built-in factors a spin still wins.
  EXPECT_DOUBLE_EQ(calc->CalcWinChance(), 10000);
  SetDiamondRatio(10000);
  EXPECT_DOUBLE_EQ(calc->CalcWinChance(), 4000);

  EXPECT_EQ(calc->buyToolDiamondPrice(), 2000);
  GameCoreConfig config = GameCoreConfig::BuiltIn();
  // Only the redeem list changes here, so the move from 2000 to 3000 shows that the price is
  // worked out from that list.
  config.redeemConfig->redeemList = {{1, 2, 150, 150000, 0}, {2, 1, 200, 2000000, 0}};
  UseConfig(config);
  EXPECT_EQ(calc->buyToolDiamondPrice(), 3000);
}

TEST_F(CalculatePresenterTest, PerfectChanceFollowsTheSwitchAndTheLifetimeCount) {
  SetDiamondRatio(6500);
  gameData().historyPerfectCount = 250;
  Player::gameSdkData().showAddRedeem = true;
  // The built-in tuning has no lifetime table: the switch alone changes nothing.
  EXPECT_EQ(calc->perfectRatio(), 6000);
  EXPECT_EQ(calc->shotWeights(), (RewardTables::ShotWeights{1400, 6000, 2600}));
  // 0 stands for "no lifetime table"; perfectRatio then falls back to the value looked up by
  // diamond ratio, even with the switch on.
  EXPECT_EQ(calc->perfectRatioNew(), 0);

  GameCoreConfig config = GameCoreConfig::BuiltIn();
  // Pairs of lifetime count and chance. A count of 250 has passed 200 but not 1000, so it gives
  // 7000; exactly 1000 already gives 3000.
  config.perfectChance2 = std::vector<ThresholdPair>{{0, 9000}, {200, 7000}, {1000, 3000}};
  UseConfig(config);
  EXPECT_EQ(calc->perfectRatio(), 7000);
  EXPECT_EQ(calc->perfectRatioNew(), 7000);
  EXPECT_EQ(calc->perfectRatioOld(), 6000);
  gameData().historyPerfectCount = 1000;
  EXPECT_EQ(calc->perfectRatio(), 3000);
  // With the switch off the lifetime count no longer matters, and ratio 6500 gives 6000 again.
  Player::gameSdkData().showAddRedeem = false;
  EXPECT_EQ(calc->perfectRatio(), 6000);
}

// --- draw frequencies ---

// 100,000 draws per case with the fixture's fixed seed; Pearson's statistic must stay below
// the p = 0.001 critical value for its degrees of freedom, and no weight-0 outcome may occur.
constexpr int kDraws = 100000;

// Draws kDraws times and compares the counts with `weights`. `drawIndex` must return a position in
// `weights`, or -1 for a result that matches no row, which fails the range check. An ASSERT here
// leaves only this helper, so the calling loop still goes on to its next ratio.
template <typename Draw>
void ExpectDrawsFollow(const std::vector<int32_t>& weights, Draw drawIndex) {
  std::vector<int64_t> observed(weights.size(), 0);
  for (int i = 0; i < kDraws; ++i) {
    const int32_t index = drawIndex();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int32_t>(weights.size()));
    ++observed[static_cast<size_t>(index)];
  }
  // Outcomes of weight 0 are counted apart and add no degree of freedom, so they need their own
  // check.
  const testing::ChiSquareResult chi = testing::PearsonChiSquare(observed, weights);
  EXPECT_EQ(chi.impossibleDraws, 0);
  // With fewer than two outcomes of non-zero weight there is nothing to compare, so such a case
  // fails rather than passing unnoticed.
  ASSERT_GE(chi.degreesOfFreedom, 1);
  // A correct draw would still exceed this value for about one seed in a thousand. The fixed seed
  // makes the result repeatable, but changing how many random numbers are used, or in what order,
  // gives a new sample.
  EXPECT_LT(chi.statistic, testing::ChiSquareCritical001(chi.degreesOfFreedom))
      << "dof " << chi.degreesOfFreedom;
}

// Turns a drawn multiplier back into its row, which is what the weights are indexed by. The first
// match wins, so the multiples in a table must be distinct for the counts to be right.
int32_t RowOfMultiple(const std::vector<BallMultiple>& rows, int32_t multiple) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].multiple == multiple) return static_cast<int32_t>(i);
  }
  return -1;
}

TEST_F(CalculatePresenterTest, ShotOutcomesFollowTheirWeights) {
  for (double ratio : {0.0, 7000.0, 9500.0}) {
    SCOPED_TRACE(ratio);
    SetDiamondRatio(ratio);
    const RewardTables::ShotWeights w = calc->shotWeights();
    // The shot type is itself the index into the weights, so it needs no mapping.
    ExpectDrawsFollow({w.begin(), w.end()}, [&] { return calc->CalcBasketBallShootType(); });
  }
}

TEST_F(CalculatePresenterTest, GoldMultipliersFollowTheirWeights) {
  const auto& rows = CalculatePresenter::coreConfig().goldBallMultiples;
  for (double ratio : {0.0, 7500.0, 8700.0}) {
    SCOPED_TRACE(ratio);
    SetGoldRatio(ratio);
    // Weights and rows share one order, so the row index found for a multiplier also points to its
    // weight.
    ExpectDrawsFollow(calc->goldBallMultipleWeights(),
                      [&] { return RowOfMultiple(rows, calc->CalcGoldBallMultiple()); });
  }
}

TEST_F(CalculatePresenterTest, BlueMultipliersFollowTheirWeights) {
  const auto& rows = CalculatePresenter::coreConfig().blueBallMultiples;
  for (double ratio : {0.0, 6500.0, 9200.0}) {
    SCOPED_TRACE(ratio);
    SetDiamondRatio(ratio);
    ExpectDrawsFollow(calc->blueBallMultipleWeights(),
                      [&] { return RowOfMultiple(rows, calc->CalcBlueBallMultiple()); });
  }
}

TEST_F(CalculatePresenterTest, SlotPrizesFollowTheirWeights) {
  // Turns skin chips on, so their row keeps its weight and takes part in the comparison.
  CalculatePresenter::SetSkinChipOffSource([] { return false; });
  const auto& rows = CalculatePresenter::coreConfig().slotWeights;
  for (double ratio : {0.0, 7500.0, 9600.0}) {
    SCOPED_TRACE(ratio);
    SetDiamondRatio(ratio);
    ExpectDrawsFollow(calc->slotWeights(), [&] {
      const CalculatePresenter::WinResult result = calc->CalcWinResult(0);
      // winId is a prize type, not a row number, so the row has to be searched. A losing spin has
      // winId 0, finds no row and fails the range check.
      for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].type == result.winId) return static_cast<int32_t>(i);
      }
      return -1;
    });
  }
}

TEST(ChiSquareTest, StatisticAndCriticalValues) {
  // Equal weights expect 50 each, so the statistic is 10 * 10 / 50 twice, which is 4.
  const testing::ChiSquareResult even = testing::PearsonChiSquare({60, 40}, {1, 1});
  EXPECT_DOUBLE_EQ(even.statistic, 4.0);
  EXPECT_EQ(even.degreesOfFreedom, 1);
  // The middle outcome has weight 0: its 3 draws are reported as impossible, and the two remaining
  // outcomes leave one degree of freedom.
  const testing::ChiSquareResult withZero = testing::PearsonChiSquare({30, 3, 70}, {3, 0, 7});
  EXPECT_EQ(withZero.impossibleDraws, 3);
  EXPECT_EQ(withZero.degreesOfFreedom, 1);
  EXPECT_DOUBLE_EQ(testing::ChiSquareCritical001(1), 10.828);
  EXPECT_DOUBLE_EQ(testing::ChiSquareCritical001(8), 26.124);
  // A draw that ignores its weights is caught: uniform draws against [700, 8000, 1300].
  const testing::ChiSquareResult skewed =
      testing::PearsonChiSquare({33333, 33333, 33334}, {700, 8000, 1300});
  // The expected counts are 7000, 80000 and 13000, which puts the statistic near 158,000 against a
  // limit of about 13.8.
  EXPECT_GT(skewed.statistic, testing::ChiSquareCritical001(2));
}

// --- slot results ---

TEST_F(CalculatePresenterTest, NewPlayerGiftsOnTheFirstThreeSpins) {
  struct Case {
    int32_t spin;
    bool realMoney;
    bool gift;
    int32_t winId;  // -1: whatever the weights give
  };
  // The lifetime spin count picks the gift, with the first spin being 1; 0 and 4 lie outside the
  // gift range. Only the first gift depends on real money: 10 (SkinChip) with it, 9 without.
  const Case cases[] = {
      {1, true, true, 10}, {1, false, true, 9}, {2, true, true, 5},   {2, false, true, 5},
      {3, true, true, 9},  {3, false, true, 9}, {0, true, false, -1}, {4, true, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("spin " + std::to_string(c.spin) + (c.realMoney ? " real money" : " no money"));
    gameData().historySpinCount = c.spin;
    Player::gameSdkData().openMoney = c.realMoney;
    const CalculatePresenter::WinResult r = calc->CalcWinResult(0);
    EXPECT_EQ(r.isFirstPlayGift, c.gift);
    EXPECT_TRUE(r.isWin);  // the built-in chance is above 1: every spin wins
    EXPECT_NE(r.winId, 0);
    if (c.winId >= 0) {
      EXPECT_EQ(r.winId, c.winId);
    }
    // A win shows its own id on all three reels.
    EXPECT_EQ(r.finalShowIdList, (std::array<int32_t, 3>{r.winId, r.winId, r.winId}));
    EXPECT_FALSE(r.showAgainDialog);
  }
}

TEST_F(CalculatePresenterTest, AZeroGiftKeepsTheFlagAndDrawsNormally) {
  GameCoreConfig config = GameCoreConfig::BuiltIn();
  // Entry n - 1 belongs to spin n. The 0 for the first spin means no fixed prize, so that spin is
  // drawn normally yet still flagged as a gift.
  config.newPlayerSlotRewards = std::vector<int32_t>{0, 5};
  // With both factors at 0 the win chance is 0, so a win can come only from a gift.
  config.slotFactorA = config.slotFactorB = 0;  // every normal spin loses
  UseConfig(config);
  gameData().historySpinCount = 1;
  CalculatePresenter::WinResult r = calc->CalcWinResult(0);
  EXPECT_TRUE(r.isFirstPlayGift);
  EXPECT_FALSE(r.isWin);
  EXPECT_EQ(r.winId, 0);
  EXPECT_TRUE(r.showAgainDialog);

  gameData().historySpinCount = 2;
  r = calc->CalcWinResult(0);
  EXPECT_TRUE(r.isFirstPlayGift);
  EXPECT_TRUE(r.isWin);  // the gift wins even at a chance of 0
  EXPECT_EQ(r.winId, 5);

  // Without a gift list even the first spin is an ordinary one.
  config.newPlayerSlotRewards.reset();
  UseConfig(config);
  gameData().historySpinCount = 1;
  EXPECT_FALSE(calc->CalcWinResult(0).isFirstPlayGift);
}

// Losing reels: never three equal symbols; two equal reels always sit beside a neighbour of
// that symbol (wrapping at the ends of the list); about half the losses are such near misses.
TEST_F(CalculatePresenterTest, LosingReelsAreNearMissesOrMixedNeverThreeEqual) {
  GameCoreConfig config = GameCoreConfig::BuiltIn();
  config.slotFactorA = config.slotFactorB = 0;
  UseConfig(config);
  struct Case {
    std::vector<int32_t> ids;
    double pairShare;  // near misses (0.5) plus mixed draws whose first two picks agree
  };
  // For n symbols half the spins are near misses, and the mixed half opens with a pair once in n:
  // 0.5 + 0.5 / 10 = 0.55 for ten symbols, about 0.67 for three and 0.75 for two.
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.5 + 0.5 / 10},
      {{3, 7, 9}, 0.5 + 0.5 / 3},
      {{4, 8}, 0.5 + 0.5 / 2},
  };
  // At 6000 spins the measured share has a standard deviation of at most about 0.0065, so the 0.03
  // tolerance below is more than four of them.
  constexpr int kSpins = 6000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ids.size());
    // Neighbours are taken by position in this list, not by id value: in {3, 7, 9} the neighbours
    // of 7 are 3 and 9.
    calc->SetSlotSymbolIds(c.ids);
    const int k = static_cast<int>(c.ids.size());
    auto indexOf = [&](int32_t id) {
      // An id that is not in the list gives k, which the check on the reels below rejects.
      return static_cast<int>(std::find(c.ids.begin(), c.ids.end(), id) - c.ids.begin());
    };
    int pairs = 0;
    std::set<int> wrappedNeighbours;
    for (int i = 0; i < kSpins; ++i) {
      // Alternates the two ways of spinning, since a loss asks for the "again" dialog only when
      // the way is 0.
      const int32_t way = i % 2;
      const CalculatePresenter::WinResult r = calc->CalcWinResult(way);
      ASSERT_FALSE(r.isWin);
      ASSERT_EQ(r.winId, 0);
      ASSERT_EQ(r.showAgainDialog, way == 0);
      const auto& reels = r.finalShowIdList;
      for (int32_t id : reels)
        ASSERT_LT(indexOf(id), k) << id;
      ASSERT_FALSE(reels[0] == reels[1] && reels[1] == reels[2]);
      // Only a pair on the first two reels counts. Equal first and third reels, such as 3, 7, 3,
      // pass as a mixed result.
      if (reels[0] == reels[1]) {
        ++pairs;
        const int a = indexOf(reels[0]);
        const int b = indexOf(reels[2]);
        // Adding k before subtracting 1 keeps the left neighbour from going negative: for a = 0
        // and k = 10 it is 9.
        ASSERT_TRUE(b == (a + 1) % k || b == (a + k - 1) % k) << a << " then " << b;
        // Notes pairs whose third symbol was reached across the end of the list. With two symbols
        // each position is an end, so each pair counts.
        if ((a == 0 && b == k - 1) || (a == k - 1 && b == 0)) wrappedNeighbours.insert(a);
      }
    }
    EXPECT_NEAR(static_cast<double>(pairs) / kSpins, c.pairShare, 0.03);
    EXPECT_FALSE(wrappedNeighbours.empty());  // both ends wrap round
  }
}

TEST_F(CalculatePresenterTest, TestNextWinTypeIsUsedOnceAndOnlyInTestMode) {
  SetDiamondRatio(9990);  // normal wins are GoldX10 only (skin chips off without real money)
  calc->testNextWinType = 4;
  CalculatePresenter::WinResult r = calc->CalcWinResult(0);
  EXPECT_EQ(r.winId, 6);
  EXPECT_EQ(calc->testNextWinType, 4);  // untouched outside test mode

  Util::IsTestMode = true;
  r = calc->CalcWinResult(0);
  // At this ratio the weights can give only 6, so a 4 must come from the forced value.
  EXPECT_EQ(r.winId, 4);
  EXPECT_TRUE(r.isWin);
  EXPECT_EQ(r.finalShowIdList, (std::array<int32_t, 3>{4, 4, 4}));
  // -1 means nothing is forced. The value is used up by one spin, so the next one draws normally
  // although test mode stays on.
  EXPECT_EQ(calc->testNextWinType, -1);
  EXPECT_EQ(calc->CalcWinResult(0).winId, 6);

  // 0 is a real forced result and must not be taken for the unset value -1.
  calc->testNextWinType = 0;  // a forced loss
  r = calc->CalcWinResult(0);
  EXPECT_FALSE(r.isWin);
  EXPECT_EQ(r.winId, 0);
  EXPECT_TRUE(r.showAgainDialog);
}

TEST_F(CalculatePresenterTest, UndrawableTablesGiveNeutralResultsInsteadOfCrashing) {
  GameCoreConfig config = GameCoreConfig::BuiltIn();
  // Covers three ways a table can be undrawable: weights that are all zero, rows without weights,
  // and no rows at all.
  for (SlotWeight& row : config.slotWeights)
    row.weights.assign(row.weights.size(), 0);
  for (BallMultiple& row : config.goldBallMultiples)
    row.weights.clear();
  config.blueBallMultiples.clear();
  UseConfig(config);
  const CalculatePresenter::WinResult r = calc->CalcWinResult(0);
  // The built-in win chance is left as it is, so this loss comes from the slot table having
  // nothing to draw.
  EXPECT_FALSE(r.isWin);
  EXPECT_EQ(r.winId, 0);
  // The neutral multiplier is 1, so a ball still pays its plain value.
  EXPECT_EQ(calc->CalcGoldBallMultiple(), 1);
  EXPECT_EQ(calc->CalcBlueBallMultiple(), 1);
}

// --- log aids and lifecycle ---

TEST_F(CalculatePresenterTest, LogStringsListEveryRowWithItsWeight) {
  SetDiamondRatio(0);
  SetGoldRatio(0);
  CalculatePresenter::SetSkinChipOffSource([] { return false; });
  // The index is the weight column chosen by the ratio, and the weights follow in row order. They
  // are relative and need not sum to 100; here they sum to 120.
  EXPECT_EQ(calc->slotWeightLogString(),
            "index:0,weights:GoldX10=5,GoldX25=10,GoldX50=15,GoldX100=20,BlueX10=5,BlueX25=10,"
            "BlueX50=15,BlueX100=20,SkinChip=20");
  EXPECT_EQ(calc->goldBallMultipleWeightString(),
            "index:0,weights:1=0,2=10,5=20,10=30,20=20,50=10,100=6,200=4,500=0");
  SetDiamondRatio(9950);
  // The same rows at 9950 read from column 8, where only the multiplier 1 has any weight.
  EXPECT_EQ(calc->blueBallMultipleWeightString(),
            "index:8,weights:1=100,2=0,5=0,10=0,20=0,50=0,100=0,200=0,500=0");
}

TEST_F(CalculatePresenterTest, BallMultiplesAreLoggedEveryThreeSecondsOnlyWhileLogging) {
  CaptureLog();
  calc->EnterMainScene();
  // These 2.9 seconds pass before logging is switched on but still count: the 0.2 below bring the
  // total to 3.1 and trigger the lines.
  calc->Update(2.9f);
  Util::IsLog = true;
  EXPECT_FALSE(Logged("GoldBallMultiple:"));
  calc->Update(0.2f);
  EXPECT_TRUE(Logged("GoldBallMultiple:"));
  EXPECT_TRUE(Logged("BlueBallMultiple:"));
  EXPECT_TRUE(Logged("DiamondRatio:"));

  // Drops the lines already captured, so the check below sees only the last step.
  logLines.clear();
  Util::IsLog = false;
  // A full period passes, so only the switch can be what keeps the log empty.
  calc->Update(3.0f);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(CalculatePresenterTest, ShotAndSpinLogLinesWhileLogging) {
  CaptureLog();
  Util::IsLog = true;
  SetDiamondRatio(6000);
  calc->CalcBasketBallShootType();
  // Together the three lines show the meaning of the weights {1400, 6000, 2600}: miss, perfect,
  // good.
  EXPECT_TRUE(Logged("BasketBallShoot->perfect:, 6000,  ab:, False"));
  EXPECT_TRUE(Logged("BasketBallShoot->good:, 2600"));
  EXPECT_TRUE(Logged("BasketBallShoot->miss:, 1400"));
  EXPECT_TRUE(Logged("BasketBallShoot->result:"));
  calc->CalcWinResult(0);
  EXPECT_TRUE(Logged("SlotSpinReward->SlotSpinReward-Start"));
  EXPECT_TRUE(Logged("SlotSpinReward->ResultWinId:"));
  EXPECT_TRUE(Logged("SlotSpinReward->SlotSpinReward-End"));
  calc->CalcCrazyBall();
  EXPECT_TRUE(Logged("CrazyBall->Result:, [55,40,55]"));
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

// A throw pays out on the hot path: outcome, five hole multipliers, five delayed credits and
// the timer step that lands them must reuse their storage once warmed up.
TEST_F(CalculatePresenterTest, AThrowsEconomyWorkAllocatesNothingAfterWarmUp) {
  // Without counting the check below would compare nothing, so the test is skipped instead of
  // passing emptily.
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "allocation counting is off under ASan";
  // A percent step of the diamond target sends an analytics event, which builds its texts;
  // this measures the throw's own work.
  RewardPresenter::SetAnalytics(nullptr);
  // Ratio 6500 here and 7500 for the gold below lie under the cut-offs near the target, so
  // multipliers above 1 can still be drawn.
  reward->SetDiamond(65000);
  reward->SetGold(1500000);
  STimer& timer = SPlayer::timer();
  auto oneThrow = [&](bool dollar) {
    // The outcome is ignored; the call is here for its allocations.
    calc->CalcBasketBallShootType();
    for (int ball = 0; ball < 5; ++ball) {
      if (dollar) {
        // The widening comes before the multiplication, so the product is formed in 64 bits.
        reward->AddAtomDiamondDelayed(int64_t{calc->CalcBlueBallMultiple()} *
                                      calc->CalcBlueBallValue());
      } else {
        reward->AddGoldDelayed(int64_t{calc->CalcGoldBallMultiple()} * calc->CalcGoldBallValue());
      }
    }
    // Steps the timer by exactly the flying delay, so the five credits land now and the next throw
    // starts with none waiting.
    timer.Update(RewardPresenter::kFlyCreditDelay);
  };
  // Alternates gold and dollar throws, so the storage of both credit paths has grown to its
  // working size before counting starts.
  for (int i = 0; i < 50; ++i)
    oneThrow(i % 2 == 1);
  const int64_t goldBefore = reward->gold();
  const int64_t atomsBefore = reward->atomDiamond();
  {
    // Counting lasts as long as this block, which keeps the checks after it out of the count.
    test::AllocCounter scope;
    for (int i = 0; i < 200; ++i)
      oneThrow(i % 2 == 1);
    EXPECT_EQ(scope.count(), 0) << scope.bytes() << " bytes";
  }
  // Both balances must have grown, otherwise a throw that did nothing would also pass with zero
  // allocations.
  EXPECT_GT(reward->gold(), goldBefore);
  EXPECT_GT(reward->atomDiamond(), atomsBefore);
  // Nothing left in flight shows that the measured stretch covered the landing of the credits as
  // well as their queuing.
  EXPECT_EQ(reward->delayAddGold(), 0);
  EXPECT_EQ(reward->delayAddAtomDiamond(), 0);
}

}  // namespace
}  // namespace hd
