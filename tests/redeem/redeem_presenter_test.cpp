// SPDX-License-Identifier: MIT
#include "redeem/redeem_presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/s_data_manager.h"
#include "platform/base64.h"
#include "redeem/redeem_fixture.h"
#include "support/log_capture.h"

namespace hd {
namespace {

using testing::Answers;
using G = RedeemGameType;

// Exercises the exchange presenter through its public calls, with balances, catalogue, clock and
// SDK answers set by the fixture. An exchange test fills the balances, asks AllowDoRedeem and
// DoRedeem, then compares balances, orders and events with what was there before. The decoding
// helpers read the records back out of the settings store, so a test can tell a value held in
// memory from one that was written. The partner-game tests share static DiamondIconManager state
// and stored settings, so a test that wants a fresh derivation has to clear both first.
class RedeemPresenterTest : public testing::RedeemFixture {
 protected:
  /// Counts OnCashOutOk while alive.
  int CashOutEvents() const { return _cashOuts; }
  // Registers under this fixture's address, which is the owner that the destructor passes to
  // Remove. A test has to call it before the exchange it wants counted.
  void CountCashOuts() {
    redeem->listener.OnCashOutOk(this, [this] { ++_cashOuts; });
  }
  // The callback captures this and writes _cashOuts, so it has to be unregistered while the
  // members still exist. The destructor body runs before member destruction, which gives that
  // order.
  ~RedeemPresenterTest() override { redeem->listener.Remove(this); }

  /// The RedeemData record as the store holds it (after a save), decoded.
  std::optional<RedeemData> StoredRedeemData() const {
    // A missing key reads as the empty default. That case, bad base64 and bad JSON all come back
    // as nullopt, so a caller learns that there is no usable record but not why.
    const std::string text = store->GetString("RedeemData", "");
    if (text.empty()) return std::nullopt;
    auto json = base64::Decode(text);
    if (!json) return std::nullopt;
    RedeemData out;
    // FromJsonText returns an error when it fails, so a truthy result here means failure, the
    // reverse of the Decode check above.
    if (record_json::FromJsonText(*json, out)) return std::nullopt;
    return out;
  }
  // Decodes like StoredRedeemData. The flush test calls it in the middle of an exchange to see
  // which gold value the store holds at that moment.
  std::optional<GameData> StoredGameData() const {
    const std::string text = store->GetString("GameData", "");
    if (text.empty()) return std::nullopt;
    auto json = base64::Decode(text);
    if (!json) return std::nullopt;
    GameData out;
    if (record_json::FromJsonText(*json, out)) return std::nullopt;
    return out;
  }

 private:
  int _cashOuts = 0;
};

// --- catalogue ---

TEST_F(RedeemPresenterTest, DefaultCatalogueShowsEveryEntryWithProgressAndTabIcon) {
  // These balances make the ratios easy to check: 150000 diamonds against a target of 100000 give
  // 1.5, and 1000000 gold against 2000000 gives 0.5.
  reward->SetDiamond(150000);
  reward->SetGold(1000000);
  const std::vector<RedeemShowEntry> list = redeem->GetRedeemShowList();
  // Fatal on purpose, because the lines below index the list directly.
  ASSERT_EQ(list.size(), 4u);
  std::vector<int32_t> ids;
  for (const auto& e : list)
    ids.push_back(e.redeemId);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4}));  // equal index keeps catalogue order
  EXPECT_EQ(list[0].outType, OutType::Diamond);
  EXPECT_EQ(list[0].curCount, 150000);
  EXPECT_DOUBLE_EQ(list[0].progress, 1.5);  // not clamped
  EXPECT_EQ(list[0].target, 100000);
  EXPECT_EQ(list[0].tabIcon, "ui://Redeems/ico_Diamond");
  EXPECT_EQ(list[1].tabIcon, "ui://Redeems/ico_Gold");
  EXPECT_DOUBLE_EQ(list[1].progress, 0.5);
}

TEST_F(RedeemPresenterTest, TaskEntriesShowOnlyWithTheSdkSwitchAndListSortsStablyByIndex) {
  // The columns are redeem id, out type, reward value, target and sort index. Entry 7 is the task
  // entry (type 3) and has the highest index, 2.
  UseRedeemList({{7, 3, 5, 100, 2}, {8, 1, 1, 10, 1}, {9, 2, 1, 10, 1}, {10, 1, 1, 10, 0}});
  gameData().historyPerfectCount = 150;
  auto ids = [this] {
    std::vector<int32_t> out;
    for (const auto& e : redeem->GetRedeemShowList())
      out.push_back(e.redeemId);
    return out;
  };
  // Entry 10 leads with index 0. Entries 8 and 9 share index 1 and stay in catalogue order, while
  // 7 is filtered out.
  EXPECT_EQ(ids(), (std::vector<int32_t>{10, 8, 9}));
  // The switch is read while the list is built, so the same catalogue gives a different list on
  // the next call without a new sub-version.
  Player::gameSdkData().showAddRedeem = true;
  EXPECT_EQ(ids(), (std::vector<int32_t>{10, 8, 9, 7}));
  const auto task = redeem->GetRedeemShowEntry(7);
  ASSERT_TRUE(task);
  // A task entry takes its current count from historyPerfectCount, and the 150 is reported as it
  // is although the target is 100.
  EXPECT_EQ(task->curCount, 150);
  EXPECT_EQ(task->tabIcon, "ui://Redeems/ico_Task");
}

