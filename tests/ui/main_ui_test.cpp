// SPDX-License-Identifier: MIT
#include "ui/main_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "economy/reward_presenter.h"
#include "framework/s_dialog_manager.h"
#include "game/config/json_meta.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "gameplay/play_stats.h"
#include "gameplay/scene_manager_x.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_image.h"
#include "ui/fly_num.h"
#include "ui/reward_refresh_animation.h"
#include "ui/ui_fixture.h"

namespace hd::testing {
namespace {

/// prefix + n + suffix (GCC 12 warns wrongly about short literal + string joins).
std::string Num(std::string_view prefix, int64_t n, std::string_view suffix = {}) {
  std::string out(prefix);
  out += std::to_string(n);
  out += suffix;
  return out;
}

class HudDialog : public SDialog {
 public:
  void OnInit() override { SetContentWith("Common", "TipDialog"); }
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
};

class HudTest : public UiFixture {
 protected:
  // The screen hooks are static and shared by all tests, so they are reset before the ones needed
  // here are set. They must be in place before EnterMainScene, because the HUD asks for the
  // tutorial while the scene is being entered and guideOpens has to catch that.
  void SetUp() override {
    UiFixture::SetUp();
    MainUI::screens = {};
    MainUI::screens.openProp = [this](HudProp prop) { props.push_back(prop); };
    MainUI::screens.bigTips = [this](ResultCode code) { toasts.push_back(code); };
    // A tutorial screen is there: the gift waits for it to close.
    MainUI::screens.openGuide = [this] { ++guideOpens; };
    EnterMainScene();
    ASSERT_NE(hud(), nullptr);
  }
  void TearDown() override {
    // The hooks hold a pointer to this fixture, so they are dropped before it is torn down.
    MainUI::screens = {};
    UiFixture::TearDown();
  }
  static GamePresenter& game() { return *Player::game; }
  static RewardPresenter& reward() { return *Player::reward; }
  // Returns -1 when the path leads nowhere or to something other than an image. No expected fill
  // is negative, so a wrong path fails the check instead of crashing the test.
  static float Fill(std::string_view path) {
    GObject* obj = At(path);
    return obj != nullptr && obj->As<GImage>() != nullptr ? obj->As<GImage>()->fillAmount() : -1;
  }
  std::vector<HudProp> props;
  std::vector<ResultCode> toasts;
  int guideOpens = 0;
};

TEST_F(HudTest, TextsFollowThePresenterEvents) {
  // SetUp leaves a new player whose gift is still pending; that state is ended before the test
  // sets a stock of its own.
  game().ClearGiftBasketBall();
  game().SetBasketBallCnt(7);
  EXPECT_EQ(Shown("Main.BallInfo.TxtTip2"), "7");
  game().SetBanditTimes(2);
  EXPECT_EQ(Shown("Main.SlotNum"), "2");
  game().SetSmallCoinCnt(3);
  game().SetSmallDollarCnt(4);
  EXPECT_EQ(Shown("Main.TxtCoin.n2"), "3");
  EXPECT_EQ(Shown("Main.TxtDollar.n2"), "4");

  // Below the stock limit the refill runs and its countdown shows whole seconds.
  game().CheckBasketBallCd();
  Advance(1.0);
  ASSERT_TRUE(game().InBasketBallCd());
  EXPECT_TRUE(At("Main.BallInfo.TxtTip")->visible());
  const std::string countdown = Shown("Main.BallInfo.TxtTip");
  // The cast cuts the fraction, so 12.7 s left has to show as "12s". Only a part of the text is
  // compared, which leaves the words around the number free.
  EXPECT_NE(countdown.find(Num("", static_cast<int>(game().BasketBallCd()), "s")),
            std::string::npos)
      << countdown;

  // Balances: a plain change shows at once, with separators; diamonds from atoms.
  reward().SetGold(1234567);
  // The counter has 10000 atoms to a diamond and three decimals, so 25000 atoms show as 2.500.
  reward().SetAtomDiamond(25000);
  Advance(0.1);
  EXPECT_EQ(Shown("Main.topBar.BtnCoin.n3"), "1,234,567");
  EXPECT_EQ(Shown("Main.topBar.BtnDollar.n3"), "2.500");
}

TEST_F(HudTest, TheSideTipsSlideInWhileTheyHaveSomethingToShow) {
  GObject* coin = At("Main.TxtCoin");
  // Outside the screen x is negative. Shown, the tip rests at 0, and after sliding out it rests
  // exactly one width to the left.
  const float hidden = coin->x();
  EXPECT_LT(hidden, 0);
  game().SetSmallCoinCnt(5);
  Advance(1.0);
  EXPECT_FLOAT_EQ(coin->x(), 0);
  game().SetSmallCoinCnt(0);
  // Sliding out gets 4 s where sliding in gets 1 s, so the tip is surely at rest when its position
  // is compared exactly.
  Advance(4.0);
  EXPECT_FLOAT_EQ(coin->x(), -coin->width());
}

TEST_F(HudTest, ThePropDialsFollowTheirCooldowns) {
  // Pairs each dial with the presenter method that starts its cooldown, kept as a member pointer,
  // and with the length of that cooldown in seconds.
  struct Case {
    const char* dial;
    void (GamePresenter::*use)();
    float limit;
  };
  const Case cases[] = {
      {"Main.Btns.BtnClear.cd", &GamePresenter::CDBaffle,
       static_cast<float>(Player::gameSdkData().ClearCdLimit)},
      {"Main.Btns.BtnLight.cd", &GamePresenter::CdLight,
       static_cast<float>(Player::gameSdkData().LightCdLimit)},
      {"Main.Btns.BtnEnlarge.cd", &GamePresenter::CdEnlarge,
       static_cast<float>(GamePresenter::EnlargeCdLimit())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dial);
    EXPECT_FLOAT_EQ(Fill(c.dial), 0);
    (game().*c.use)();
    Advance(c.limit / 2, 0.1f);
    // Half of the cooldown has passed, so the dial is half full. The tolerance covers the time
    // steps, which need not hit the middle exactly.
    EXPECT_NEAR(Fill(c.dial), 0.5f, 0.03f);
    // The extra 0.5 s carries the time safely beyond the end of the cooldown.
    Advance(c.limit / 2 + 0.5, 0.1f);
    EXPECT_FLOAT_EQ(Fill(c.dial), 0) << "a finished cooldown empties the dial";
  }
}

TEST_F(HudTest, PropTapsOpenTheOfferOnlyWhenReady) {
  Advance(2.5);
  ASSERT_TRUE(Click("Main.Btns.BtnClear"));
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(props[0], HudProp::Clear);
  EXPECT_EQ(LogOf("Statics512:c_index").size(), 1u);

  // Starts the cooldown directly, since in this test the tap only reaches the openProp hook and no
  // offer is taken.
  game().CDBaffle();
  Advance(0.2);
  ASSERT_TRUE(Click("Main.Btns.BtnClear"));
  EXPECT_EQ(props.size(), 1u) << "ignored while cooling down";

  // Ignored under a dialog too (and the modal layer stops the finger anyway).
  SDialogManager::instance().OpenDialog<HudDialog>();
  // The light prop is tapped because the clear prop is still cooling down and would be refused
  // anyway. The result of Click is left unchecked: whether the modal layer or the HUD stops the
  // tap, no offer may open.
  Click("Main.Btns.BtnLight");
  EXPECT_EQ(props.size(), 1u);
}

TEST_F(HudTest, DialogsPauseTheSceneUntilTheLastOneCloses) {
  SceneManagerX* scene = SceneManagerX::Instance();
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->IsPause());
  HudDialog* dialog = SDialogManager::instance().OpenDialog<HudDialog>();
  EXPECT_TRUE(scene->IsPause());
  EXPECT_FALSE(SPlayer::isRunning());
  // Read after the dialog has opened, so the comparison covers nothing but the tap on the shoot
  // button.
  const int32_t balls = game().BasketBallCnt();
  Click("Main.Shoot");
  EXPECT_EQ(game().BasketBallCnt(), balls) << "no throw while paused";
  dialog->Close();
  EXPECT_FALSE(scene->IsPause());
  EXPECT_TRUE(SPlayer::isRunning());
}

TEST_F(HudTest, TheFeverGaugeFillsAndCountsDown) {
  const auto& tuning = *JsonMeta::instance().coreConfig;
  // One step short of half, so the following AddFeverCnt reaches it: with a need of 20, 9 becomes
  // 10 and the gauge shows 0.5. The setter alone would not move the gauge.
  game().SetFeverCnt(tuning.crazyNeedCount / 2 - 1);
  game().AddFeverCnt();  // the shot's step is what the gauge hears
  EXPECT_NEAR(Fill("Main.BtnFever.TexFever"), 0.5f, 0.05f);
  auto* fever = At("Main.BtnFever")->As<GComponent>();
  EXPECT_EQ(fever->GetController("feverState")->selectedPage(), "normal");
  int rewards = 0;
  // The hook writes to a local variable, so it must not run once the test body has ended; TearDown
  // removes it.
  MainUI::screens.openFeverReward = [&rewards] { ++rewards; };
  // Again one step short, this time of the full count, so that the next shot starts the fever.
  game().SetFeverCnt(tuning.crazyNeedCount - 1);
  game().AddFeverCnt();
  ASSERT_TRUE(game().IsFeverTime());
  Advance(1.0, 0.1f);
  EXPECT_EQ(fever->GetController("feverState")->selectedPage(), "countdown");
  EXPECT_TRUE(At("Main.Btns.BtnLight")->grayed()) << "no light prop during fever";
  EXPECT_EQ(Shown("Main.BtnFever.Cnt"), Num("", static_cast<int>(game().FeverTime()), "s"));
  // One second of the fever is already over, so this ends well after it and a second reward would
  // have had time to show up.
  Advance(tuning.crazyDuration + 1.0, 0.1f);
  EXPECT_EQ(rewards, 1) << "the end opens the reward once";
  EXPECT_EQ(fever->GetController("feverState")->selectedPage(), "normal");
  EXPECT_FALSE(At("Main.Btns.BtnLight")->grayed());
}

TEST_F(HudTest, MultipliersRedrawOnlyWhenForcedOrTheBallKindChanged) {
  // A copy and not a reference, so later changes to the HUD's list cannot change what it is
  // compared with.
  const std::vector<int32_t> before = hud()->mulList();
  ASSERT_EQ(before.size(), 7u);
  hud()->RefreshAllMul(false, false);
  EXPECT_EQ(hud()->mulList(), before);
  for (int i = 0; i < 7; ++i) {
    // The labels count from 1 and the list from 0: Mul1Txt shows before[0].
    const std::string label = Shown(Num("Main.MulBoard.Mul", i + 1, "Txt"));
    EXPECT_EQ(label, Num("X", before[i]));
    // The icon appears from 100 upwards; a multiplier of 99 is still shown without it.
    EXPECT_EQ(At(Num("Main.MulBoard.Mul", i + 1, "Icon"))->visible(), before[i] > 99);
  }
  hud()->RefreshMul(9, false);  // beyond the list: ignored
  EXPECT_EQ(hud()->mulList(), before);
}

TEST_F(HudTest, AFlyingNumberCountsAtOnceAndCreditsTwoSecondsLater) {
  const int64_t atoms = reward().atomDiamond();
  const double ratio = reward().diamondRatio();
  hud()->AddDollar(2, 10000);
  // The amount is in atoms and waits here until it is credited. The balance itself stays as it is
  // for two seconds.
  EXPECT_EQ(reward().delayAddAtomDiamond(), 10000);
  EXPECT_GT(reward().diamondRatio(), ratio) << "the ratios count the amount in flight";
  FlyNum* num = nullptr;
  EXPECT_EQ(FlyNum::pool().totalCount(), 1u);
  EXPECT_EQ(FlyNum::ValueText(10000, true), "+1.000");
  EXPECT_EQ(FlyNum::ValueText(250, false), "+250");
  (void)num;
  // The checks stand on both sides of the two seconds: at 1.9 s nothing is credited yet, at 2.1 s
  // all of it is.
  Advance(1.9);
  EXPECT_EQ(reward().atomDiamond(), atoms);
  Advance(0.2);
  EXPECT_EQ(reward().atomDiamond(), atoms + 10000);
  EXPECT_EQ(reward().delayAddAtomDiamond(), 0);
  Advance(2.0);
  EXPECT_EQ(FlyNum::pool().idleCount(), 1u) << "the label went back to its pool";
  EXPECT_EQ(FlyDollar::pool().totalCount(), 1u) << "an icon flew to the counter";
}

// Acceptance: tap -> throw -> triggers -> drop balls -> holes -> flying numbers -> balances.
TEST_F(HudTest, APaidThrowReachesTheBalanceThroughTheFlyingNumbers) {
  // The counters are shared by the whole process, so they are cleared to hold only what this one
  // throw causes. The reference taken below goes on showing their current values.
  PlayStats::Reset();
  game().ClearGiftBasketBall();
  game().SetBasketBallCnt(10);
  Advance(2.5);  // the HUD holds shooting for its first seconds
  const int64_t gold = reward().gold();
  ASSERT_TRUE(Click("Main.Shoot"));
  EXPECT_EQ(game().BasketBallCnt(), 9) << "the tap threw a ball";
  const PlayStats& stats = PlayStats::Current();
  EXPECT_EQ(stats.throws, 1);

  // Until every drop ball has fallen.
  double lastHit = 0;
  int64_t hits = 0;
  for (double t = 0; t < 20; t += 0.05) {
    Advance(0.05);
    // Each new hole hit moves lastHit, so the loop below can tell how long it has been quiet.
    if (stats.goldHoleHits + stats.dollarHoleHits != hits) {
      hits = stats.goldHoleHits + stats.dollarHoleHits;
      lastHit = t;
    }
    // Stops once every drop ball has ended and no hole was hit for 0.5 s. Without the first
    // condition, 0 spawned and 0 ended would be equal and the loop could stop before the throw has
    // paid anything. The quiet time must stay well below the two seconds until a number is
    // credited, as the checks below need some gold still in flight.
    if (stats.dropBallsSpawned > 0 && stats.dropBallsEnded == stats.dropBallsSpawned &&
        t > lastHit + 0.5) {
      break;
    }
  }
  ASSERT_GT(stats.goldHoleHits, 0) << "a normal ball pays gold drop balls";
  EXPECT_EQ(stats.dollarHoleHits, 0);
  ASSERT_GT(stats.ledgerGold, 0);
  // Balance and gold in flight are added up, so this holds whether or not some of the earlier
  // numbers have already landed.
  EXPECT_EQ(reward().goldAndDelay(), gold + stats.ledgerGold) << "counted at once";
  EXPECT_GT(reward().delayAddGold(), 0) << "the last numbers are still flying";
  EXPECT_GT(FlyNum::pool().totalCount(), 0u);

  Advance(2.1);
  EXPECT_EQ(reward().gold(), gold + stats.ledgerGold) << "credited two seconds after each hit";
  EXPECT_EQ(reward().delayAddGold(), 0);
  // The balance is right before the counter is, as the text still has to roll up to it.
  Advance(1.0);
  EXPECT_EQ(Shown("Main.topBar.BtnCoin.n3"), Util::ToThousandsString(gold + stats.ledgerGold))
      << "the counter rolled to the balance";
}

TEST_F(HudTest, TheNewPlayerGiftIsGrantedOncePerHud) {
  ASSERT_TRUE(game().IsInGiftBasketball());
  EXPECT_EQ(guideOpens, 1) << "a new player gets the tutorial";
  const int32_t balls = game().BasketBallCnt();
  hud()->AddNewPlayerBall();
  EXPECT_EQ(game().BasketBallCnt(), balls + JsonMeta::instance().coreConfig->startBasketball);
  EXPECT_FALSE(game().IsInGiftBasketball());
  EXPECT_TRUE(hud()->isInHoldShootDelay);
  hud()->AddNewPlayerBall();
  // Still just one gift: the second call finds the gift state ended and adds nothing.
  EXPECT_EQ(game().BasketBallCnt(), balls + JsonMeta::instance().coreConfig->startBasketball);
  Advance(1.6);
  EXPECT_FALSE(hud()->isInHoldShootDelay);
}

TEST_F(HudTest, TheShootingLineBlinksOnlyWithAnEmptyStock) {
  game().ClearGiftBasketBall();
  game().SetBasketBallCnt(0);
  GObject* line = At("Main.Line");
  int changes = 0;
  bool last = line->visible();
  // 48 steps of 0.05 s make 2.4 s, which is three periods of 0.8 s. One change more or less
  // depends on where in a period the counting starts, hence the bounds 2 and 4.
  for (int i = 0; i < 48; ++i) {  // 2.4 s
    Advance(0.05);
    if (line->visible() != last) ++changes, last = line->visible();
  }
  EXPECT_GE(changes, 2);
  EXPECT_LE(changes, 4) << "a 0.8 s period";
  game().SetBasketBallCnt(3);
  Advance(0.1);
  EXPECT_FALSE(line->visible());
}

TEST(RewardRollTest, DiamondRollsStepThroughWholeDiamondsToAWholeTarget) {
  struct Case {
    int64_t start, target;
    double at;
    int64_t shown;
  };
  // With whole diamonds at both ends the progress is cut to whole steps: at 0.49 s, 0.98 of 3
  // diamonds is 2.94, so 2 steps and 40000. The target 50005 is no multiple of 10000, so half of
  // 30005 is added without steps, 20000 + 15002.5, cut to 35002. At 0.5 s the roll has reached its
  // target.
  const Case cases[] = {
      {20000, 50000, 0.25, 30000},  // half-way: 1.5 whole diamonds → 1 step
      {20000, 50000, 0.49, 40000},
      {20000, 50005, 0.25, 35002},  // a fractional target rolls through fractions
      {0, 1234, 0.25, 617},
      {20000, 50000, 0.5, 50000},
  };
  for (const Case& c : cases) {
    RewardRefreshAnimation::AnimationEntry e;
    e.isUpdateValueWith10000 = true;
    e.startValue = c.start;
    e.targetValue = c.target;
    e.deltaValue = c.target - c.start;
    e.duration = 0.5;
    e.passTime = c.at;
    EXPECT_EQ(RewardRefreshAnimation::RollValue(e), c.shown) << c.start << "->" << c.target;
  }
}

TEST_F(HudTest, ABalanceChangeDuringARollDoesNotJumpTheCounter) {
  RewardRefreshAnimation* anim = hud()->rewardAnimation();
  ASSERT_NE(anim, nullptr);
  const int64_t gold = reward().gold();
  reward().AddGoldWithRollNumber(1000);
  EXPECT_GT(anim->entry(RewardRefreshAnimation::AnimationType::Gold).flyCount, 0);
  // The balance has changed but the shown value has not; if the change event also set it, the
  // counter would jump to the end and then roll again.
  EXPECT_EQ(anim->entry(RewardRefreshAnimation::AnimationType::Gold).curValue, gold)
      << "the roll, not the change event, moves the counter";
  // Well into the roll but before its end, so the value must lie strictly between the old and the
  // new balance.
  Advance(0.35);
  const int64_t midway = anim->entry(RewardRefreshAnimation::AnimationType::Gold).curValue;
  EXPECT_GT(midway, gold);
  EXPECT_LT(midway, gold + 1000);
  Advance(0.5);
  EXPECT_EQ(anim->entry(RewardRefreshAnimation::AnimationType::Gold).curValue, gold + 1000);
}

}  // namespace
}  // namespace hd::testing
