// SPDX-License-Identifier: MIT
#include "economy/reward_presenter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "economy/economy_fixture.h"

namespace hd {
namespace {

using testing::EconomyFixture;
using testing::RewardRecorder;
using E = RewardPresenter::EventType;

// Drives the shared reward presenter through credits, debits, delayed credits, ratios and texts,
// and compares balances, events and the save's dirty flag with written-out values. Diamonds are
// stored as atoms, 10000 to a whole diamond, and much of what is checked is where a fraction is
// kept or cut. Tests seed the balances first and clear the flag or attach a recorder only
// afterwards, because seeding itself raises events and marks the save dirty. Delayed credits
// arrive only when the fixture steps the frame driver.
class RewardPresenterTest : public EconomyFixture {};

// --- whole diamonds against atoms ---

TEST_F(RewardPresenterTest, WholeDiamondOperationsDropTheFractionAtomOperationsKeepIt) {
  // Captureless lambdas convert to plain function pointers, so one table can hold calls to
  // different methods. A whole-diamond operation works on the 2 whole diamonds in 25000 atoms:
  // adding 1 gives 3 × 10000 = 30000, and costing 1 leaves 10000, so the 5000 loose atoms are gone
  // in both. An atom operation just adds, giving 25001.
  struct Case {
    const char* name;
    void (*op)(RewardPresenter&);
    int64_t atomsAfter;
  };
  const Case cases[] = {
      {"AddDiamondWithRollNumber(1)", [](RewardPresenter& r) { r.AddDiamondWithRollNumber(1); },
       30000},
      {"AddDiamondWithFlyEffect(1)", [](RewardPresenter& r) { r.AddDiamondWithFlyEffect(1); },
       30000},
      {"AddAtomDiamondWithRollNumber(1)",
       [](RewardPresenter& r) { r.AddAtomDiamondWithRollNumber(1); }, 25001},
      {"AddAtomDiamondWithFlyEffect(1)",
       [](RewardPresenter& r) { r.AddAtomDiamondWithFlyEffect(1); }, 25001},
      {"SetDiamond(2)", [](RewardPresenter& r) { r.SetDiamond(2); }, 20000},
      {"CostDiamond(1)", [](RewardPresenter& r) { EXPECT_TRUE(r.CostDiamond(1)); }, 10000},
      {"CostDiamond(2)", [](RewardPresenter& r) { EXPECT_TRUE(r.CostDiamond(2)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reseeded for each case, so no case depends on the one before it.
    reward->SetAtomDiamond(25000);
    // The cases need a balance with 2 whole diamonds and a fraction to lose; without the fraction
    // both kinds of operation would look alike.
    ASSERT_EQ(reward->diamond(), 2);
    c.op(*reward);
    EXPECT_EQ(reward->atomDiamond(), c.atomsAfter);
  }
}

// --- debits and their result codes ---

TEST_F(RewardPresenterTest, DebitsReturnTheirResultCodeAndChangeNothingWhenRefused) {
  // The numeric value appears in the failure trace: 0 is gold, 1 diamond, 2 cash.
  enum class Account { Gold, Diamond, Cash };
  // For diamonds the balance is in atoms but the cost in whole diamonds. 9999 atoms therefore
  // cannot pay 1, and a refused cost of 3 leaves 25000 with its fraction, while an accepted cost
  // of 1 leaves 10000. A cost equal to the balance is accepted, a cost of 0 is Ok, and a negative
  // cost is an Error, not a credit.
  struct Case {
    Account account;
    int64_t balance;  // gold, atoms or cash
    int64_t cost;     // gold, whole diamonds or cash
    ResultCode expected;
    int64_t balanceAfter;
  };
  const Case cases[] = {
      {Account::Gold, 500, 500, ResultCode::Ok, 0},
      {Account::Gold, 500, 200, ResultCode::Ok, 300},
      {Account::Gold, 500, 501, ResultCode::NotEnoughGold, 500},
      {Account::Gold, 500, 0, ResultCode::Ok, 500},
      {Account::Gold, 500, -10, ResultCode::Error, 500},
      {Account::Diamond, 25000, 2, ResultCode::Ok, 0},
      {Account::Diamond, 25000, 1, ResultCode::Ok, 10000},
      {Account::Diamond, 25000, 3, ResultCode::NotEnoughDiamond, 25000},
      {Account::Diamond, 9999, 1, ResultCode::NotEnoughDiamond, 9999},
      {Account::Diamond, 25000, -1, ResultCode::Error, 25000},
      {Account::Cash, 70000, 70000, ResultCode::Ok, 0},
      {Account::Cash, 70000, 30000, ResultCode::Ok, 40000},
      {Account::Cash, 70000, 70001, ResultCode::NotEnoughCash, 70000},
      {Account::Cash, 70000, -5, ResultCode::Error, 70000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.account)) + " balance " +
                 std::to_string(c.balance) + " cost " + std::to_string(c.cost));
    ResultCode code{};
    int64_t after = 0;
    bool boolResult = false;
    // Each account is debited twice, once through the method that returns a code and once through
    // the one that returns a bool. The balance is read after the first call and then put back,
    // since an accepted debit has already reduced it: 500 gold at cost 500 would otherwise be
    // refused the second time.
    switch (c.account) {
      case Account::Gold:
        reward->SetGold(c.balance);
        code = reward->TryCostGold(c.cost);
        after = reward->gold();
        reward->SetGold(c.balance);
        boolResult = reward->CostGold(c.cost);
        break;
      case Account::Diamond:
        reward->SetAtomDiamond(c.balance);
        code = reward->TryCostDiamond(c.cost);
        after = reward->atomDiamond();
        reward->SetAtomDiamond(c.balance);
        boolResult = reward->CostDiamond(c.cost);
        break;
      case Account::Cash:
        reward->SetCash(c.balance);
        code = reward->TryCostCash(c.cost);
        after = reward->cash();
        reward->SetCash(c.balance);
        boolResult = reward->CostCash(c.cost);
        break;
    }
    EXPECT_EQ(code, c.expected) << ResultCodeName(code);
    EXPECT_EQ(after, c.balanceAfter);
    // The bool form folds both refusals, too little balance and a negative cost, into false.
    EXPECT_EQ(boolResult, c.expected == ResultCode::Ok);
  }
}

// Diamonds and cash start empty in the fixture, so a cost of 1 is already too much for them; gold
// is tried at one more than its balance.
TEST_F(RewardPresenterTest, RefusedDebitRaisesNoEventAndDoesNotMarkDirty) {
  reward->SetGold(100);
  // SetGold has just marked the save dirty, so the flag must be cleared here for the last check to
  // say anything about the debits.
  DataManager::instance().gameDataOption->isDirty = false;
  RewardRecorder recorder(*reward);
  EXPECT_FALSE(reward->CostGold(101));
  EXPECT_FALSE(reward->CostDiamond(1));
  EXPECT_FALSE(reward->CostCash(1));
  EXPECT_TRUE(recorder.entries.empty());
  EXPECT_FALSE(DataManager::instance().gameDataOption->isDirty);
}

// --- events ---

TEST_F(RewardPresenterTest, CreditsRaiseTheirEffectBeforeTheChangeWithTheOldBalanceStillVisible) {
  // Each expected entry is the event followed by gold, atoms and cash as read inside the callback.
  // For AddGold(5, true) the fly effect still sees 100 and the change event sees 105, so a
  // listener can animate from the old balance to the new one. Swapping the two steps in the
  // presenter would show up as a wrong balance or a wrong order.
  struct Case {
    const char* name;
    void (*op)(RewardPresenter&);
    std::vector<RewardRecorder::Entry> expected;
  };
  // Start: gold 100, atoms 25000, cash 7.
  const Case cases[] = {
      {"AddGold(5, true)",
       [](RewardPresenter& r) { r.AddGold(5, true); },
       {{E::OnShowGoldFlyEffect, 100, 25000, 7}, {E::OnGoldChanged, 105, 25000, 7}}},
      {"AddGold(5, false)",
       [](RewardPresenter& r) { r.AddGold(5, false); },
       {{E::OnGoldChanged, 105, 25000, 7}}},
      {"AddCash(3, true)",
       [](RewardPresenter& r) { r.AddCash(3, true); },
       {{E::ShowCashRewardEffect, 100, 25000, 7}, {E::OnCashChanged, 100, 25000, 10}}},
      {"AddCash(3, false)",
       [](RewardPresenter& r) { r.AddCash(3, false); },
       {{E::OnCashChanged, 100, 25000, 10}}},
      {"AddGoldWithFlyEffect(5)",
       [](RewardPresenter& r) { r.AddGoldWithFlyEffect(5); },
       {{E::OnShowGoldFlyEffect, 100, 25000, 7}, {E::OnGoldChanged, 105, 25000, 7}}},
      {"AddGoldWithRollNumber(5)",
       [](RewardPresenter& r) { r.AddGoldWithRollNumber(5); },
       {{E::OnGoldNumberRoll, 100, 25000, 7}, {E::OnGoldChanged, 105, 25000, 7}}},
      {"AddAtomDiamondWithFlyEffect(5)",
       [](RewardPresenter& r) { r.AddAtomDiamondWithFlyEffect(5); },
       {{E::OnShowDiamondFlyEffect, 100, 25000, 7}, {E::OnDiamondChanged, 100, 25005, 7}}},
      {"AddAtomDiamondWithRollNumber(5)",
       [](RewardPresenter& r) { r.AddAtomDiamondWithRollNumber(5); },
       {{E::OnDiamondNumberRoll, 100, 25000, 7}, {E::OnDiamondChanged, 100, 25005, 7}}},
      {"AddDiamondWithFlyEffect(1)",
       [](RewardPresenter& r) { r.AddDiamondWithFlyEffect(1); },
       {{E::OnShowDiamondFlyEffect, 100, 25000, 7}, {E::OnDiamondChanged, 100, 30000, 7}}},
      {"AddDiamondWithRollNumber(1)",
       [](RewardPresenter& r) { r.AddDiamondWithRollNumber(1); },
       {{E::OnDiamondNumberRoll, 100, 25000, 7}, {E::OnDiamondChanged, 100, 30000, 7}}},
      {"CostGold(100)",
       [](RewardPresenter& r) { r.CostGold(100); },
       {{E::OnGoldChanged, 0, 25000, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reward->SetGold(100);
    reward->SetAtomDiamond(25000);
    reward->SetCash(7);
    // Created after the seeding so those events stay out of the record, and destroyed at the end
    // of each pass. Its destructor removes the listeners, so the next case's seeding does not
    // reach it.
    RewardRecorder recorder(*reward);
    c.op(*reward);
    EXPECT_EQ(recorder.entries, c.expected);
  }
}

// The first calls establish the balances; the same values are then set again under observation.
// Only the first SetDiamond(2) differs, because it cuts 25000 atoms to 20000.
TEST_F(RewardPresenterTest, SettingABalanceToItsValueRaisesNothingAndStaysClean) {
  reward->SetGold(40);
  reward->SetAtomDiamond(25000);
  reward->SetCash(9);
  DataManager::instance().gameDataOption->isDirty = false;
  RewardRecorder recorder(*reward);
  reward->SetGold(40);
  reward->SetAtomDiamond(25000);
  reward->SetDiamond(2);  // 20000 atoms: a change
  reward->SetDiamond(2);  // no change
  reward->SetCash(9);
  // Adding zero counts as no change too, so not even the change event is raised.
  reward->AddGold(0, false);
  // Comparing the whole list proves both that the diamond change was reported once and that the
  // other calls were silent.
  EXPECT_EQ(recorder.events(), std::vector<E>{E::OnDiamondChanged});
  // The one real change is enough to mark the save dirty.
  EXPECT_TRUE(DataManager::instance().gameDataOption->isDirty);

  // Cleared again so that a repeated set can be checked on its own, without the diamond change
  // hiding the result.
  DataManager::instance().gameDataOption->isDirty = false;
  reward->SetGold(40);
  EXPECT_FALSE(DataManager::instance().gameDataOption->isDirty);
}

TEST_F(RewardPresenterTest, BalanceChangesAreReportedToAnalytics) {
  // Logs calls as text in one list, so that their order, their arguments and the absence of
  // further calls are checked in a single comparison.
  struct FakeAnalytics : IRewardAnalytics {
    std::vector<std::string> calls;
    void OnRewardPresenterEnter() override { calls.push_back("enter"); }
    void GetRewardDiamond(int64_t d) override { calls.push_back("diamond " + std::to_string(d)); }
    void GetRewardCash(int64_t c) override { calls.push_back("cash " + std::to_string(c)); }
  } analytics;
  // The presenter keeps using this local object until the fixture's TearDown resets the analytics
  // to null.
  RewardPresenter::SetAnalytics(&analytics);
  reward->OnEnter();
  reward->SetAtomDiamond(25000);
  // The same balance again must not be reported a second time.
  reward->SetAtomDiamond(25000);
  reward->AddCash(30000, false);
  reward->AddGold(10, false);
  // Diamonds are reported in whole units, so 25000 atoms arrive as 2. The gold credit leaves no
  // entry.
  EXPECT_EQ(analytics.calls, (std::vector<std::string>{"enter", "diamond 2", "cash 30000"}));
}

// --- delayed adds ---

TEST_F(RewardPresenterTest, DelayedGoldCountsAtOnceAndIsCreditedTwoSecondsLater) {
  reward->SetGold(200000);  // ratio 1000
  // This amount is set directly and has no timer behind it. It must survive the later credit,
  // which shows that a finished timer subtracts only its own 500 and does not reset the whole
  // delayed sum.
  reward->SetDelayAddGold(300);
  RewardRecorder recorder(*reward);
  reward->AddGoldDelayed(500);
  EXPECT_EQ(reward->gold(), 200000);
  EXPECT_EQ(reward->delayAddGold(), 800);
  // Balance plus everything in flight: 200000 + 300 + 500.
  EXPECT_EQ(reward->goldAndDelay(), 200800);
  EXPECT_DOUBLE_EQ(reward->goldRatio(), 200800 * 10000.0 / kGoldTarget);
  // Both presenters must count gold in flight, or odds and progress would be based on different
  // ratios.
  EXPECT_DOUBLE_EQ(calc->goldRatio(), reward->goldRatio());

  // 1.9 seconds are 114 frames of 1/60 second, just short of the 120 that make two seconds; the
  // next step of 12 frames passes that point.
  AdvanceSeconds(1.9);
  EXPECT_EQ(reward->gold(), 200000);
  EXPECT_TRUE(recorder.entries.empty());

  AdvanceSeconds(0.2);
  EXPECT_EQ(reward->gold(), 200500);
  EXPECT_EQ(reward->delayAddGold(), 300);
  // The credit moves 500 from the delayed sum to the balance, so the total stays 200800 and the
  // ratio stays 1004. A ratio that jumped here would mean the amount was counted twice or dropped
  // for a while.
  EXPECT_DOUBLE_EQ(reward->goldRatio(), 200800 * 10000.0 / kGoldTarget);
  // The number roll is raised with the old balance still in place, as for an immediate credit.
  EXPECT_EQ(recorder.entries, (std::vector<RewardRecorder::Entry>{
                                  {E::OnGoldNumberRoll, 200000, 0, 0},
                                  {E::OnGoldChanged, 200500, 0, 0},
                              }));
  // Longer than another full delay, so a repeating timer would have paid again.
  AdvanceSeconds(3);
  EXPECT_EQ(reward->gold(), 200500);  // a one-shot credit
}

TEST_F(RewardPresenterTest, DelayedDiamondCountsOnlyWholeDiamondsInTheRatio) {
  reward->SetDiamond(50000);  // ratio 5000
  const double before = reward->diamondRatio();
  ASSERT_DOUBLE_EQ(before, 5000);

  // One atom short of a whole diamond, so neither the total nor the ratio may move.
  reward->AddAtomDiamondDelayed(9999);
  EXPECT_EQ(reward->diamondAndDelay(), 50000);
  EXPECT_DOUBLE_EQ(reward->diamondRatio(), before);

  // Delayed amounts are summed before the cut to whole diamonds. Cutting 9999 and 1 separately
  // would give 0 both times.
  reward->AddAtomDiamondDelayed(1);  // 10000 atoms in flight: one whole diamond
  EXPECT_EQ(reward->diamondAndDelay(), 50001);
  EXPECT_DOUBLE_EQ(reward->diamondRatio(), 50001 * 10000.0 / kDiamondTarget);
  EXPECT_GT(reward->diamondRatio(), before);

  // Far enough for both timers, which were started in the same frame. The atoms move from the
  // delayed sum to the balance and the ratio stays at 5000.1.
  AdvanceSeconds(2.1);
  EXPECT_EQ(reward->delayAddAtomDiamond(), 0);
  EXPECT_EQ(reward->atomDiamond(), 50000 * 10000LL + 10000);
  EXPECT_DOUBLE_EQ(reward->diamondRatio(), 50001 * 10000.0 / kDiamondTarget);
}

// One diamond is 0.1 of a ratio step at a target of 100000, so 60000 diamonds give 6000 and each
// full 10000 atoms in flight adds 0.1. 19999 still counts as one diamond.
TEST_F(RewardPresenterTest, AFreshDelayOfTenThousandAtomsRaisesTheRatioByOneDiamond) {
  struct Case {
    int64_t inFlight;
    double ratio;
  };
  const Case cases[] = {{9999, 6000.0}, {10000, 6000.1}, {19999, 6000.1}, {20000, 6000.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inFlight);
    reward->SetDiamond(60000);
    // Replaces the delayed sum instead of adding to it, so the cases stay independent.
    reward->SetDelayAddAtomDiamond(c.inFlight);
    EXPECT_NEAR(reward->diamondRatio(), c.ratio, 1e-9);
  }
}

TEST_F(RewardPresenterTest, NonPositiveDelayedCreditsAreIgnored) {
  // Taken before the calls, so the check does not depend on how many timers start-up has left
  // running.
  const int32_t timers = SPlayer::timer().Count();
  reward->AddGoldDelayed(0);
  reward->AddGoldDelayed(-5);
  reward->AddAtomDiamondDelayed(-1);
  EXPECT_EQ(reward->delayAddGold(), 0);
  EXPECT_EQ(reward->delayAddAtomDiamond(), 0);
  AdvanceSeconds(0.1);  // a timer created in a step joins after it
  EXPECT_EQ(SPlayer::timer().Count(), timers);
  // Runs past the two-second delay, so a credit that was scheduled by mistake would have landed by
  // now.
  AdvanceSeconds(2.5);
  EXPECT_EQ(reward->gold(), 0);
  EXPECT_EQ(reward->atomDiamond(), 0);
}

// --- ratios and targets ---

TEST_F(RewardPresenterTest, RatiosAreCappedAndUseTheSmallestTargets) {
  EXPECT_EQ(RewardPresenter::redeemDiamondTarget(), kDiamondTarget);
  EXPECT_EQ(RewardPresenter::redeemGoldTarget(), kGoldTarget);
  // Three times the target would be a ratio of 30000 without the cap at 10000.
  reward->SetDiamond(kDiamondTarget * 3);
  reward->SetGold(kGoldTarget * 3);
  EXPECT_DOUBLE_EQ(reward->diamondRatio(), 10000);
  EXPECT_DOUBLE_EQ(reward->goldRatio(), 10000);
  EXPECT_DOUBLE_EQ(RewardPresenter::bestGoldToDiamondPrice(), 1.0);
}

// In these entries the second value selects the kind (1 gold, 2 diamond, 3 task) and the fourth is
// the target. The smallest positive target of a kind wins. The price is the third value × 10000 /
// target, and the largest over the gold entries counts: 900 × 10000 / 3000000 = 3.0 beats 1.0 and
// 0.25.
TEST_F(RewardPresenterTest, TargetsComeFromTheCatalogueAndBadEntriesDoNotCount) {
  struct Case {
    const char* name;
    std::vector<RedeemEntry> list;
    int64_t diamondTarget;
    int64_t goldTarget;
    double bestPrice;
  };
  // The largest int64 stands for "no target of this kind".
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  const Case cases[] = {
      {"no entries", {}, kNone, kNone, 0},
      {"gold only", {{1, 1, 500, 1000000, 0}}, kNone, 1000000, 5.0},
      {"diamond only", {{1, 2, 100, 5000, 0}}, 5000, kNone, 0},
      {"zero and negative targets skipped",
       {{1, 2, 100, 0, 0}, {2, 2, 100, -5, 0}, {3, 2, 100, 7000, 0}, {4, 1, 100, 0, 0}},
       7000,
       kNone,
       0},
      {"task entries ignored", {{1, 3, 100, 10, 0}, {2, 2, 1, 9000, 0}}, 9000, kNone, 0},
      {"best price over gold entries",
       {{1, 1, 200, 2000000, 0}, {2, 1, 900, 3000000, 0}, {3, 1, 100, 4000000, 0}},
       kNone,
       2000000,
       3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCoreConfig config = GameCoreConfig::BuiltIn();
    config.redeemConfig->redeemList = c.list;
    // UseConfig installs a copy, so the list is replaced before the call.
    UseConfig(config);
    reward->SetDiamond(1000);
    reward->SetGold(1000);
    EXPECT_EQ(RewardPresenter::redeemDiamondTarget(), c.diamondTarget);
    EXPECT_EQ(RewardPresenter::redeemGoldTarget(), c.goldTarget);
    EXPECT_DOUBLE_EQ(RewardPresenter::bestGoldToDiamondPrice(), c.bestPrice);
    // The comparison with 0 is exact. Dividing by the huge no-target value would give about 1e-12
    // instead, so the presenter has to treat this case separately.
    if (c.diamondTarget == kNone) {
      EXPECT_EQ(reward->diamondRatio(), 0);
    }
    if (c.goldTarget == kNone) {
      EXPECT_EQ(reward->goldRatio(), 0);
    }
  }
}

// The delayed parts are included: 25000 atoms in flight add 2 whole diamonds to 60000, and 200
// gold in flight make 1200, which is a ratio of 6. Whole ratios are printed without a decimal
// part.
TEST_F(RewardPresenterTest, DiamondRatioLogStringNamesEveryPart) {
  reward->SetDiamond(60000);
  reward->SetDelayAddAtomDiamond(25000);
  reward->SetGold(1000);
  reward->SetDelayAddGold(200);
  EXPECT_EQ(reward->DiamondRatioLogString(),
            "DiamondRatio:6000.2,DiamondTarget:100000,diamond:60002,gold:1200,GoldRatio:6");
}

// --- gold cap ---

TEST_F(RewardPresenterTest, GoldCapAppliesOnceOnTheFirstMainSceneEntry) {
  // The limit is a ratio of 9000, which is 1800000 gold at the built-in target of 2000000.
  struct Case {
    int64_t gold;
    int64_t afterFirst;
  };
  const Case cases[] = {
      {1900000, 1800000},  // ratio 9500
      {1800000, 1800000},  // exactly 9000 is not above it
      {1800200, 1800000},  // ratio 9001
      {500, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    // The saved flag is what makes the cap a one-time step, so it is reset for each case. It is
    // set to 1 even when nothing was cut, as with 500 gold.
    gameData().sureGold90Percent = 0;
    reward->SetGold(c.gold);
    reward->EnterMainScene();
    EXPECT_EQ(reward->gold(), c.afterFirst);
    EXPECT_EQ(gameData().sureGold90Percent, 1);

    // A ratio of 9750 is well above the limit, yet it stays because the flag is already set.
    reward->SetGold(1950000);
    reward->EnterMainScene();
    EXPECT_EQ(reward->gold(), 1950000);
  }
}

// --- texts ---

TEST_F(RewardPresenterTest, NumberTexts) {
  // The fraction has three digits, so the last atom digit is cut: 25001 reads the same as 25000.
  // It is left out only when the remainder is exactly 0, which is why 1 atom gives "0.000" and 0
  // gives "0".
  struct Case {
    int64_t atoms;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {500, "0.050"},
      {1, "0.000"},
      {9999, "0.999"},
      {10000, "1"},
      {20000, "2"},
      {25000, "2.500"},
      {25001, "2.500"},
      {29990, "2.999"},
      {12345678900000, "1,234,567,890"},
      {12345678905000, "1,234,567,890.500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewardPresenter::ToAtomDiamondString(c.atoms), c.text) << c.atoms;
  }
  EXPECT_EQ(RewardPresenter::ToGoldString(1234567), "1,234,567");
  EXPECT_EQ(RewardPresenter::ToDiamondString(1000), "1,000");
  EXPECT_EQ(RewardPresenter::ToCashStringAuto(999, true), "999");
  // The instance getters must format the current balances in the same way as the static functions
  // above.
  reward->SetGold(2500000);
  reward->SetAtomDiamond(35000);
  EXPECT_EQ(reward->goldString(), "2,500,000");
  EXPECT_EQ(reward->diamondString(), "3.500");
}

// The fraction is cut, never rounded up, at every one of the 10000 atom remainders: a
// floating-point product just below a step must not lose a digit.
TEST_F(RewardPresenterTest, FractionTextIsExactForEveryRemainder) {
  // Taken from Util so that the expected text follows the separator in use.
  const char dot = Util::GetDotChar();
  // Starts at 1 because a remainder of 0 prints no fraction at all.
  for (int64_t fraction = 1; fraction < 10000; ++fraction) {
    char expected[16];
    // Integer division does the cut exactly: 9999 / 10 is 999, never 1000. Leading zeros are
    // padded, so 57 atoms give "005".
    std::snprintf(expected, sizeof expected, "7%c%03d", dot, static_cast<int>(fraction / 10));
    ASSERT_EQ(RewardPresenter::ToAtomDiamondString(70000 + fraction), expected) << fraction;
    // The same remainders without a whole part, where the leading 0 must still be printed.
    std::snprintf(expected, sizeof expected, "0%c%03d", dot, static_cast<int>(fraction / 10));
    ASSERT_EQ(RewardPresenter::ToAtomDiamondString(fraction), expected) << fraction;
  }
}

}  // namespace
}  // namespace hd