TEST_F(RedeemPresenterTest, CacheFollowsSubVersionAndLaterDuplicateIdReplacesInPlace) {
  // The last argument is the sub-version. The third row reuses id 1, so it overwrites the first
  // row's values (10 becomes 30) but keeps the first position, giving the order 1, 2 and not 2, 1.
  UseRedeemList({{1, 1, 10, 100, 0}, {2, 2, 20, 200, 0}, {1, 1, 30, 300, 0}}, 5);
  const RedeemEntry* first = redeem->GetRedeemItem(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rewardVal, 30);
  std::vector<int32_t> ids;
  for (const auto& e : redeem->GetRedeemShowList())
    ids.push_back(e.redeemId);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
  // An unknown id yields a null pointer, so callers must check before they dereference.
  EXPECT_EQ(redeem->GetRedeemItem(3), nullptr);

  // Same sub-version: the cache stands even though the document object changed.
  UseRedeemList({{3, 1, 1, 1, 0}}, 5);
  EXPECT_EQ(redeem->GetRedeemItem(3), nullptr);
  // Entry 2 is no longer in the document, yet it is still found: lookups go to the cache built for
  // sub-version 5.
  EXPECT_NE(redeem->GetRedeemItem(2), nullptr);
  // A new sub-version rebuilds it.
  UseRedeemList({{3, 1, 1, 1, 0}}, 6);
  EXPECT_NE(redeem->GetRedeemItem(3), nullptr);
  // The rebuild replaces the cache and does not merge into it, so ids that the new catalogue lacks
  // disappear.
  EXPECT_EQ(redeem->GetRedeemItem(2), nullptr);
}

TEST_F(RedeemPresenterTest, UnknownShowEntryIsLoggedNotThrown) {
  // The capture has to exist before the call, or the error line would be missed.
  testing::LogCapture logs;
  EXPECT_FALSE(redeem->GetRedeemShowEntry(99));
  ASSERT_EQ(logs.Errors().size(), 1u);
}

TEST_F(RedeemPresenterTest, RewardValPerGame) {
  const auto entry = redeem->GetRedeemShowEntry(1);  // diamond entry, face value 100
  ASSERT_TRUE(entry);
  const struct {
    int32_t game;
    // With a face value of 100 the factors are 100 for game 2, 45 for game 1, 68 for game 3 and 10
    // for game 9. The ids 0, 10 and -1 have no factor and show the face value unchanged.
    int64_t shown;
  } cases[] = {{2, 10000}, {1, 4500}, {3, 6800}, {9, 1000}, {0, 100}, {10, 100}, {-1, 100}};
  for (const auto& c : cases)
    EXPECT_EQ(entry->GetRewardValWithGameID(c.game), c.shown) << "game " << c.game;
}

TEST_F(RedeemPresenterTest, MinTargetsOverDiamondEntries) {
  // Entry 1 sets both minimums here with its target of 100000 and reward value of 100. Entry 3,
  // also paid in diamonds, is higher with 150000 and 150.
  EXPECT_EQ(RedeemPresenter::minTargetDiamond(), 100000);
  EXPECT_EQ(RedeemPresenter::minTargetCash(), 100);
  UseRedeemList({{1, 1, 10, 100, 0}, {2, 3, 20, 200, 0}});
  // This catalogue has a gold and a task entry but none for diamonds. Both functions then return
  // the largest int32 value and not 0, so an empty set does not look like a target that is already
  // reached.
  EXPECT_EQ(RedeemPresenter::minTargetDiamond(), 2147483647);
  EXPECT_EQ(RedeemPresenter::minTargetCash(), 2147483647);
}

// --- exchange refusals ---

