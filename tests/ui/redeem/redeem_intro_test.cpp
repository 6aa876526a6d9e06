// SPDX-License-Identifier: MIT
// The redeem introduction: the HUD's redeem button, the partner-game choice, the newcomer
// reward and the tutorial, on the real HUD and UI packages.

#include <gtest/gtest.h>

#include "framework/ui_path.h"
#include "gameplay/game_presenter.h"
#include "platform/settings_store.h"
#include "platform/ui/g_button.h"
#include "redeem/diamond_icon_manager.h"
#include "ui/redeem/redeem_dialog.h"
#include "ui/redeem/redeem_fixture.h"
#include "ui/redeem/redeem_guide_dialog.h"
#include "ui/redeem/redeem_guide_reward_dialog.h"
#include "ui/redeem/redeem_select_game_dialog.h"
#include "ui/redeem/redeems_init_mgr.h"

namespace hd {
namespace {

using G = RedeemGameType;

// The presenter and the dialogs hold games as int32_t, so the enum is converted here before it is
// passed in or compared.
int32_t V(G game) {
  return static_cast<int32_t>(game);
}

// Each test starts from the fixture's state: introduction not done, money switch off. A test then
// either turns the switch on and lets the sequence open its dialogs, or opens one dialog directly
// to look at it alone.
class RedeemIntroTest : public testing::RedeemUiFixture {
 protected:
  RedeemSelectGameDialog* OpenChoice() {
    // Opened directly, so the money switch does not matter. The phase depends on the save: with no
    // main game stored the dialog is in its first phase, after SubmitSelection it is in the
    // second.
    auto* dialog = SDialogManager::instance().OpenDialog<RedeemSelectGameDialog>();
    Advance(1.5);  // past the second phase's moves
    return dialog;
  }
  // False means the tab was not found or the click was not taken, so callers wrap it in
  // ASSERT_TRUE to stop before they check a pick that never happened.
  static bool TapTab(G game) {
    return Tap(
        testing::InDialog("RedeemSelectGameDialog", "tabBox.tab_" + RedeemGameTypeName(game)));
  }
  // Order counts: the arrays are compared slot by slot, and None marks an empty slot.
  static std::array<int32_t, 2> Pair(G a, G b) { return {V(a), V(b)}; }
};

TEST_F(RedeemIntroTest, WithRealMoneyHiddenThereIsNoButtonAndNoIntroduction) {
  // The pointer is fetched once and used across both switches, so the test expects one lasting
  // button that is hidden and shown, not one created on demand.
  GObject* button = RedeemsInitMgr::BtnRedeem();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->visible());
  // A new player's tutorial opens alone: nothing of the introduction over or under it.
  ASSERT_TRUE(TapThroughTutorial());
  EXPECT_EQ(UiPath::TopOpenDialog(), nullptr);
  ShowRealMoney(true);
  Advance(0.5);
  EXPECT_TRUE(button->visible());
  EXPECT_NE(Dialog<RedeemSelectGameDialog>(), nullptr) << "the switch starts the sequence";
  ShowRealMoney(false);
  // Checked without an Advance: hiding has to take effect within the call itself.
  EXPECT_FALSE(button->visible());
}

TEST_F(RedeemIntroTest, TheSequenceIsChoiceThenRewardThenTheButtonsStep) {
  // The shooting tutorial of a new save has to be gone first, so that the dialogs found below come
  // from the redeem sequence.
  ASSERT_TRUE(TapThroughTutorial());
  ShowRealMoney(true);
  Advance(0.5);
  ASSERT_NE(Dialog<RedeemSelectGameDialog>(), nullptr);
  ASSERT_TRUE(TapTab(G::ML));
  ASSERT_TRUE(Tap(testing::InDialog("RedeemSelectGameDialog", "btnSubmit")));
  // Submitting the main game moves the same dialog into its second phase; the wait lets the moves
  // finish before the next tap.
  Advance(1.5);
  // A skip of the second phase leads straight to the newcomer reward.
  ASSERT_TRUE(Tap(testing::InDialog("RedeemSelectGameDialog", "noThanks")));
  Advance(0.5);
  ASSERT_NE(Dialog<RedeemGuideRewardDialog>(), nullptr);
  ASSERT_TRUE(Tap(testing::InDialog("RedeemGuideRewardDialog", "btnClaim")));
  Advance(1.0);
  auto* guide = Dialog<RedeemGuideDialog>();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->guideId(), 1001);
  // Compared by identity: the step must point at the very button that is clicked next.
  EXPECT_EQ(guide->currentTarget(), RedeemsInitMgr::BtnRedeem());
  // The finger's tap goes through the overlay to the HUD's button.
  ASSERT_TRUE(GRoot::inst()->Click(RedeemsInitMgr::BtnRedeem()));
  Advance(1.5);
  EXPECT_NE(Dialog<RedeemDialog>(), nullptr);
  // Looked up again, so the test does not depend on the overlay for step 2001 being the same
  // object as the one for 1001.
  guide = Dialog<RedeemGuideDialog>();
  ASSERT_NE(guide, nullptr) << "the page resumes the tutorial";
  EXPECT_EQ(guide->guideId(), 2001);
}

