// SPDX-License-Identifier: MIT
#include "gameplay/game_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/record_json.h"
#include "platform/base64.h"
#include "platform/settings_store.h"
#include "services/s_vibration_manager.h"
#include "support/game_fixture.h"

namespace hd {
namespace {

using testing::GameFixture;
using EventType = GamePresenter::EventType;

/// Counts the game presenter's events by type.
class EventCounter {
 public:
  // Registers one handler for each type from 0 up to OnSpinFinish, with this counter as owner. The
  // loop relies on OnSpinFinish being the highest value and on the values having no gaps. A type
  // placed after it would go uncounted, and counts would need more than its 13 slots once a value
  // passed 12.
  explicit EventCounter(GamePresenter& game) : _game(game) {
    for (int i = 0; i <= static_cast<int>(EventType::OnSpinFinish); ++i) {
      const auto type = static_cast<EventType>(i);
      game.listener.Add(this, type, std::function<void()>([this, i] {
                          ++counts[i];
                          order.push_back(i);
                        }));
    }
  }
  // The handlers capture this counter, so they have to be gone before its array is. The game
  // presenter must therefore outlive the counter.
  ~EventCounter() { _game.listener.Remove(this); }
  int operator[](EventType type) const { return counts[static_cast<int>(type)]; }
  void Clear() {
    counts.fill(0);
    order.clear();
  }

  std::array<int, 13> counts{};
  std::vector<int> order;

 private:
  GamePresenter& _game;
};

class GamePresenterTest : public GameFixture {
 protected:
  /// A returning player: the new-player gift is spent and the stock is `stock`; the refill
  /// interval starts now.
  void ReturningPlayerWith(int32_t stock) {
    // The gift goes first because a pending gift suspends the refill, as
    // PendingGiftSuspendsTheRefill shows, and the check below would then not describe a returning
    // player.
    game().ClearGiftBasketBall();
    game().SetBasketBallCnt(stock);
    game().CheckBasketBallCd();
    refillStart = SPlayer::curTime();
    // Later expectations are offsets from refillStart, so the stored start has to equal it
    // exactly. A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(data().basketBallCdStartTime, refillStart);
  }
  // Copies the current switches, lets the caller change some and hands the whole record back, so
  // switches the caller doesn't mention keep their values. The parameter is a plain function
  // pointer, which accepts only lambdas without captures.
  void SetSdk(void (*change)(GameSdkData&)) {
    GameSdkData next = Player::gameSdkData();
    change(next);
    Player::Instance().UpdateGameSDKData(next);
  }