struct RefusalCase {
  // Also used as the gtest parameter name, so it must be unique and may hold only letters, digits
  // and underscores.
  const char* name;
  // Runs after the test has filled the balances, so a case states just the one condition it takes
  // away.
  std::function<void(RewardPresenter&)> setup;
  int32_t redeemId;
  ResultCode allow;
  /// DoRedeem's answer when it differs from AllowDoRedeem's.
  std::optional<ResultCode> doRedeem = std::nullopt;
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// Combines the redeem fixture with the case parameter, so that a refusal case starts from the same
// set-up as the plain tests.
class RedeemRefusalTest : public RedeemPresenterTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

// Runs both entry points on one prepared state. Balances, orders and event count are compared
// after the second call, so a side effect of either would show.
TEST_P(RedeemRefusalTest, AllowAndDoRedeemRefuseWithoutEffect) {
  const RefusalCase& c = GetParam();
  // Enough of everything unless the case takes it away.
  reward->SetGold(5000000);
  reward->SetDiamond(500000);
  gameData().historyPerfectCount = 1000;
  c.setup(*reward);
  // Taken after setup, because a case may have lowered a balance itself. Diamonds are compared in
  // atoms so that a lost fraction would be noticed too.
  const int64_t gold = reward->gold();
  const int64_t atoms = reward->atomDiamond();
  CountCashOuts();

  EXPECT_EQ(redeem->AllowDoRedeem(c.redeemId), c.allow);
  // A case without its own doRedeem value expects both calls to agree. NegativeCost is the row
  // that sets one.
  EXPECT_EQ(redeem->DoRedeem(c.redeemId, "12345"), c.doRedeem.value_or(c.allow));
  EXPECT_EQ(reward->gold(), gold);
  EXPECT_EQ(reward->atomDiamond(), atoms);
  EXPECT_TRUE(redeemData().cashOutRecords.empty());
  EXPECT_EQ(CashOutEvents(), 0);
}

// A row gives name, setup, redeem id, the answer of AllowDoRedeem and, where it differs, that of
// DoRedeem. NetworkDownBeatsUnknownId fixes the order of the checks: with both conditions true the
// network error is reported. The gold row is one unit short of the 2000000 cost.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedeemRefusalTest,
    ::testing::Values(RefusalCase{"NetworkDown", [](auto&) { Answers().networkOk = false; }, 3,
                                  ResultCode::NetworkError},
                      RefusalCase{"NetworkDownBeatsUnknownId",
                                  [](auto&) { Answers().networkOk = false; }, 99,
                                  ResultCode::NetworkError},
                      RefusalCase{"UnknownId", [](auto&) {}, 99, ResultCode::Error},
                      RefusalCase{"NotEnoughGold", [](RewardPresenter& r) { r.SetGold(1999999); },
                                  2, ResultCode::NotEnoughGold},
                      RefusalCase{"NotEnoughDiamond",
                                  [](RewardPresenter& r) {
                                    // 149999.9999 diamonds: the fraction does not count.
                                    r.SetAtomDiamond(int64_t{150000} * 10000 - 1);
                                  },
                                  3, ResultCode::NotEnoughDiamond},
                      RefusalCase{"TaskNotReached",
                                  [](auto&) {
                                    // These lambdas have no this, so the fixture's helpers are
                                    // called as static members. The count of 99 is one below the
                                    // target of 100.
                                    testing::RedeemFixture::UseRedeemList({{7, 3, 5, 100, 0}});
                                    testing::RedeemFixture::gameData().historyPerfectCount = 99;
                                  },
                                  7, ResultCode::TargetNotReached},
                      RefusalCase{"OutTypeZero",
                                  [](auto&) {
                                    // Out types 1 to 3 are gold, diamond and task. This row sits
                                    // just below that range and OutTypeFour just above it.
                                    testing::RedeemFixture::UseRedeemList({{7, 0, 5, 1, 0}});
                                  },
                                  7, ResultCode::Error},
                      RefusalCase{"OutTypeFour",
                                  [](auto&) {
                                    testing::RedeemFixture::UseRedeemList({{7, 4, 5, 1, 0}});
                                  },
                                  7, ResultCode::Error},
                      // A negative target passes the balance check but must not turn into a credit.
                      RefusalCase{"NegativeCost",
                                  [](auto&) {
                                    // Gold of 5000000 is at least -100, so AllowDoRedeem answers
                                    // Ok. Subtracting -100 would add 100 gold, and the test's
                                    // unchanged-balance check rules that out.
                                    testing::RedeemFixture::UseRedeemList({{7, 1, 5, -100, 0}});
                                  },
                                  7, ResultCode::Ok, ResultCode::Error}),
    [](const auto& info) { return std::string(info.param.name); });

// DoRedeem's own refusals come after the AllowDoRedeem checks passed.
TEST_F(RedeemPresenterTest, DoRedeemRefusesBeforePayingWhenNoOrderCouldBeRecorded) {
  // Covers the 2000000 cost of entry 2 in every row, so the refusals below cannot come from the
  // balance.
  reward->SetGold(5000000);
  CountCashOuts();
  const struct {
    const char* name;
    int64_t time;
    // Built with an explicit length of 4 from raw bytes. 0xff cannot occur in UTF-8, and 0xe4
    // opens a three-byte character of which just two bytes are present.
    std::string input;
    ResultCode expected;
  } cases[] = {
      {"no time yet", 0, "12345", ResultCode::Error},
      {"not UTF-8", kNow, std::string("12\xff\xfe", 4), ResultCode::PleaseCheckTheFormat},
      {"truncated UTF-8", kNow, std::string("12\xe4\xb8", 4), ResultCode::PleaseCheckTheFormat},
  };
  for (const auto& c : cases) {
    // Set again for each row, since the first one leaves the clock at 0. An order key contains the
    // time, so without a time no order can be keyed.
    Player::Instance().OnTimeUpdate(c.time);
    // AllowDoRedeem receives no account text and also accepts a zero clock, so its Ok does not
    // promise that DoRedeem will succeed.
    EXPECT_EQ(redeem->AllowDoRedeem(2), ResultCode::Ok) << c.name;
    EXPECT_EQ(redeem->DoRedeem(2, c.input), c.expected) << c.name;
    // The refusal has to come before the debit. Otherwise the player would lose 2000000 gold with
    // no order to show for it.
    EXPECT_EQ(reward->gold(), 5000000) << c.name;
    EXPECT_TRUE(redeemData().cashOutRecords.empty()) << c.name;
  }
  EXPECT_EQ(CashOutEvents(), 0);
}

// --- exchange ---