/// An install attributed to the test network whose ad set names ML.
class AttributedIntroTest : public RedeemIntroTest {
 protected:
  void BeforeMainScene() override {
    // The SDK double keeps pointers to these two strings, so values set after its factory was
    // installed still reach it.
    mediaSource = "BrightReach_int";
    adSet = "cmp_ML";
  }
};

TEST_F(AttributedIntroTest, AnAttributedInstallSkipsTheChoice) {
  // A precondition: if the install were not recognised as attributed, the missing choice below
  // would prove nothing about the skip.
  ASSERT_TRUE(DiamondIconManager::IsAttributionUser());
  ShowRealMoney(true);
  Advance(0.5);
  EXPECT_EQ(Dialog<RedeemSelectGameDialog>(), nullptr);
  // The open reward shows that the sequence did start, so the missing choice means a skip and not
  // a sequence that never ran.
  EXPECT_NE(Dialog<RedeemGuideRewardDialog>(), nullptr);
}

TEST_F(RedeemIntroTest, TheFirstPhasePicksOneMainGame) {
  struct Case {
    std::vector<G> taps;
    G picked;  // None: nothing picked
  };
  // A second tap on the picked game clears it (FF, FF gives None), while a tap on another game
  // replaces it (FF, RB gives RB). The empty list checks the state before any tap.
  const Case cases[] = {
      {{G::FF, G::FF}, G::None}, {{G::FF, G::RB}, G::RB}, {{G::PM}, G::PM}, {{}, G::None}};
  for (const Case& c : cases) {
    RedeemSelectGameDialog* dialog = OpenChoice();
    for (G game : c.taps)
      ASSERT_TRUE(TapTab(game));
    EXPECT_EQ(dialog->firstSelectGame(), V(c.picked));
    // Goes over every tab, so a highlight left on FF after the change to RB would fail here.
    for (const auto& tab : dialog->tabList())
      EXPECT_EQ(tab.button->selected(), tab.entry.type == c.picked)
          << RedeemGameTypeName(tab.entry.type);
    // Grey is only the look and touchable is what blocks input, so the two are checked separately.
    GObject* submit = At(testing::InDialog("RedeemSelectGameDialog", "btnSubmit"));
    EXPECT_EQ(submit->grayed(), c.picked == G::None);
    EXPECT_EQ(submit->touchable(), c.picked != G::None);
    // Closed without a submit, so no main game is stored and the next case opens in the first
    // phase again.
    dialog->Close();
    Advance(0.5);
  }
}