  int64_t refillStart = 0;
};

// --- ball stock and refill ---

struct RefillCase {
  const char* name;
  int32_t stock;
  int32_t seconds;
  int32_t expectStock;
  // False both when the stock is at the cap of 30 and when it is above it.
  bool expectInRefill;
  int64_t expectStartAfterBegin;  // where the interval start moved, from the first check
  float expectCd;                 // checked only while a refill runs
};

class RefillTest : public GamePresenterTest, public ::testing::WithParamInterface<RefillCase> {};

// Each whole 300 s adds a ball and moves the interval start by 300, and the remainder stays on the
// clock. From 10 balls, 650 s is two intervals and 50 s: stock 12, start moved by 600, 250 s to
// go. At exactly 300 s the ball is already in and the countdown reads a full 300 again, not 0.
TEST_P(RefillTest, SecondTicksRefillUpToTheCapAndCarryLeftoverSeconds) {
  const RefillCase& c = GetParam();
  ReturningPlayerWith(c.stock);
  AdvanceSeconds(c.seconds);
  // The cases sit on the edge of an interval (299 against 300 s), so a clock off by one second
  // would change the expected stock.
  ASSERT_EQ(SPlayer::curTime(), refillStart + c.seconds) << "the fixture's clock must be exact";

  EXPECT_EQ(game().BasketBallCnt(), c.expectStock);
  EXPECT_EQ(game().InBasketBallCd(), c.expectInRefill);
  EXPECT_EQ(data().basketBallCdStartTime, refillStart + c.expectStartAfterBegin);
  if (c.expectInRefill) {
    EXPECT_FLOAT_EQ(game().BasketBallCd(), c.expectCd);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stock, RefillTest,
    ::testing::Values(
        // Full after 300 s: the refill stops and keeps restarting its interval at "now".
        RefillCase{"From29", 29, 650, 30, false, 650, 0},
        // Two balls, 50 s carried toward the third.
        RefillCase{"From10", 10, 650, 12, true, 600, 250},
        RefillCase{"JustBeforeABall", 10, 299, 10, true, 0, 1},
        RefillCase{"OnTheSecondOfABall", 10, 300, 11, true, 300, 300},
        RefillCase{"AlreadyFull", 30, 650, 30, false, 650, 0},
        RefillCase{"AboveTheCapStaysAbove", 45, 650, 45, false, 650, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct AwayCase {
  const char* name;
  int32_t stock;
  int64_t awaySeconds;
  int32_t expectStock;
};

class AwayRefillTest : public GamePresenterTest, public ::testing::WithParamInterface<AwayCase> {};

// One check has to settle the whole absence. 9000 s is exactly 30 intervals and fills an empty
// stock; 40000 s would be worth 133 balls but stops at 30; from 25 only 5 of the 30 earned balls
// fit; 8999 s gives 29.
TEST_P(AwayRefillTest, TimeAwayRefillsInOneStepAndNeverBeyondTheCap) {
  const AwayCase& c = GetParam();
  ReturningPlayerWith(c.stock);
  // Created after the stock is set up, so that the setup's own change isn't counted.
  EventCounter events(game());
  // Stops one second early, so that the single tick that follows lands exactly on awaySeconds.
  JumpSeconds(c.awaySeconds - 1);
  AdvanceSeconds(1);  // the next second tick runs the refill check
  ASSERT_EQ(SPlayer::curTime(), refillStart + c.awaySeconds);

  EXPECT_EQ(game().BasketBallCnt(), c.expectStock);
  EXPECT_EQ(events[EventType::BasketBallCnt], 1) << "one step, not one ball at a time";
}

INSTANTIATE_TEST_SUITE_P(Away, AwayRefillTest,
                         ::testing::Values(AwayCase{"NineThousandFromEmpty", 0, 9000, 30},
                                           AwayCase{"ElevenHoursFromEmpty", 0, 40000, 30},
                                           AwayCase{"NineThousandFrom25", 25, 9000, 30},
                                           AwayCase{"OneSecondShortOfFull", 0, 8999, 29}),
                         [](const auto& info) { return std::string(info.param.name); });

// 8998 s plus one tick is 8999 s. 29 balls use up 8700 of them, which leaves 299 s of the last
// interval spent and 1 s to go. The next tick completes the stock.
TEST_F(GamePresenterTest, OneSecondShortOfFullKeepsTheLeftoverForTheLastBall) {
  ReturningPlayerWith(0);
  JumpSeconds(8998);
  AdvanceSeconds(1);
  EXPECT_EQ(game().BasketBallCnt(), 29);
  EXPECT_EQ(data().basketBallCdStartTime, refillStart + 29 * 300);
  EXPECT_FLOAT_EQ(game().BasketBallCd(), 1);
  AdvanceSeconds(1);
  EXPECT_EQ(game().BasketBallCnt(), 30);
  EXPECT_FALSE(game().InBasketBallCd());
}

TEST_F(GamePresenterTest, PendingGiftSuspendsTheRefill) {
  // A fresh player starts with the gift pending and no balls, which is why this test doesn't call
  // ReturningPlayerWith.
  ASSERT_TRUE(game().IsInGiftBasketball());
  ASSERT_EQ(game().BasketBallCnt(), 0);
  EventCounter events(game());
  AdvanceSeconds(650);
  EXPECT_EQ(game().BasketBallCnt(), 0);
  EXPECT_FALSE(game().InBasketBallCd());
  // The start keeps following the clock while the gift is pending, so none of the 650 s can be
  // turned into balls later.
  EXPECT_EQ(data().basketBallCdStartTime, SPlayer::curTime());
  // The tick event still goes out once a second, even though the stock doesn't move.
  EXPECT_EQ(events[EventType::BasketBallTick], 650);
  EXPECT_EQ(events[EventType::BasketBallCnt], 0);

  // Once the gift is granted and cleared, the interval starts from then.
  game().AddBasketBall(5);
  game().ClearGiftBasketBall();
  const int64_t cleared = SPlayer::curTime();
  // 301 s after clearing is one interval and 1 s: 5 gift balls plus 1 make 6, and the start moves
  // by 300 only.
  AdvanceSeconds(301);
  EXPECT_EQ(game().BasketBallCnt(), 6);
  EXPECT_EQ(data().basketBallCdStartTime, cleared + 300);
}

TEST_F(GamePresenterTest, ShootingTakesABallAndRestartsTheRefillBelowTheCap) {
  ReturningPlayerWith(30);
  AdvanceSeconds(10);
  game().ShootBasketball();
  EXPECT_EQ(game().BasketBallCnt(), 29);
  // The interval starts when the stock drops below the cap, not at the last full check.
  AdvanceSeconds(299);
  // 299 s after the shot is one second short of an interval; the 300th second brings the ball back
  // and reaches the cap.
  EXPECT_EQ(game().BasketBallCnt(), 29);
  AdvanceSeconds(1);
  EXPECT_EQ(game().BasketBallCnt(), 30);
}

// A refused shot neither takes the stock below zero nor announces a change.
TEST_F(GamePresenterTest, ShootingWithAnEmptyStockIsRefused) {
  ReturningPlayerWith(0);
  EventCounter events(game());
  game().ShootBasketball();
  EXPECT_EQ(game().BasketBallCnt(), 0);
  EXPECT_EQ(events[EventType::BasketBallCnt], 0);
}

TEST_F(GamePresenterTest, ARefillIntervalOfZeroIsRefused) {
  ReturningPlayerWith(10);
  // Before ::, name lookup considers only namespaces, types and templates, so log means the
  // logging namespace here and not the fixture's log member. The empty sink drops whatever is
  // logged.
  log::SetSink([](log::Level, std::string_view) {});
  // Zero is refused and the 300 s interval stays. The later value of 60 is accepted, and 125 s
  // then holds two intervals with 5 s over, taking the stock from 10 to 12.
  game().SetBasketBallSpaceTime(0);
  EXPECT_EQ(game().BasketBallSpaceTime(), 300);
  game().SetBasketBallSpaceTime(60);
  AdvanceSeconds(125);
  EXPECT_EQ(game().BasketBallCnt(), 12);
}

struct LastBallCase {
  const char* name;
  int32_t from;
  // Watched and bought uses are entered separately and both count: 44 watched with 5 bought still
  // leaves a use, 45 with 5 leaves none.
  int32_t videosWatched;
  int32_t bought;
  bool expectPreload;
};

class LastBallTest : public GamePresenterTest,
                     public ::testing::WithParamInterface<LastBallCase> {};

// The preload depends on the stock reaching zero, so going from two balls to one loads nothing
// even with uses left.
TEST_P(LastBallTest, TakingTheLastBallPreloadsAVideoWhileTheBallVideoHasUsesLeft) {
  const LastBallCase& c = GetParam();
  ReturningPlayerWith(c.from);
  ad().AddCount(&AdPointId::VIDEO_GET_BALL, AdPresenter::UsedType::AD, c.videosWatched);
  ad().AddCount(&AdPointId::VIDEO_GET_BALL, AdPresenter::UsedType::BUY, c.bought);
  // Drops what the setup logged, so that only loads caused by the shot are counted.
  log.clear();
  game().ShootBasketball();
  EXPECT_EQ(LogOf("LoadRewardAd:1401").size(), c.expectPreload ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Stock, LastBallTest,
                         ::testing::Values(LastBallCase{"OneToZero", 1, 0, 0, true},
                                           LastBallCase{"TwoToOne", 2, 0, 0, false},
                                           LastBallCase{"OneUseLeft", 1, 44, 5, true},
                                           LastBallCase{"UsedUpToday", 1, 45, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- new day ---

struct NewDayCase {
  const char* name;
  bool giftPending;
  int32_t stock;
  int32_t expectStock;
};

class NewDayTest : public GamePresenterTest, public ::testing::WithParamInterface<NewDayCase> {};

// The new day sets the stock to 50 instead of adding to it: 80 comes down and 3 goes up. The
// amount may exceed the refill cap of 30. A pending gift leaves the stock alone, but the daily
// counters are reset in that case too.
TEST_P(NewDayTest, NewDaySetsTheDailyBallsAndResetsTheDailyCounters) {
  const NewDayCase& c = GetParam();
  if (!c.giftPending) game().ClearGiftBasketBall();
  game().SetBasketBallCnt(c.stock);
  data().spinToday = 4;
  data().spinFinishToday = 3;
  game().SetShootCnt(77);
  game().SetSlotTotalCnt(2);
  data().spinTotal = 9;
  // Taken before the jump, so that the test checks a step of one day and doesn't depend on the
  // fixture's starting day.
  const int64_t installDays = game().InstallDays();

  JumpToNextDay();

  EXPECT_EQ(game().BasketBallCnt(), c.expectStock);
  EXPECT_EQ(game().InstallDays(), installDays + 1);
  EXPECT_EQ(game().spinToday(), 0);
  EXPECT_EQ(data().spinFinishToday, 0);
  EXPECT_EQ(game().shootCnt(), 0);
  EXPECT_EQ(game().SlotTotalCnt(), 0);
  // The lifetime total has to survive the reset that clears its daily counterpart.
  EXPECT_EQ(data().spinTotal, 9);
}

INSTANTIATE_TEST_SUITE_P(Day, NewDayTest,
                         ::testing::Values(NewDayCase{"MoreThanTheDailyAmount", false, 80, 50},
                                           NewDayCase{"LessThanTheDailyAmount", false, 3, 50},
                                           NewDayCase{"GiftPendingKeepsTheStock", true, 80, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- fever ---

TEST_F(GamePresenterTest, FeverStartsAtTheNeededCountWithTheSceneCallsInOrder) {
  // Fever needs 30 counted shots. The loop stops at 29 to show that each shot raises the count
  // once and that nothing is logged before the last one.
  EventCounter events(game());
  for (int i = 0; i < 29; ++i)
    Player::Instance().AddGood();
  EXPECT_EQ(game().FeverCnt(), 29);
  EXPECT_EQ(events[EventType::FeverCnt], 29);
  EXPECT_FALSE(game().IsFeverTime());
  EXPECT_TRUE(log.empty());

  // A non-zero value, so that the later check for 0 proves that starting fever resets the coins.
  game().SetFeverCoin(5);
  SVibrationManager* vibration = SVibrationManager::instance();
  ASSERT_NE(vibration, nullptr);
  // Short and long vibrations are added together, so the test asks for one vibration without
  // fixing its kind.
  const int64_t vibrationsBefore = vibration->shortCount() + vibration->longCount();
  // A perfect shot counts as one step just like a good one, so this is the 30th.
  Player::Instance().AddPerfect();
  EXPECT_EQ(vibration->shortCount() + vibration->longCount(), vibrationsBefore + 1);
  const std::vector<std::string> expected = {
      "scene.FeverTime",        "Statics512:start_fever:",   "scene.LightFeverHoles",
      "scene.PauseBanditSound", "scene.PlayMusic:篮球_狂热", "LoadAd:1201",
      "LoadRewardAd:1401"};
  // Comparing the whole log fixes the order of the calls and also fails on any extra call.
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(game().IsFeverTime());
  EXPECT_FLOAT_EQ(game().FeverTime(), 60);
  EXPECT_EQ(game().FeverCnt(), 0);
  EXPECT_EQ(game().FeverCoin(), 0);
  EXPECT_TRUE(SPlayer::timer().HasTimer(GamePresenter::kFeverTimeKey));
}

TEST_F(GamePresenterTest, FeverCountsDownInTenthsAndRestoresTheScene) {
  for (int i = 0; i < 30; ++i)
    Player::Instance().AddGood();
  ASSERT_TRUE(game().IsFeverTime());
  log.clear();
  EventCounter events(game());

  // Steps of 0.1 s match the countdown's own tick. Repeated float subtraction drifts a little,
  // hence the tolerance on the second that remains.
  AdvanceSeconds(59, 0.1f);
  EXPECT_TRUE(game().IsFeverTime());
  EXPECT_NEAR(game().FeverTime(), 1.0f, 0.05f);
  EXPECT_TRUE(LogOf("scene.").empty());

  // Goes about one second past the end, so that the result doesn't depend on the exact tick that
  // finishes fever.
  AdvanceSeconds(2, 0.1f);
  EXPECT_FALSE(game().IsFeverTime());
  EXPECT_FALSE(SPlayer::timer().HasTimer(GamePresenter::kFeverTimeKey));
  const std::vector<std::string> expected = {"scene.RestoreHoles", "scene.PlayMusic:篮球BGM"};
  EXPECT_EQ(LogOf("scene."), expected);
  // 60 s in tenths is 600 ticks. Rounding can leave a sliver above zero after the last of them,
  // which takes one more tick to use up.
  EXPECT_GE(events[EventType::FeverTick], 600);
  EXPECT_LE(events[EventType::FeverTick], 601);
}

// 40 shots would be enough for another fever if they counted. The log isn't cleared after the
// first start, so a single scene.FeverTime entry means that it was not started again.
TEST_F(GamePresenterTest, ShotsDuringFeverDoNotAdvanceFever) {
  for (int i = 0; i < 30; ++i)
    Player::Instance().AddGood();
  ASSERT_TRUE(game().IsFeverTime());
  EventCounter events(game());
  for (int i = 0; i < 40; ++i)
    Player::Instance().AddPerfect();
  EXPECT_EQ(game().FeverCnt(), 0);
  EXPECT_EQ(events[EventType::FeverCnt], 0);
  EXPECT_EQ(LogOf("scene.FeverTime").size(), 1u);
}

TEST_F(GamePresenterTest, FeverNeverStartsOnceTheGoldRatioReachesTheCutOff) {
  const double cutOff = CalculatePresenter::coreConfig().crazyOffGoldRatio;
  const int64_t target = RewardPresenter::redeemGoldTarget();
  // Just below the cut-off fever still counts.
  Player::reward->SetGold(static_cast<int64_t>((cutOff - 1) * target / 10000));
  ASSERT_LT(Player::calc->goldRatio(), cutOff);
  Player::Instance().AddGood();
  EXPECT_EQ(game().FeverCnt(), 1);

  // The added 1 makes up for the cast rounding down, which could otherwise leave the ratio just
  // under the cut-off.
  Player::reward->SetGold(static_cast<int64_t>(cutOff * target / 10000) + 1);
  ASSERT_GE(Player::calc->goldRatio(), cutOff);
  // Twice the 30 shots fever needs. The count stays at the 1 reached earlier: the cut-off stops
  // counting but doesn't reset it.
  for (int i = 0; i < 60; ++i)
    Player::Instance().AddGood();
  EXPECT_EQ(game().FeverCnt(), 1);
  EXPECT_FALSE(game().IsFeverTime());
  EXPECT_TRUE(LogOf("scene.FeverTime").empty());
}

// --- props ---

struct PropCase {
  const char* name;
  // Member pointers let one test body drive all three props; each case pairs a prop's use,
  // cooldown, timer key and tick event.
  void (GamePresenter::*use)();
  float (GamePresenter::*cooldown)() const;
  const char* key;
  EventType tick;
  int32_t limit;  // set through the SDK switches below
};

class PropCooldownTest : public GamePresenterTest,
                         public ::testing::WithParamInterface<PropCase> {};

TEST_P(PropCooldownTest, ReuseDuringTheCooldownRaisesItToTheLimitWithoutASecondTimer) {
  const PropCase& c = GetParam();
  SetSdk([](GameSdkData& d) {
    // Three different limits, so a prop that read another's switch would fail. They have to agree
    // with the limit given in each PropCase.
    d.ClearCdLimit = 12;
    d.EnlargeCdLimit = 8;
    d.LightCdLimit = 6;
  });
  GamePresenter& g = game();
  // Any value of zero or less means ready. A finished cooldown ends slightly below zero, as the
  // check near the end expects.
  EXPECT_LE((g.*c.cooldown)(), 0) << "ready before the first use";
  (g.*c.use)();
  EXPECT_FLOAT_EQ((g.*c.cooldown)(), static_cast<float>(c.limit));
  ASSERT_TRUE(SPlayer::timer().HasTimer(c.key));

  // Half the limit has passed, so the second use happens in mid-cooldown. The tolerance covers one
  // 0.1 s tick and float drift.
  AdvanceSeconds(c.limit / 2.0, 0.1f);
  EXPECT_NEAR((g.*c.cooldown)(), c.limit / 2.0f, 0.15f);
  const int32_t timers = SPlayer::timer().Count();
  (g.*c.use)();
  // The cooldown returns to the limit and isn't extended by it: with 6 of 12 s left it reads 12,
  // not 18.
  EXPECT_FLOAT_EQ((g.*c.cooldown)(), static_cast<float>(c.limit));
  EXPECT_EQ(SPlayer::timer().Count(), timers);

  EventCounter events(g);
  AdvanceSeconds(1, 0.1f);
  // A second timer for the same prop would show up here as 20 ticks.
  EXPECT_EQ(events[c.tick], 10) << "one countdown, one tick per 0.1 s";
  EXPECT_NEAR((g.*c.cooldown)(), c.limit - 1.0f, 0.15f);

  // About limit minus 1 s remains, so this runs roughly a second past the end.
  AdvanceSeconds(c.limit, 0.1f);
  EXPECT_LT((g.*c.cooldown)(), 0);
  EXPECT_FALSE(SPlayer::timer().HasTimer(c.key));
  const int ticks = events[c.tick];
  AdvanceSeconds(1, 0.1f);
  EXPECT_EQ(events[c.tick], ticks) << "no ticks once ready";
}

INSTANTIATE_TEST_SUITE_P(
    Props, PropCooldownTest,
    ::testing::Values(PropCase{"Clear", &GamePresenter::CDBaffle, &GamePresenter::BaffleCd,
                               GamePresenter::kBaffleCdKey, EventType::BaffleTick, 12},
                      PropCase{"Enlarge", &GamePresenter::CdEnlarge, &GamePresenter::EnlargeCd,
                               GamePresenter::kEnlargeCdKey, EventType::EnlargeTick, 8},
                      PropCase{"Light", &GamePresenter::CdLight, &GamePresenter::LightCd,
                               GamePresenter::kLightCdKey, EventType::LightTick, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// The second use after 10 s starts the 60 s again, so 61 s more is past the end. A separate end
// for the first use would add another off entry to the log.
TEST_F(GamePresenterTest, EnlargeSwitchesTheEffectOnAtEachUseAndOffOnceAtTheEnd) {
  game().CdEnlarge();
  AdvanceSeconds(10, 0.1f);
  game().CdEnlarge();
  AdvanceSeconds(61, 0.1f);
  const std::vector<std::string> expected = {"shoot.Enlarge:on", "shoot.Enlarge:on",
                                             "shoot.Enlarge:off"};
  EXPECT_EQ(LogOf("shoot."), expected);
  EXPECT_EQ(GamePresenter::EnlargeCdLimitStr(), "60");
}

// --- slot spins ---

TEST_F(GamePresenterTest, StartSpinWithoutEarnedSpinsIsRefusedAndChangesNothing) {
  EventCounter events(game());
  // The whole record is copied and compared, so a change to any field covered by its equality
  // fails the test.
  const GameData before = data();
  // StartSpin returns true although it refuses, so the refusal has to be read from the state and
  // the missing event.
  EXPECT_TRUE(game().StartSpin(0));
  EXPECT_EQ(data(), before);
  EXPECT_EQ(game().BanditTimes(), 0);
  EXPECT_FALSE(game().isSpinning());
  EXPECT_EQ(events[EventType::OnSpinStart], 0);
}

struct SpinRefusalCase {
  const char* name;
  // A plain function pointer, so the setups can't capture anything; they work on the presenter
  // passed in or on the Player singleton.
  void (*setUp)(GamePresenter&);
};

class SpinRefusalTest : public GamePresenterTest,
                        public ::testing::WithParamInterface<SpinRefusalCase> {};

TEST_P(SpinRefusalTest, StartSpinIsRefusedAndChangesNothing) {
  GetParam().setUp(game());
  // Set after the setup, because lighting all holes uses up an earned spin itself. With two spins
  // available, only the state under test can be the reason for the refusal.
  game().SetBanditTimes(2);
  EventCounter events(game());
  const GameData before = data();
  // In the Spinning case a spin is already running, so the test compares with the earlier value
  // and doesn't expect false.
  const bool spinningBefore = game().isSpinning();
  EXPECT_TRUE(game().StartSpin(0));
  EXPECT_TRUE(game().StartSpin(1));
  EXPECT_EQ(data(), before);
  EXPECT_EQ(game().BanditTimes(), 2);
  EXPECT_EQ(game().isSpinning(), spinningBefore);
  EXPECT_EQ(events[EventType::OnSpinStart], 0);
}

INSTANTIATE_TEST_SUITE_P(
    While, SpinRefusalTest,
    ::testing::Values(
        SpinRefusalCase{"Spinning", [](GamePresenter& g) { g.FullLight(); }},
        SpinRefusalCase{"GoldPrizeWaiting", [](GamePresenter& g) { g.SetWaitSlotGoldBall(3); }},
        SpinRefusalCase{"BluePrizeWaiting", [](GamePresenter& g) { g.SetWaitSlotBlueBall(3); }},
        SpinRefusalCase{"Fever",
                        [](GamePresenter&) {
                          for (int i = 0; i < 30; ++i)
                            Player::Instance().AddGood();
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows a spin through its life: full lights earn it and start it at once, finishing moves the
// prize into a waiting count, and that count holds back the next spin until it is zero.
TEST_F(GamePresenterTest, LitHolesStartASpinWhosePrizeBlocksTheNextUntilDropped) {
  EventCounter events(game());
  game().FullLight();
  EXPECT_TRUE(game().isSpinning());
  // The earned spin was added and spent within the same call.
  EXPECT_EQ(game().BanditTimes(), 0);
  EXPECT_EQ(game().historySpinCount(), 1);
  EXPECT_EQ(data().spinTotal, 1);
  EXPECT_EQ(game().spinToday(), 1);
  // The first spin pays the first new-player gift; with real money hidden that is GoldX100.
  EXPECT_EQ(game().spinResult().winType(), SlotWinType::GoldX100);
  EXPECT_EQ(events[EventType::OnSpinStart], 1);

  game().OnSpinFinish();
  EXPECT_FALSE(game().isSpinning());
  EXPECT_EQ(game().waitSlotGoldBall(), 100);
  EXPECT_EQ(data().spinFinish, 1);
  EXPECT_EQ(data().spinFinishToday, 1);
  EXPECT_FALSE(game().isSlotRewardAllFinish());

  game().FullLight();
  EXPECT_FALSE(game().isSpinning());
  // Lights completed while a prize waits are kept as an earned spin and not lost.
  EXPECT_EQ(game().BanditTimes(), 1);

  game().SetWaitSlotGoldBall(0);  // the prize dialog dropped them
  // Uses the spin kept from the second row of lights.
  game().CheckStartSpin();
  EXPECT_TRUE(game().isSpinning());
  EXPECT_EQ(game().spinResult().winType(), SlotWinType::BlueX100);
  game().OnSpinFinish();
  EXPECT_EQ(game().waitSlotBlueBall(), 100);
  EXPECT_EQ(events[EventType::OnSpinStart], 2);
  EXPECT_EQ(events[EventType::OnSpinFinish], 2);
}

// Paying again would show as 200 waiting balls and two finished spins.
TEST_F(GamePresenterTest, ASecondFinishReportForOneSpinPaysNothingMore) {
  game().FullLight();
  game().OnSpinFinish();
  game().OnSpinFinish();
  EXPECT_EQ(game().waitSlotGoldBall(), 100);
  EXPECT_EQ(data().spinFinish, 1);
}

// Fever holds back a spin as a waiting prize does: the spin is kept, and CheckStartSpin uses it
// after the 60 s are over.
TEST_F(GamePresenterTest, HolesLitDuringFeverWaitForTheFeverToEnd) {
  for (int i = 0; i < 30; ++i)
    Player::Instance().AddGood();
  game().FullLight();
  EXPECT_EQ(game().BanditTimes(), 1);
  EXPECT_FALSE(game().isSpinning());
  AdvanceSeconds(61, 0.1f);
  ASSERT_FALSE(game().IsFeverTime());
  game().CheckStartSpin();
  EXPECT_TRUE(game().isSpinning());
  EXPECT_EQ(game().BanditTimes(), 0);
}

TEST_F(GamePresenterTest, AWatchedRespinStartsWhenThePrizeIsDroppedWithoutUsingAnEarnedSpin) {
  game().FullLight();
  // Asked for during a running spin, the re-spin is only noted as pending and waits for the prize
  // to be dropped.
  EXPECT_TRUE(game().SpinAgain()) << "a spin is running";
  EXPECT_TRUE(game().isSpinAgainPending());
  game().OnSpinFinish();
  game().SetWaitSlotGoldBall(0);
  // Gives the check a choice between an earned spin and the re-spin; the count still being 1
  // afterwards shows which one was used.
  game().SetBanditTimes(1);

  game().OnSlotAgainShowFinish();  // CheckStartSpin: the pending re-spin goes first
  EXPECT_TRUE(game().isSpinning());
  EXPECT_FALSE(game().isSpinAgainPending());
  EXPECT_EQ(game().spinResult().way, 1);
  EXPECT_EQ(game().BanditTimes(), 1);
  // The re-spin is missing from this count but is included in spinTotal, which reaches 2.
  EXPECT_EQ(game().historySpinCount(), 1);
  EXPECT_EQ(data().spinTotal, 2);
}

// --- rating prompt ---

TEST_F(GamePresenterTest, RatingPromptIsOfferedAtMostOncePerOccasion) {
  using From = GamePresenter::EvaluateFrom;
  EXPECT_FALSE(game().AllShowEvaluate(From::FirstClaimMystery)) << "switched off by default";

  SetSdk([](GameSdkData& d) { d.openRate = true; });
  EXPECT_TRUE(game().AllShowEvaluate(From::FirstClaimMystery));
  // Asking has no side effect, so a caller that opens the dialog must mark the occasion itself, or
  // it will be offered again.
  EXPECT_TRUE(game().AllShowEvaluate(From::FirstClaimMystery)) << "asking does not use it";
  game().SetEvaluateForFirstClaimMystery(true);  // the caller opens the dialog
  EXPECT_FALSE(game().AllShowEvaluate(From::FirstClaimMystery));
  // Each occasion has its own mark; using one leaves the other open.
  EXPECT_TRUE(game().AllShowEvaluate(From::FirstFeverReward));

  // A finished rating closes the occasions that were never used as well.
  game().SetFinishEvaluate();
  EXPECT_FALSE(game().AllShowEvaluate(From::FirstFeverReward));
  EXPECT_FALSE(game().AllShowEvaluate(static_cast<From>(3)));
}

// --- analytics sent by the root ---

TEST_F(GamePresenterTest, ADollarBallGrantedByAPerfectRunIsReported) {
  for (int i = 0; i < 3; ++i)
    Player::Instance().AddPerfectContinue(true);
  // Three calls in a row lead to exactly one report; comparing the full list would catch a second.
  EXPECT_EQ(LogOf("Statics512:get_coupon_ball"),
            std::vector<std::string>{"Statics512:get_coupon_ball:"});
}

// --- saving ---

TEST_F(GamePresenterTest, ChangesAreSavedWithTheGameRecordOnTheNextFrame) {
  ReturningPlayerWith(17);
  game().FinishGuide();
  // Gives the save a frame to run in. One second is far below the 300 s interval, so the stock is
  // still 17.
  AdvanceSeconds(1);
  const std::string stored = Prefs::Store().GetString("GameData");
  const std::optional<std::string> json = base64::Decode(stored);
  ASSERT_TRUE(json.has_value());
  GameData saved;
  // FromJsonText returns an error when it fails, so an empty result means that the text was read.
  ASSERT_FALSE(record_json::FromJsonText(*json, saved).has_value());
  EXPECT_EQ(saved.basketBallCnt, 17);
  EXPECT_TRUE(saved.isGuide);
  EXPECT_EQ(saved.giftBasketball, 0);
}

}  // namespace
}  // namespace hd