TEST_F(RedeemPresenterTest, DiamondExchangeRecordsOneOrderAndDebitsExactlyTheCost) {
  // Exactly the target of entry 3, so the test also shows that a balance equal to the cost is
  // enough and ends at zero.
  reward->SetDiamond(150000);
  CountCashOuts();
  EXPECT_EQ(redeem->AllowDoRedeem(3), ResultCode::Ok);
  EXPECT_EQ(redeem->DoRedeem(3, "12345"), ResultCode::Ok);
  EXPECT_EQ(reward->diamond(), 0);
  ASSERT_EQ(redeemData().cashOutRecords.size(), 1u);
  // This binds references into the live map, so the record is read in place and not copied.
  const auto& [key, record] = *redeemData().cashOutRecords.begin();
  // The key joins two numbers and the creation second. The middle number is not the out type: this
  // order has collectType 2, yet the key reads 3_3.
  EXPECT_EQ(key, "3_3_1700000000");
  EXPECT_EQ(record.orderKey, key);
  EXPECT_EQ(record.redeemId, 3);
  EXPECT_EQ(record.createTime, kNow);
  EXPECT_EQ(record.centerText, "12345");
  EXPECT_EQ(record.collectType, 2);
  // Target and reward value are written into the order itself, so the record can be read without
  // looking the entry up again.
  EXPECT_EQ(record.collectTarget, 150000);
  EXPECT_EQ(record.rewardVal, 150);
  EXPECT_EQ(CashOutEvents(), 1);
  EXPECT_TRUE(redeem->HasRedeemOut(OutType::Diamond));
  EXPECT_FALSE(redeem->HasRedeemOut(OutType::Gold));
}

TEST_F(RedeemPresenterTest, EachOutTypeDebitsOnlyItsCost) {
  UseRedeemList({{1, 1, 200, 2000000, 0}, {2, 2, 100, 100000, 0}, {3, 3, 5, 300, 0}});
  const struct {
    int32_t id;
    int64_t goldAfter;
    // One diamond is 10000 atoms. From 120000 diamonds and 5 atoms, the second row takes 100000
    // whole diamonds and leaves 20000, with the 5 atoms gone.
    int64_t atomsAfter;
  } cases[] = {
      {1, 500000, 120000 * 10000 + 5},  // gold: diamonds untouched, fraction kept
      {2, 500000, 20000 * 10000},       // whole diamonds: the fraction is dropped
      {3, 500000, 20000 * 10000},       // task: nothing deducted
  };
  // Set once before the loop. The rows build on each other, so gold drops from 2500000 to 500000
  // in the first and must stay there in the other two.
  reward->SetGold(2500000);
  reward->SetAtomDiamond(int64_t{120000} * 10000 + 5);
  gameData().historyPerfectCount = 300;
  size_t orders = 0;
  for (const auto& c : cases) {
    Player::Instance().OnTimeUpdate(kNow + c.id);
    EXPECT_EQ(redeem->DoRedeem(c.id, "acct"), ResultCode::Ok) << c.id;
    EXPECT_EQ(reward->gold(), c.goldAfter) << c.id;
    EXPECT_EQ(reward->atomDiamond(), c.atomsAfter) << c.id;
    // The counter goes up before the comparison, so each row has to add exactly one order,
    // including the task row that costs nothing.
    EXPECT_EQ(redeemData().cashOutRecords.size(), ++orders) << c.id;
  }
  // The perfect count is a threshold and not a currency, so redeeming a task leaves it alone.
  EXPECT_EQ(gameData().historyPerfectCount, 300);
  EXPECT_TRUE(redeem->HasRedeemOut(OutType::Task));
}

TEST_F(RedeemPresenterTest, TwoExchangesInOneSecondKeepTwoOrders) {
  // Pays for exactly two exchanges at 2000000. The clock is not moved between them, so both would
  // get the same key.
  reward->SetGold(4000000);
  EXPECT_EQ(redeem->DoRedeem(2, "a"), ResultCode::Ok);
  EXPECT_EQ(redeem->DoRedeem(2, "b"), ResultCode::Ok);
  EXPECT_EQ(reward->gold(), 0);
  ASSERT_EQ(redeemData().cashOutRecords.size(), 2u);
  EXPECT_EQ(redeemData().cashOutRecords.at("2_2_1700000000").centerText, "a");
  // The second order gets the suffix _2. Without it the map entry of the first order would be
  // overwritten although both were paid for.
  EXPECT_EQ(redeemData().cashOutRecords.at("2_2_1700000000_2").centerText, "b");
  EXPECT_EQ(redeemData().cashOutRecords.at("2_2_1700000000_2").orderKey, "2_2_1700000000_2");
}