TEST_F(RedeemIntroTest, TheSecondPhaseKeepsAtMostTwoMorePicks) {
  // A stored main game is what makes OpenChoice show the second phase.
  redeem->SubmitSelection(V(G::ML));
  struct Case {
    G tap;
    std::array<int32_t, 2> pair;
    bool tip;
  };
  // Each case starts from the full pair LOL, PM. A third game overwrites the last slot and raises
  // a tip: BS gives LOL, BS. A tap on LOL, already picked, empties its slot without a tip and
  // leaves PM where it was: None, PM.
  const Case cases[] = {{G::BS, Pair(G::LOL, G::BS), true},
                        {G::LOL, Pair(G::None, G::PM), false},
                        {G::CC, Pair(G::LOL, G::CC), true}};
  for (const Case& c : cases) {
    // The fixture collects tips over the whole test, so one case's tip would otherwise count in
    // the next.
    tips.clear();
    RedeemSelectGameDialog* dialog = OpenChoice();
    ASSERT_FALSE(dialog->isSelectFirst());
    ASSERT_TRUE(TapTab(G::LOL));
    ASSERT_TRUE(TapTab(G::PM));
    ASSERT_EQ(dialog->selectGameList(), Pair(G::LOL, G::PM));
    ASSERT_TRUE(TapTab(c.tap));
    EXPECT_EQ(dialog->selectGameList(), c.pair) << RedeemGameTypeName(c.tap);
    // Comparing the whole vector checks the number of tips as well as the code: exactly one or
    // none.
    EXPECT_EQ(tips, c.tip ? std::vector<ResultCode>{ResultCode::RedeemSelectGameTps}
                          : std::vector<ResultCode>{});
    if (c.tap == G::LOL) {
      // From None, PM the new pick goes into the free first slot, which gives LOL, PM again and
      // not PM, LOL.
      ASSERT_TRUE(TapTab(G::LOL));
      EXPECT_EQ(dialog->selectGameList(), Pair(G::LOL, G::PM)) << "tapped again";
    }
    dialog->Close();
    Advance(0.5);
  }
}

TEST_F(RedeemIntroTest, SubmittingStoresTheChoice) {
  RedeemSelectGameDialog* dialog = OpenChoice();
  ASSERT_TRUE(TapTab(G::ML));
  ASSERT_TRUE(Tap(testing::InDialog("RedeemSelectGameDialog", "btnSubmit")));
  // The main game sits in the middle of the three slots; the outer two belong to the second phase
  // and are 0 while empty.
  EXPECT_EQ(redeem->selectGameList(), (std::array<int32_t, 3>{0, V(G::ML), 0}));
  // The preference holds the game's name, not its number.
  EXPECT_EQ(Prefs::Store().GetString("SelectMainGameId", ""), "ML");
  EXPECT_EQ(redeem->GetGameList()[1], G::ML);
  EXPECT_FALSE(dialog->isSelectFirst());
  Advance(1.5);
  // Nothing picked in the second phase: nothing more is stored.
  ASSERT_TRUE(Tap(testing::InDialog("RedeemSelectGameDialog", "btnSubmit")));
  EXPECT_EQ(redeem->selectGameList(), (std::array<int32_t, 3>{0, V(G::ML), 0}));
  // Empty slots are filled for display only: the stored 0, ML, 0 reads as RB, ML, FF.
  EXPECT_EQ(redeem->GetGameList(), (std::array<G, 3>{G::RB, G::ML, G::FF}));
  // Unlike in the first phase, submit can be tapped with nothing picked, and it then closes the
  // dialog.
  EXPECT_EQ(Dialog<RedeemSelectGameDialog>(), nullptr);
}

TEST_F(RedeemIntroTest, TheNewcomerRewardIsGrantedOnce) {
  // Read before the first claim, so both rounds are measured against the same balance.
  const int64_t before = reward->diamond();
  const int64_t gift = RedeemPresenter::redeemConfig().guideReward;
  for (int round = 0; round < 2; ++round) {
    // Opening the dialog directly makes a second claim possible even though the reward is already
    // marked as received.
    SDialogManager::instance().OpenDialog<RedeemGuideRewardDialog>();
    Advance(0.3);
    EXPECT_EQ(Shown(testing::InDialog("RedeemGuideRewardDialog", "m_valText")), "+10,000");
    ASSERT_TRUE(Tap(testing::InDialog("RedeemGuideRewardDialog", "btnClaim")));
    Advance(3.0);  // the diamonds fly to the HUD
    // After round 1 the balance must still be before + gift, not before + 2 * gift.
    EXPECT_EQ(reward->diamond(), before + gift) << "round " << round;
    EXPECT_TRUE(redeem->isReceiveGuideVal());
  }
}

