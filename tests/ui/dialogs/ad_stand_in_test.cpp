/*
 * Checks the card that stands in for a rewarded advert. The fixture brings the card up before each
 * test by opening the clear-prop offer and tapping its advert button. A test then either lets the
 * time run out, which pays the reward, or clicks the close button, which pays nothing and shows a
 * toast.
 */
#include "ui/dialogs/ad_stand_in.h"

#include <gtest/gtest.h>

#include "framework/s_top_ui_layer.h"
#include "sdk/ad_point_id.h"
#include "sdk/game_tag_helper.h"
#include "services/language_mgr.h"
#include "ui/dialogs/big_tips.h"
#include "ui/dialogs/shell_fixture.h"

namespace hd::testing {
namespace {

class AdStandInTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    StartReturningPlayer();
    AdStandIn::Install();
    // Spends the free use, so the offer opens with the advert button instead of the free one.
    ad().AddCount(&AdPointId::VIDEO_CLEAR, AdPresenter::UsedType::FREE, 1);
    ASSERT_TRUE(Open("TipClearDialog"));
    Advance(0.5);
    ASSERT_TRUE(Tap("PlayBtn"));
    Advance(0.05);
  }
  void TearDown() override {
    AdStandIn::Uninstall();
    ShellFixture::TearDown();
  }
  static GObject* Card() {
    GComponent* top = STopUILayer::instance().layer();
    // Null means either that there is no top layer or that no card is on it.
    return top != nullptr ? top->GetChild("AdStandIn") : nullptr;
  }
};

TEST_F(AdStandInTest, TheCardRunsAboutTwoSecondsBeforeTheRewardArrives) {
  ASSERT_NE(Card(), nullptr) << "the advert shows where it would run";
  EXPECT_EQ(TopName(), "TipClearDialog");
  EXPECT_LE(game().BaffleCd(), 0) << "no reward yet";
  // With the 0.05 s from `SetUp()` this is 1.55 s into the card; the next 0.6 s makes 2.15 s, past
  // its end.
  Advance(1.5);
  EXPECT_NE(Card(), nullptr);
  Advance(0.6);
  EXPECT_EQ(Card(), nullptr);
  EXPECT_GT(game().BaffleCd(), 0) << "the reward applied the prop";
  Advance(0.5);
  EXPECT_EQ(Top(), nullptr);
}

TEST_F(AdStandInTest, ClosingItEarlyPaysNothingAndSaysSo) {
  ASSERT_NE(Card(), nullptr);
  ASSERT_TRUE(GRoot::inst()->Click(Card()->As<GComponent>()->GetChild("close")));
  // Longer than the card's full run, so a reward that was merely delayed would show.
  Advance(3.0);
  EXPECT_EQ(Card(), nullptr);
  EXPECT_LE(game().BaffleCd(), 0);
  EXPECT_EQ(ad().GetDailyCount(&AdPointId::VIDEO_CLEAR, AdPresenter::UsedType::AD), 0);
  EXPECT_EQ(TopName(), "TipClearDialog") << "the offer stays for another choice";
}

TEST_F(AdStandInTest, AnEarlyCloseShowsAToast) {
  ASSERT_TRUE(GRoot::inst()->Click(Card()->As<GComponent>()->GetChild("close")));
  Advance(0.05);
  ASSERT_FALSE(BigTips::listed().empty());
  EXPECT_EQ(BigTips::listed().back().lock()->title(),
            LanguageMgr::Instance().GetTextByKey("txt_ad_closed"));
}

}  // namespace
}  // namespace hd::testing