TEST_F(RedeemPresenterTest, ExchangeIsWrittenAndFlushedAsOneUnitBeforeReturning) {
  reward->SetGold(5000000);
  // Settles whatever SetGold left to be saved, so the flush counted below belongs to the exchange
  // alone.
  SDataManager::FlushIfNeeded();
  const int flushesBefore = store->flushCount();
  // Starts at an impossible count, so the comparison below also fails if the hook never runs.
  int flushesAtHook = -1;
  std::optional<GameData> storedAtHook;
  // The hook sits between taking the gold and adding the order. That is the point where a
  // premature save would leave a debit without its order on disk.
  RedeemPresenter::testHookAfterDebit = [&] {
    flushesAtHook = store->flushCount();
    storedAtHook = StoredGameData();
  };
  ASSERT_EQ(redeem->DoRedeem(2, "acct"), ResultCode::Ok);
  // Between the debit and the order nothing reached the store, let alone disk.
  EXPECT_EQ(flushesAtHook, flushesBefore);
  // Either no game record has been stored yet, or it still holds the 5000000 from before the
  // debit. Seeing 3000000 here would mean that half of the exchange had been written.
  EXPECT_TRUE(!storedAtHook || storedAtHook->gold == 5000000);
  // Both records written, then one flush, before DoRedeem returned.
  EXPECT_EQ(store->flushCount(), flushesBefore + 1);
  const auto game = StoredGameData();
  const auto orders = StoredRedeemData();
  ASSERT_TRUE(game && orders);
  EXPECT_EQ(game->gold, 3000000);
  ASSERT_EQ(orders->cashOutRecords.size(), 1u);
  EXPECT_EQ(orders->cashOutRecords.begin()->second.collectTarget, 2000000);
}

TEST_F(RedeemPresenterTest, TypedAccountTextIsKeptOnlyAsCenterTextAndCappedAtACharacter) {
  // Enough gold for the five rows at 2000000 each.
  reward->SetGold(int64_t{2000000} * 5);
  // Mixes characters that mean something to SQL, printf, file paths and JSON. The text is expected
  // back byte for byte, so escaping must happen in the encoding and not by altering the input.
  const std::string hostile = "'; DROP TABLE settings;--\n%s%n%x ../../etc/passwd \"}\\";
  // 2-byte characters: an odd cap would split one.
  std::string longText;
  // Gives 400 bytes of two-byte characters. With the leading "x" in the last row, characters begin
  // at odd offsets, so an even byte cap would fall inside one. The kept text is then "x" plus the
  // cap minus 2 bytes, one byte under the cap.
  for (int i = 0; i < 200; ++i)
    longText += "\xc3\xa9";
  const struct {
    std::string input;
    std::string kept;
  } cases[] = {
      {hostile, hostile},
      {"", ""},
      {std::string(RedeemPresenter::kMaxCenterTextBytes, '7'),
       std::string(RedeemPresenter::kMaxCenterTextBytes, '7')},
      {std::string(RedeemPresenter::kMaxCenterTextBytes + 50, '7'),
       std::string(RedeemPresenter::kMaxCenterTextBytes, '7')},
      {"x" + longText, "x" + longText.substr(0, RedeemPresenter::kMaxCenterTextBytes - 2)},
  };
  int64_t time = kNow;
  for (const auto& c : cases) {
    // Counts the stored keys so that an extra key named after the typed text would show up as
    // growth.
    const auto keysBefore = store->Entries().size();
    // A new second for each row gives each order a key without a suffix, which is why the test can
    // build the key itself. The first row runs at kNow + 1.
    Player::Instance().OnTimeUpdate(++time);
    ASSERT_EQ(redeem->DoRedeem(2, c.input), ResultCode::Ok);
    const std::string key = "2_2_" + std::to_string(time);
    ASSERT_TRUE(redeemData().cashOutRecords.contains(key));
    EXPECT_EQ(redeemData().cashOutRecords.at(key).centerText, c.kept);
    EXPECT_LE(c.kept.size(), RedeemPresenter::kMaxCenterTextBytes);
    // The text shapes no stored key: only the records' own keys exist.
    for (const auto& [k, v] : store->Entries())
      EXPECT_TRUE(k == "GameData" || k == "RedeemData") << k;
    EXPECT_LE(store->Entries().size(), std::max<size_t>(keysBefore, 2));
    // And it survives a save and a reload unchanged.
    const auto stored = StoredRedeemData();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cashOutRecords.at(key).centerText, c.kept);
  }
}

// --- partner-game choice ---

TEST_F(RedeemPresenterTest, SubmitSelectionFillsMiddleThenLeftThenRight) {
  // The flag is cleared first so that the check after the first pick can be put down to that pick.
  redeemOption().isDirty = false;
  // The slots are left, middle, right with 0 for empty. Picking 5, 2, 7 goes {0,5,0}, {2,5,0},
  // {2,5,7}. The result is false for stored and refused picks alike, so the test judges by the
  // list and the dirty flag.
  EXPECT_FALSE(redeem->SubmitSelection(5));
  EXPECT_TRUE(redeemOption().isDirty);
  EXPECT_FALSE(redeem->SubmitSelection(2));
  EXPECT_FALSE(redeem->SubmitSelection(7));
  EXPECT_EQ(redeem->selectGameList(), (std::array<int32_t, 3>{2, 5, 7}));
  redeemOption().isDirty = false;
  // The slots are full, so the fourth pick replaces nothing and does not mark the record for
  // saving.
  EXPECT_FALSE(redeem->SubmitSelection(9));
  EXPECT_EQ(redeem->selectGameList(), (std::array<int32_t, 3>{2, 5, 7}));
  EXPECT_FALSE(redeemOption().isDirty);
  EXPECT_EQ(redeem->selectGameCount(), 3);
  // The first pick is read from the middle slot, not from the left end of the list.
  EXPECT_EQ(redeem->firstSelectGameType(), 5);
  EXPECT_TRUE(redeem->HasSelectGame(7));
  EXPECT_FALSE(redeem->HasSelectGame(9));

  redeem->ClearSelectGameData_Test();
  EXPECT_FALSE(redeem->HasSelectGame());
  EXPECT_FALSE(redeem->SubmitSelection(12));  // not a partner game
  EXPECT_FALSE(redeem->HasSelectGame());
}