TEST_F(RedeemIntroTest, TheTutorialStartsAtTheButtonAndAdvancesOncePerTap) {
  ShowRealMoney(true);  // the button is shown
  Veteran();
  // Veteran leaves the tutorial finished at 2005; going back to 0 makes the tutorial the only part
  // still due.
  redeem->SetGuideId(0);
  auto* guide = SDialogManager::instance().OpenDialog<RedeemGuideDialog>(0);
  Advance(0.5);
  EXPECT_EQ(guide->guideId(), 1001) << "step 0 shows 1001";
  // The step shown is also written to the presenter, so the stored 0 has become 1001.
  EXPECT_EQ(redeem->guideId(), 1001);
  EXPECT_EQ(Page(testing::InDialog("RedeemGuideDialog", "tips"), "guide"), "1001");
  guide->Close();
  Advance(1.0);

  // Only the page is opened below; with this step stored, the page has to bring up the tutorial by
  // itself.
  redeem->SetGuideId(2001);
  auto* page = SDialogManager::instance().OpenDialog<RedeemDialog>();
  Advance(1.5);
  guide = Dialog<RedeemGuideDialog>();
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->guideId(), 2001);
  GObject* tabs = page->contentPane()->GetChild("topList");
  ASSERT_EQ(guide->currentTarget(), tabs);
  // Two taps within 0.5 s: one step.
  ASSERT_TRUE(Tap(testing::InDialog("RedeemDialog", "topList.#1")));
  Advance(0.1);
  // The result is ignored on purpose: whether or not the tap is taken, the step must stay at 2002.
  Tap(testing::InDialog("RedeemDialog", "topList.#1"));
  Advance(0.1);
  EXPECT_EQ(guide->guideId(), 2002);
  EXPECT_EQ(redeem->guideId(), 2002);
  ASSERT_TRUE(Tap(testing::InDialog("RedeemDialog", "guide2")));
  EXPECT_EQ(guide->guideId(), 2003);
  // The mask keeps taps off the page outside the hole.
  EXPECT_FALSE(GRoot::inst()->Click(page->contentPane()->GetChild("redeemInfoBtn")));
  // Closing the page at step 2003 ends the tutorial: the stored step goes to 2005, the value
  // Veteran uses for a finished one. Both dialogs are closed afterwards, so page and guide must
  // not be used below this.
  ASSERT_TRUE(Tap(testing::InDialog("RedeemDialog", "blockClose")));
  Advance(1.0);
  EXPECT_EQ(redeem->guideId(), 2005);
  EXPECT_EQ(Dialog<RedeemGuideDialog>(), nullptr);
  EXPECT_EQ(Dialog<RedeemDialog>(), nullptr) << "the close button closed the page too";
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

/// A returning player past the whole introduction, with real money shown from the start.
class VeteranStartTest : public RedeemIntroTest {
 protected:
  void BeforeMainScene() override {
    // The fixture's redeem member is still null at this point, as it is set after EnterMainScene.
    // That rules out Veteran(), so the same steps go through Player::redeem once CheckInit has
    // run.
    Player::Instance().CheckInit();
    Player::redeem->SubmitSelection(V(G::FF));
    Player::redeem->SetIsReceiveGuideVal(true);
    Player::redeem->SetGuideId(2005);
    // Written straight into the data, not through ShowRealMoney, so the HUD finds the switch
    // already on when it starts and no update is sent.
    Player::gameSdkData().openMoney = true;
  }
};

TEST_F(VeteranStartTest, WithNoIntroductionDueTheHudsNewPlayerCheckStillRuns) {
  Advance(0.5);
  // Nothing of the introduction is due, and the HUD's check was not left waiting: the
  // shooting tutorial (not yet done on this save) opens at once, alone.
  SDialog* top = UiPath::TopOpenDialog();
  ASSERT_NE(top, nullptr) << "the HUD's check was left waiting";
  // The name tells the shooting tutorial apart from RedeemGuideDialog, the redeem tutorial, which
  // must not open here.
  EXPECT_EQ(top->typeName(), "GuideDialog");
  ASSERT_TRUE(TapThroughTutorial());
  EXPECT_EQ(UiPath::TopOpenDialog(), nullptr);
  EXPECT_FALSE(Player::game->IsInGiftBasketball()) << "closing it granted the new-player balls";
}

}  // namespace
}  // namespace hd
