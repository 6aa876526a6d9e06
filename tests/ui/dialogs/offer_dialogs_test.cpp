/*
 * Tests the offers that give a prop or more balls for a free use, an advert or diamonds. Two table
 * tests check the page choice and the clock text without any UI. The others run a simulated game:
 * they shape today's allowance with `AddCount()`, open an offer, tap a button and read back
 * cooldowns, balls, diamonds and use counts. `Advance()` between the steps lets dialogs finish
 * opening or closing before the next check looks at `Top()`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "game/config/json_meta.h"
#include "gameplay/scene_manager_x.h"
#include "platform/ui/g_movie_clip.h"
#include "platform/ui/g_text_field.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"
#include "services/language_mgr.h"
#include "ui/dialogs/ball_offer_dialogs.h"
#include "ui/dialogs/big_tips.h"
#include "ui/dialogs/offer_pages.h"
#include "ui/dialogs/prop_offer_dialogs.h"
#include "ui/dialogs/shell_fixture.h"

namespace hd::testing {
namespace {

TEST(OfferPagesTest, PropAndBallOffersChooseTheirButtonsFromTodaysAllowance) {
  struct Case {
    ValidAdCountResult uses;
    OfferPage prop;
    OfferPage ball;
  };
  // Sets the four counts independently, so a case can hold a mix such as a remaining total of 0
  // with one free use.
  auto uses = [](int32_t remain, int32_t free, int32_t ad, int32_t buy) {
    ValidAdCountResult r;
    r.totalRemain = remain, r.validFreeCount = free, r.validAdCount = ad, r.validBuyCount = buy;
    return r;
  };
  // A free use decides the prop page but makes no difference to the ball page: `uses(5, 1, 3, 2)`
  // gives Free for a prop and Both for balls. With nothing left a prop gets None, while balls fall
  // back to Coin. In the last case a total of 2 with no free, advert or diamond use behind it
  // still gives None for a prop.
  const Case cases[] = {
      {uses(5, 1, 3, 2), OfferPage::Free, OfferPage::Both},  // free comes first
      {uses(0, 1, 0, 0), OfferPage::Free, OfferPage::Coin},  // free even when all else is used
      {uses(0, 0, 0, 0), OfferPage::None, OfferPage::Coin},
      {uses(3, 0, 3, 0), OfferPage::Play, OfferPage::Play},
      {uses(5, 0, 3, 2), OfferPage::Both, OfferPage::Both},
      {uses(2, 0, 0, 2), OfferPage::Coin, OfferPage::Coin},
      {uses(2, 0, 0, 0), OfferPage::None, OfferPage::Coin},
  };
  for (const Case& c : cases) {
    const std::string at = "remain " + std::to_string(c.uses.totalRemain) + " free " +
                           std::to_string(c.uses.validFreeCount) + " ad " +
                           std::to_string(c.uses.validAdCount) + " buy " +
                           std::to_string(c.uses.validBuyCount);
    // Compared by page name, so a failure prints something readable rather than an enum value.
    EXPECT_EQ(OfferPageName(ChoosePropOfferPage(c.uses)), OfferPageName(c.prop)) << at;
    EXPECT_EQ(OfferPageName(ChooseBallOfferPage(c.uses)), OfferPageName(c.ball)) << at;
  }
}

// Negative input is clamped to zero, and hours neither wrap at a day nor stop at two digits: 86399
// is 23 * 3600 + 59 * 60 + 59, and 360000 is 100 * 3600, which reads `100:00:00`.
TEST(TipNoBallCntClockTest, SecondsReadAsHoursMinutesSeconds) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00:00"},     {3, "00:00:03"},  {59, "00:00:59"},     {3600, "01:00:00"},
      {86399, "23:59:59"}, {-5, "00:00:00"}, {360000, "100:00:00"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(TipNoBallCntDialog::Clock(seconds), text) << seconds;
}

class OfferDialogsTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    StartReturningPlayer();
  }
  static ValidAdCountResult UsesOf(const AdPointId& point) {
    return GameAdDelegateHelper::instance().GetValidAdCountResult(&point);
  }
  /// Uses today's free use and every advert of `point`, so only diamonds are left.
  void LeaveOnlyDiamonds(const AdPointId& point) {
    // What is still left is passed as the amount to add, so each kind is used up whatever limit
    // the configuration sets. The advert count is read after the free uses are recorded and so
    // already reflects them.
    ad().AddCount(&point, AdPresenter::UsedType::FREE, UsesOf(point).validFreeCount);
    ad().AddCount(&point, AdPresenter::UsedType::AD, UsesOf(point).validAdCount);
  }
};

// One row per prop, so the same steps run for all three although their dialogs name controllers
// and pages differently.
struct PropCase {
  const char* dialog;
  const char* hudButton;
  const AdPointId* point;
  // The controller whose selected page decides the visible buttons. The same page is `Double` in
  // one dialog and `all` in another.
  const char* controller;
  /// Pages for: a fresh day, after the free use, with diamonds only, with nothing left.
  std::vector<std::string> pages;
  // A pointer to a member function, called as `(game().*c.cooldown)()`. Above zero means the prop
  // was applied and its cooldown is running.
  float (GamePresenter::*cooldown)() const;
};

const PropCase kProps[] = {
    {"TipClearDialog",
     "Main.Btns.BtnClear",
     &AdPointId::VIDEO_CLEAR,
     "c1",
     {"Free", "Double", "Coin", "None"},
     &GamePresenter::BaffleCd},
    {"TipEnlargeDialog",
     "Main.Btns.BtnEnlarge",
     &AdPointId::VIDEO_ENLARGE,
     "button_state",
     {"free", "all", "buy", "no"},
     &GamePresenter::EnlargeCd},
    {"TipLightDialog",
     "Main.Btns.BtnLight",
     &AdPointId::VIDEO_LIGHT,
     "c1",
     {"Free", "Double", "Coin", "None"},
     &GamePresenter::LightCd},
};

TEST_F(OfferDialogsTest, EachPropOfferShowsThePageOfTodaysAllowance) {
  for (const PropCase& c : kProps) {
    ASSERT_GT(UsesOf(*c.point).validFreeCount, 0) << c.dialog << ": a new install has a free use";
    std::vector<std::string> shown;
    // A failed `ASSERT` leaves only this lambda, not the test; the page is then missing from
    // `shown`, and the comparison at the end fails too.
    auto look = [&] {
      ASSERT_TRUE(Open(c.dialog));
      Advance(0.5);
      ASSERT_EQ(TopName(), c.dialog);
      shown.push_back(PageOf(c.controller));
      CloseAll();
      Advance(0.5);
    };
    look();
    ad().AddCount(c.point, AdPresenter::UsedType::FREE, 1);
    // The second page offers both an advert and diamonds, so it needs at least one use of each
    // kind to be left.
    ASSERT_GT(UsesOf(*c.point).validAdCount, 0);
    ASSERT_GT(UsesOf(*c.point).validBuyCount, 0);
    look();
    LeaveOnlyDiamonds(*c.point);
    look();
    ad().AddCount(c.point, AdPresenter::UsedType::BUY, UsesOf(*c.point).validBuyCount);
    ASSERT_EQ(UsesOf(*c.point).totalRemain, 0);
    look();
    EXPECT_EQ(shown, c.pages) << c.dialog;
  }
}

TEST_F(OfferDialogsTest, TheFreePageHintsWithAFingerAfterOneAndAHalfSeconds) {
  ASSERT_TRUE(Click("Main.Btns.BtnClear"));
  Advance(0.05);
  ASSERT_EQ(TopName(), "TipClearDialog");
  auto* dialog = dynamic_cast<OfferDialog*>(Top());
  ASSERT_EQ(dialog->page(), OfferPage::Free);
  GMovieClip* finger = dialog->finger();
  ASSERT_NE(finger, nullptr);
  // This is 1.45 s after the click, just short of the hint. Another 0.35 s makes 1.8 s, partway
  // through the fade, and 0.5 s more makes 2.3 s, when it is complete.
  Advance(1.4);
  EXPECT_FLOAT_EQ(finger->alpha(), 0) << "hidden until 1.5 s";
  Advance(0.35);
  EXPECT_GT(finger->alpha(), 0);
  EXPECT_LT(finger->alpha(), 1);
  Advance(0.5);
  EXPECT_FLOAT_EQ(finger->alpha(), 1);
  GObject* free = InDialog("FreeBtn");
  // `kFingertip` is a fraction of the finger's size, so it is scaled by width and height first.
  // Going through global coordinates then makes the point comparable with the button, whatever
  // parents the two have.
  const Vec2 tip = finger->LocalToGlobal(
      {finger->width() * OfferDialog::kFingertip.x, finger->height() * OfferDialog::kFingertip.y});
  const Vec2 local = free->GlobalToLocal(tip);
  EXPECT_TRUE(free->HitTestLocal(local)) << "the fingertip points into the free button";
}

TEST_F(OfferDialogsTest, AFreeUseAppliesEachPropAndItsCooldownKeepsTheOfferShut) {
  for (const PropCase& c : kProps) {
    // The count is compared with its earlier value, so the check doesn't depend on how many free
    // uses were recorded before.
    const int32_t freeBefore = ad().GetDailyCount(c.point, AdPresenter::UsedType::FREE);
    ASSERT_TRUE(Click(c.hudButton));
    Advance(0.5);
    ASSERT_EQ(TopName(), c.dialog);
    ASSERT_TRUE(Tap("FreeBtn"));
    Advance(0.5);
    EXPECT_EQ(Top(), nullptr) << c.dialog << " closes after applying";
    EXPECT_GT((game().*c.cooldown)(), 0) << c.dialog;
    EXPECT_EQ(ad().GetDailyCount(c.point, AdPresenter::UsedType::FREE), freeBefore + 1);
    EXPECT_TRUE(LogOf("Load2ShowRewardAd").empty()) << "a free use plays no advert";
    Advance(1.5);  // the light beam darkens the screen while it flies
    ASSERT_TRUE(Click(c.hudButton)) << c.dialog;
    Advance(0.5);
    EXPECT_EQ(Top(), nullptr) << c.dialog << ": nothing opens during the cooldown";
    // Opened some other way, it closes as it opens.
    ASSERT_TRUE(Open(c.dialog));
    Advance(0.1);
    EXPECT_EQ(Top(), nullptr) << c.dialog;
    Advance(0.5);
  }
  // Checked after all three props have run, so this also shows that the clear and enlarge effects
  // hold while later ones are applied.
  SceneManagerX* scene = SceneManagerX::Instance();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->baffle(), nullptr);
  EXPECT_FALSE(scene->baffle()->activeSelf()) << "the clear prop hides the baffle";
  EXPECT_TRUE(scene->isEnlarge());
}

TEST_F(OfferDialogsTest, AWatchedAdvertAppliesThePropOnce) {
  // With the free use gone the offer opens on the page that has the advert button.
  ad().AddCount(&AdPointId::VIDEO_CLEAR, AdPresenter::UsedType::FREE, 1);
  ASSERT_TRUE(Open("TipClearDialog"));
  Advance(0.5);
  ASSERT_EQ(PageOf("c1"), "Double");
  EXPECT_EQ(LogOf("AdPageShow").size(), 1u) << "the advert button's impression";
  ASSERT_TRUE(Tap("PlayBtn"));
  Advance(0.5);
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(LogOf("Load2ShowRewardAd:1401").size(), 1u);
  EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_CLEAR, AdPresenter::UsedType::AD), 1);
  EXPECT_GT(game().BaffleCd(), 0);
  // A later reward of the same point, with the offer gone, pays nothing more.
  const float cd = game().BaffleCd();
  // Lets the cooldown fall below `cd`. Had the late reward applied the prop again, the restarted
  // cooldown would not be lower.
  Advance(1.0);
  // Reports the finished advert directly, since no offer is open to start one.
  ad().OnVideoAdFinish(&AdPointId::VIDEO_CLEAR);
  EXPECT_LT(game().BaffleCd(), cd);
}

TEST_F(OfferDialogsTest, PayingExactlyThePriceLeavesZeroAndTooLittleOnlySaysSo) {
  LeaveOnlyDiamonds(AdPointId::VIDEO_CLEAR);
  const int64_t price = Player::calc->buyToolDiamondPrice();
  ASSERT_GT(price, 0);
  struct Case {
    int64_t balance;
    bool pays;
  };
  // The refused case has to come first: it starts no cooldown, whereas after the paying one the
  // offer would close as it opens. For a price of 10, a balance of 9 stays 9 and a balance of 10
  // becomes 0.
  for (const Case& c : {Case{price - 1, false}, Case{price, true}}) {
    Player::reward->SetDiamond(c.balance);
    ASSERT_TRUE(Open("TipClearDialog"));
    Advance(0.5);
    ASSERT_EQ(PageOf("c1"), "Coin");
    auto* priceText = InDialog("CoinBtn.n3");
    ASSERT_NE(priceText, nullptr);
    EXPECT_EQ(priceText->text(), std::to_string(price));
    ASSERT_TRUE(Tap("CoinBtn"));
    // Short enough that the refusal's toast, listed for one second, can still be read below.
    Advance(0.3);
    if (c.pays) {
      EXPECT_EQ(Player::reward->diamond(), 0);
      EXPECT_EQ(Top(), nullptr);
      EXPECT_GT(game().BaffleCd(), 0);
      EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_CLEAR, AdPresenter::UsedType::BUY), 1);
    } else {
      EXPECT_EQ(Player::reward->diamond(), price - 1);
      EXPECT_EQ(TopName(), "TipClearDialog") << "the offer stays for another choice";
      EXPECT_LE(game().BaffleCd(), 0) << "no cooldown started";
      ASSERT_FALSE(BigTips::listed().empty());
      EXPECT_EQ(BigTips::listed().back().lock()->title(),
                LanguageMgr::Instance().GetTextByKey("NotEnoughDiamond"));
      CloseAll();
      Advance(0.5);
    }
  }
}

TEST_F(OfferDialogsTest, AnExhaustedPropIsRefusedWithAToastInsteadOfAnOffer) {
  const AdPointId& point = AdPointId::VIDEO_LIGHT;
  LeaveOnlyDiamonds(point);
  ad().AddCount(&point, AdPresenter::UsedType::BUY, UsesOf(point).validBuyCount);
  // Clicks the HUD button because the refusal happens there; opened directly with nothing left,
  // the same dialog shows its `None` page.
  ASSERT_TRUE(Click("Main.Btns.BtnLight"));
  Advance(0.3);
  EXPECT_EQ(Top(), nullptr);
  ASSERT_FALSE(BigTips::listed().empty());
  EXPECT_EQ(BigTips::listed().back().lock()->title(),
            LanguageMgr::Instance().GetTextByKey("TodayUsedUp"));
}

TEST_F(OfferDialogsTest, AShotWithNoBallOpensTheBallOfferAndItsAdvertRefills) {
  game().SetBasketBallCnt(0);
  Advance(1.5);  // past the HUD's hold
  ASSERT_TRUE(Click("Main.Shoot"));
  Advance(0.5);
  ASSERT_EQ(TopName(), "TipNoBallBuyDialog");
  // No use has been spent yet, and the page still isn't a free one: the ball offer has adverts and
  // diamonds only.
  EXPECT_EQ(PageOf("c1"), "All");
  // Read from the configuration, so the text and the refill are checked against the same tuned
  // number.
  const int32_t reward = JsonMeta::instance().coreConfig->adRewardBasketball;
  ASSERT_GT(reward, 0);
  EXPECT_EQ(static_cast<GTextField*>(InDialog("msg"))->displayText(),
            "Get " + std::to_string(reward) + " more balls");
  ASSERT_TRUE(Tap("PlayBtn"));
  Advance(0.5);
  EXPECT_EQ(Top(), nullptr);
  // The count started at zero, so equality shows that the reward was added exactly once.
  EXPECT_EQ(game().BasketBallCnt(), reward);
}

TEST_F(OfferDialogsTest, TheBallOfferPaidWithDiamondsAddsTheBallsAndSpendsThePrice) {
  const AdPointId& point = AdPointId::VIDEO_GET_BALL;
  // Using up the adverts is enough to reach the diamonds page, called `Dollar` here; the free
  // count has no say in the ball offer.
  ad().AddCount(&point, AdPresenter::UsedType::AD, UsesOf(point).validAdCount);
  const int64_t price = Player::calc->buyToolDiamondPrice();
  // Two more than the price, so the 2 left over tells a proper deduction from a balance set to
  // zero.
  Player::reward->SetDiamond(price + 2);
  game().SetBasketBallCnt(0);
  ASSERT_TRUE(Open("TipNoBallBuyDialog"));
  Advance(0.5);
  ASSERT_EQ(PageOf("c1"), "Dollar");
  ASSERT_TRUE(Tap("CoinBtn"));
  Advance(0.5);
  EXPECT_EQ(Player::reward->diamond(), 2);
  EXPECT_EQ(game().BasketBallCnt(), JsonMeta::instance().coreConfig->adRewardBasketball);
}

TEST_F(OfferDialogsTest, TheCountdownDialogOpenedThreeSecondsBeforeTheNewDayClosesItself) {
  const int64_t now = SPlayer::curTime();
  // Lands 4 s before the new day, and the second advanced next brings the countdown to 3. If the
  // day changed in 10000 s, the jump would be 9996 s.
  JumpSeconds(SDateManager::GetNextNewDayWithLocalTime(now) - now - 4);
  Advance(1.0);
  ASSERT_EQ(SDateManager::instance().countdownNewDay(), 3);
  ASSERT_TRUE(Open("TipNoBallCntDialog"));
  EXPECT_EQ(InDialog("Cnt")->text(), "00:00:03");
  Advance(0.5);
  EXPECT_EQ(TopName(), "TipNoBallCntDialog");
  // Now 1.1 s after opening, so one tick has passed and the countdown has dropped from 3 to 2,
  // where the dialog closes.
  Advance(0.6);
  EXPECT_EQ(Top(), nullptr) << "closed about a second later, at 2 s left";
  // The timer is shared and outlives the dialog, so its key still being there would mean the tick
  // was not cancelled on closing.
  EXPECT_FALSE(SPlayer::timer().HasTimer(TipNoBallCntDialog::kTimerKey));
}

TEST_F(OfferDialogsTest, TheCountdownDialogTicksEverySecondUntilClosed) {
  ASSERT_TRUE(Open("TipNoBallCntDialog"));
  const std::string first = InDialog("Cnt")->text();
  // Two seconds contain at least one whole-second tick, wherever in a second the dialog was
  // opened.
  Advance(2.0);
  EXPECT_NE(InDialog("Cnt")->text(), first);
  ASSERT_TRUE(Tap("Got"));
  Advance(0.5);
  EXPECT_EQ(Top(), nullptr);
  // Closing by button has to cancel the tick just as closing by countdown does.
  EXPECT_FALSE(SPlayer::timer().HasTimer(TipNoBallCntDialog::kTimerKey));
}

}  // namespace
}  // namespace hd::testing