TEST_F(RedeemPresenterTest, NewPlayerChoosesForGoodAndOldPlayerKeepsTheFixedList) {
  // Expected before anything is chosen, and the dirty flag checked next shows that the record is
  // waiting to be saved.
  EXPECT_TRUE(redeem->IsShowSelectGame());
  EXPECT_TRUE(redeemOption().isDirty);
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "FF");
  EXPECT_EQ(redeem->GetGameList(), (std::array<G, 3>{G::RB, G::FF, G::LOL}));
  // Claiming the reward later does not leave the regime.
  redeem->SetIsReceiveGuideVal(true);
  // Runs initialisation again to show that the regime is kept and not worked out anew from the
  // claimed flag.
  redeem->OnInit();
  EXPECT_TRUE(redeem->IsShowSelectGame());

  // Both steps are needed to start afresh: one drops the static state, the other the stored
  // settings.
  DiamondIconManager::ResetForTesting();
  store->DeleteAll();
  OldPlayer();
  EXPECT_FALSE(redeem->IsShowSelectGame());
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "FF");
  // The same main game FF gives different neighbours here: ML and RB, where the choose regime had
  // RB and LOL.
  EXPECT_EQ(redeem->GetGameList(), (std::array<G, 3>{G::ML, G::FF, G::RB}));
  // Forced for the old look, not derived: nothing stored.
  EXPECT_EQ(Setting("MainPushGameId"), "<unset>");
}

TEST_F(RedeemPresenterTest, AdSetNamingAGameMakesItTheMainGame) {
  // ML begins at offset 2 of the ad set and RB at offset 5. The earliest match wins.
  AttributedInstall("x_ML_RB_y");
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "ML");  // position 2 beats RB's 5
  EXPECT_EQ(Setting("MainPushGameOK"), "2");
  EXPECT_EQ(Setting("MainPushGameId"), "ML");
  EXPECT_TRUE(DiamondIconManager::isMainPushGameML());
  EXPECT_FALSE(DiamondIconManager::isMainPushGameRB());
  EXPECT_TRUE(DiamondIconManager::IsAttributionUser());
  // New player in the choose regime: the attributed game in the middle, defaults around it.
  EXPECT_EQ(redeem->GetGameList(), (std::array<G, 3>{G::RB, G::ML, G::FF}));
  // Derived once: a later SDK answer changes nothing.
  AttributedInstall("x_RB_y");
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "ML");
  // The second ad set no longer names ML, so the player stops counting as attributed although the
  // stored main game stays.
  EXPECT_FALSE(DiamondIconManager::IsAttributionUser());
}

TEST_F(RedeemPresenterTest, AdSetChoiceTable) {
  const struct {
    const char* mediaSource;
    const char* adSet;
    const char* main;
    bool matched;
  } cases[] = {
      {"BrightReach_int", "camp_RB_FF", "RB", true},
      {"brightreach", "FF_RB", "FF", true},
      {"xbrightreachx", "CD-LOL", "CD", true},
      {"BrightReach_int", "x_ml_y", "FF", false},  // codes are case-sensitive
      {"other_network", "x_ML_y", "FF", false},    // not the attribution network
      {"", "x_ML_y", "FF", false},
      {"BrightReach_int", "", "FF", false},
  };
  for (const auto& c : cases) {
    // The derived game is stored and would decide the following rows, so state and store are
    // cleared before the next answers are set.
    DiamondIconManager::ResetForTesting();
    store->DeleteAll();
    Answers().mediaSource = c.mediaSource;
    Answers().adSet = c.adSet;
    EXPECT_EQ(DiamondIconManager::mainPushGameId(), c.main) << c.adSet;
    // A match leaves "2" behind, while the fallback to FF stores the game id alone. This setting
    // therefore tells a matched FF from a default FF.
    EXPECT_EQ(Setting("MainPushGameOK"), c.matched ? "2" : "<unset>") << c.adSet;
    EXPECT_EQ(Setting("MainPushGameId"), c.main) << c.adSet;
    EXPECT_EQ(DiamondIconManager::IsAttributionUser(), c.matched) << c.adSet;
  }
}

TEST_F(RedeemPresenterTest, StoredSettingsDecideTheMainGame) {
  store->SetString("MainPushGameId", "LOL");
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "LOL");
  store->SetString("SelectMainGameId", "PM");  // the player's choice always wins
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "PM");
  // Removing the player's choice brings LOL back, so the choice lies on top of MainPushGameId and
  // does not overwrite it.
  store->Delete("SelectMainGameId");
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "LOL");

  DiamondIconManager::ResetForTesting();
  store->DeleteAll();
  store->SetString("MainPushGameId", "nonsense");  // ignored, derived afresh
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "FF");
  EXPECT_EQ(Setting("MainPushGameId"), "FF");
}

// FF stands left and RB right of the main game. When the main game is FF or RB itself, ML goes
// left and the other of the two goes right. The unknown code XX gets the same list as FF.
TEST_F(RedeemPresenterTest, FixedListByMainGameOutsideTheChooseRegime) {
  const struct {
    const char* main;
    std::array<G, 3> list;
  } cases[] = {
      {"RB", {G::ML, G::RB, G::FF}},   {"FF", {G::ML, G::FF, G::RB}}, {"ML", {G::FF, G::ML, G::RB}},
      {"LOL", {G::FF, G::LOL, G::RB}}, {"PM", {G::FF, G::PM, G::RB}}, {"BS", {G::FF, G::BS, G::RB}},
      {"LM", {G::FF, G::LM, G::RB}},   {"CC", {G::FF, G::CC, G::RB}}, {"CD", {G::FF, G::CD, G::RB}},
      {"XX", {G::ML, G::FF, G::RB}},
  };
  OldPlayer();
  for (const auto& c : cases) {
    // The player's choice outranks the derived game, so overwriting this one setting is enough and
    // no reset is needed between rows.
    store->SetString("SelectMainGameId", c.main);
    EXPECT_EQ(redeem->GetGameList(), c.list) << c.main;
  }
}

// Attribution changes the neighbours. LOL outside the choose regime gives RB, LOL, FF here, but
// FF, LOL, RB in the fixed list without attribution. For RB, FF and ML the list also depends on
// the regime.
TEST_F(RedeemPresenterTest, AttributedListByMainGame) {
  const struct {
    const char* main;
    bool chooseRegime;
    std::array<G, 3> list;
  } cases[] = {
      {"RB", false, {G::ML, G::RB, G::FF}},   {"RB", true, {G::FF, G::RB, G::LOL}},
      {"FF", false, {G::ML, G::FF, G::RB}},   {"FF", true, {G::RB, G::FF, G::LOL}},
      {"ML", false, {G::FF, G::ML, G::RB}},   {"ML", true, {G::RB, G::ML, G::FF}},
      {"LOL", false, {G::RB, G::LOL, G::FF}}, {"CD", true, {G::RB, G::CD, G::FF}},
      {"BS", false, {G::RB, G::BS, G::FF}},
  };
  for (const auto& c : cases) {
    if (c.chooseRegime) {
      NewPlayer();
    } else {
      OldPlayer();
    }
    // Clears the previous row's settings before this row's are written. Doing it later would erase
    // the SelectMainGameId set below.
    store->DeleteAll();
    // The ad set names the game the player also chose: an attributed install.
    AttributedInstall(std::string("cmp_") + c.main);
    store->SetString("SelectMainGameId", c.main);
    // Fatal, because without attribution the lists below would be checked against the wrong table.
    ASSERT_TRUE(DiamondIconManager::IsAttributionUser()) << c.main;
    EXPECT_EQ(redeem->GetGameList(), c.list) << c.main << " choose " << c.chooseRegime;
  }
}

// A filled slot is shown as stored. An empty one depends on the middle game: around FF the
// defaults are RB and LOL, around RB they are FF and LOL, and around the others tested they are RB
// and FF. So {0,1,0} becomes RB, ML, FF.
TEST_F(RedeemPresenterTest, ChooseRegimeShowsTheStoredChoiceWithDefaultsInEmptySlots) {
  const struct {
    std::vector<int32_t> stored;
    std::array<G, 3> list;
  } cases[] = {
      {{0, 0, 0}, {G::RB, G::FF, G::LOL}}, {{0, 1, 0}, {G::RB, G::ML, G::FF}},
      {{0, 4, 0}, {G::RB, G::LOL, G::FF}}, {{2, 5, 7}, {G::FF, G::PM, G::LM}},
      {{0, 2, 4}, {G::RB, G::FF, G::LOL}}, {{4, 2, 3}, {G::LOL, G::FF, G::RB}},
      {{0, 3, 0}, {G::FF, G::RB, G::LOL}},
  };
  for (const auto& c : cases) {
    // Writes the record directly and so bypasses the filling order of SubmitSelection. That allows
    // states such as {0,2,4} with an empty left slot.
    redeemData().selectGameList = c.stored;
    EXPECT_EQ(redeem->GetGameList(), c.list) << ::testing::PrintToString(c.stored);
  }
}

TEST_F(RedeemPresenterTest, SetGameIdStoresTheChoiceAndRaisesChooseGameChanges) {
  int changes = 0;
  redeem->listener.OnChooseGameChanges(this, [&] { ++changes; });
  // The first read of the look sets the icon game from the main game.
  EXPECT_TRUE(DiamondIconManager::useDefaultIcon());
  EXPECT_EQ(DiamondIconManager::GetGameId(), "ff");
  EXPECT_EQ(changes, 1);
  // The icon game taken from the main game is not a choice by the player, so it must not be stored
  // as one.
  EXPECT_EQ(Setting("SelectMainGameId"), "<unset>");

  // With true the id is stored in upper case and becomes the main game, while GetGameId reports it
  // in lower case.
  DiamondIconManager::SetGameId("rb", true);
  EXPECT_EQ(DiamondIconManager::GetGameId(), "rb");
  EXPECT_FALSE(DiamondIconManager::useDefaultIcon());
  EXPECT_EQ(Setting("SelectMainGameId"), "RB");
  EXPECT_EQ(DiamondIconManager::mainPushGameId(), "RB");
  EXPECT_TRUE(SDataManager::needFlushData());
  EXPECT_EQ(changes, 2);

  // With false just the icon changes. The stored choice stays RB, so this look does not outlive
  // the settings.
  DiamondIconManager::SetGameId("ML", false);
  EXPECT_TRUE(DiamondIconManager::useDefaultIcon());
  EXPECT_EQ(DiamondIconManager::GetGameId(), "ml");
  EXPECT_EQ(Setting("SelectMainGameId"), "RB");
  EXPECT_EQ(changes, 3);
  // The callback refers to the local counter, so it is removed before that counter goes out of
  // scope.
  redeem->listener.Remove(this);
}

TEST_F(RedeemPresenterTest, GameShowListMapsThroughTheCatalogueAndSurvivesAMissingGame) {
  const auto shown = redeem->GetGameShowList();  // new player: RB, FF, LOL
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].type, G::RB);
  EXPECT_EQ(shown[0].index, 3);
  EXPECT_EQ(shown[0].id, 3);
  EXPECT_EQ(shown[0].banner, "ui://Redeems/banner-RB");
  EXPECT_EQ(shown[0].style, "ui://Redeems/游戏风格-RB");
  EXPECT_EQ(shown[1].id, 2);  // looked up by the type's value
  EXPECT_TRUE(shown[1].name.empty());

  const auto all = redeem->GetAllGameShowList();
  ASSERT_EQ(all.size(), 9u);
  EXPECT_EQ(all[0].type, G::FF);
  EXPECT_EQ(all[2].type, G::PM);

  GameCoreConfig config = GameCoreConfig::BuiltIn();
  RedeemConfig redeemConfig;
  // The catalogue is keyed by the game number as text, so this removes RB while the list still
  // asks for it.
  redeemConfig.gameList.erase("3");
  config.redeemConfig = redeemConfig;
  UseConfig(config);
  // Created after the configuration is swapped, so the one error counted belongs to
  // GetGameShowList.
  testing::LogCapture logs;
  const auto patched = redeem->GetGameShowList();
  ASSERT_EQ(patched.size(), 3u);
  // The banner is still right without a catalogue entry, and the list keeps its three items, so
  // the page does not shrink.
  EXPECT_EQ(patched[0].banner, "ui://Redeems/banner-RB");
  EXPECT_EQ(logs.Errors().size(), 1u);
}

TEST_F(RedeemPresenterTest, StoredSelectionOfTheWrongLengthIsKeptAndRepaired) {
  redeemData() = RedeemData{};
  redeemData().selectGameList = {2, 5};
  // A text that is no encoded record shows that the backup copies the stored string as it stands
  // and does not re-encode the record in memory.
  store->SetString("RedeemData", "kept-as-is");
  testing::LogCapture logs;
  redeem->OnInit();
  // The short list is padded with 0, the mark for an empty slot, so the picks 2 and 5 keep their
  // places. The middle pick 5 is then shown as PM.
  EXPECT_EQ(redeem->selectGameList(), (std::array<int32_t, 3>{2, 5, 0}));
  EXPECT_EQ(redeemData().selectGameList.size(), 3u);
  ASSERT_EQ(logs.Errors().size(), 1u);
  EXPECT_EQ(Setting("RedeemData.corrupt"), "kept-as-is");
  EXPECT_EQ(redeem->GetGameList()[1], G::PM);
}

TEST_F(RedeemPresenterTest, CountryCodeIsRecordedOnceFromTheSdk) {
  redeem->EnterMainScene();
  // An empty answer is not recorded as the country, otherwise the later "BR" would be ignored.
  EXPECT_EQ(redeem->countryCode(), "");  // the SDK knows none yet: try again next time
  Answers().region = "BR";
  redeem->EnterMainScene();
  EXPECT_EQ(redeem->countryCode(), "BR");
  Answers().region = "DE";
  redeem->EnterMainScene();
  // Once a code is recorded, a different SDK answer no longer replaces it.
  EXPECT_EQ(redeem->countryCode(), "BR");
}

TEST_F(RedeemPresenterTest, RegionThatIsNotAShortTextIsNotStored) {
  // One value has a byte that is not valid UTF-8, the other is 40 characters long. Either one is
  // dropped entirely and not cut down.
  for (const std::string& bad : {std::string("B\xffR"), std::string(40, 'X')}) {
    Answers().region = bad;
    redeem->EnterMainScene();
    EXPECT_EQ(redeem->countryCode(), "");
  }
  // The record can still be written.
  redeemOption().SetDirty(true);
  SDataManager::SaveDataNow(redeemOption());
  EXPECT_TRUE(StoredRedeemData());
}

TEST_F(RedeemPresenterTest, SettersStoreOnlyChanges) {
  redeemOption().isDirty = false;
  // 0 and true are the values already in place, so neither call may cause a save. The later change
  // to 3 does.
  redeem->SetGuideId(0);
  redeem->SetIsShowSelectGame(true);
  EXPECT_FALSE(redeemOption().isDirty);
  redeem->SetGuideId(3);
  EXPECT_EQ(redeem->guideId(), 3);
  EXPECT_TRUE(redeemOption().isDirty);
}

}  // namespace
}  // namespace hd
