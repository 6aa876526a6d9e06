/*
 * Checks how long the loading screen stays up, when it asks for consent and when it loads and
 * shows the open advert, for first and later starts. A test first writes what earlier runs would
 * have stored, then calls StartApp and moves simulated time on until the HUD replaces the loading
 * screen. The start count and the consent live in the preferences, so whatever a start should find
 * there has to be written before StartApp.
 */
#include "ui/loading_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/s_dialog_manager.h"
#include "platform/settings_store.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_component.h"
#include "ui/loading_privacy_dialog.h"
#include "ui/ui_fixture.h"

namespace hd::testing {
namespace {

class LoadingTest : public UiFixture {
 protected:
  /// A previous run left these behind.
  static void PreviousStarts(int32_t starts, bool agreed) {
    // Without consent the agree key is left unwritten, as on a device where the player has not
    // agreed yet, and not set to 0.
    Prefs::Store().SetInt(LoadingUI::kEnterGameCountKey, starts);
    if (agreed) Prefs::Store().SetInt(LoadingUI::kEnterAgreeKey, 1);
  }
  // A missing key reads as 0, so "not stored" and "stored as 0" look the same to the tests.
  static int32_t Stored(std::string_view key) { return Prefs::Store().GetInt(key, 0); }
  /// Seconds until the HUD replaced the loading screen (-1 within `limit`).
  double SecondsToMainScene(double limit) {
    // The HUD is looked for before each step, so the result is 0 when it is already there. The
    // time is simulated, in steps of 0.05 s, and starts at the call and not at StartApp. The -1
    // for a timeout lies below the lower bounds the tests check, so it fails them too.
    for (double t = 0; t <= limit; t += 0.05) {
      if (hud() != nullptr) return t;
      Advance(0.05);
    }
    return -1;
  }
};

TEST_F(LoadingTest, FirstStartShowsTheBarFifteenSecondsStoresConsentAndShowsNoOpenAdvert) {
  StartApp();
  Advance(0.05);
  ASSERT_NE(loading(), nullptr);
  EXPECT_EQ(loading()->enterGameCount(), 1);
  EXPECT_EQ(loading()->timeNeedForLoad(), 15);
  EXPECT_TRUE(loading()->agreeTicked()) << "the box starts ticked";
  const double t = SecondsToMainScene(20);
  // The measuring starts 0.05 s after StartApp, so slightly less than 15 s is fine. The upper
  // bound leaves about one second for the switch to come after the minimum time.
  EXPECT_GE(t, 14.9);
  EXPECT_LE(t, 16.1);
  EXPECT_EQ(Stored(LoadingUI::kEnterGameCountKey), 1);
  EXPECT_EQ(Stored(LoadingUI::kEnterAgreeKey), 1) << "going on with the box ticked is consent";
  EXPECT_TRUE(LogOf("LoadAd:1001").empty());
  EXPECT_TRUE(LogOf("ShowOpenAd:").empty());
  EXPECT_EQ(loading(), nullptr) << "the loading screen ends with the switch";
  EXPECT_NE(At("Main"), nullptr) << "the HUD is on the UI root";
  EXPECT_EQ(At("LoadingPanel"), nullptr);
}

TEST_F(LoadingTest, TheSdkReadySignalCutsTheFirstStartToThreeMoreSeconds) {
  sdk->loadingReady = true;
  StartApp();
  Advance(0.05);
  Advance(1.05);
  // The signal is there from the start but is noticed after one second, so the new total is that
  // second plus three more: 4 instead of 15.
  EXPECT_EQ(loading()->timeNeedForLoad(), 4) << "seen at the first second tick";
  // Adds the 1.05 s that passed before the measuring began. If the HUD never came, the sum would
  // be -1 + 1.05 = 0.05 and still miss the lower bound.
  const double t = SecondsToMainScene(10) + 1.05;
  EXPECT_GE(t, 3.9);
  EXPECT_LE(t, 4.3);
}

struct LaterStartCase {
  int32_t previousStarts;
};

class LaterStartTest : public LoadingTest, public ::testing::WithParamInterface<LaterStartCase> {};

TEST_P(LaterStartTest, ThreeSecondsLoadsTheOpenAdvertAtStartAndShowsItAtTheSwitch) {
  // Consent is stored too, otherwise the box would be part of these starts. The count is that of
  // the starts before this one, so the cases 1 and 2 play the second and the third start.
  PreviousStarts(GetParam().previousStarts, true);
  StartApp();
  Advance(0.05);
  EXPECT_EQ(loading()->enterGameCount(), GetParam().previousStarts + 1);
  EXPECT_EQ(loading()->timeNeedForLoad(), 3);
  EXPECT_EQ(LogOf("LoadAd:1001").size(), 1u) << "loaded at start";
  EXPECT_TRUE(LogOf("ShowOpenAd:").empty());
  // The consent given before hides the box.
  auto* node = At("LoadingPanel.mTextBtnNode")->As<GComponent>();
  EXPECT_EQ(node->GetController("tab")->selectedPage(), "yes");
  EXPECT_FALSE(node->GetChild("m_btn")->visible());
  const double t = SecondsToMainScene(6);
  EXPECT_GE(t, 2.9);
  EXPECT_LE(t, 4.1);
  EXPECT_EQ(LogOf("ShowOpenAd:1001").size(), 1u) << "shown once, at the switch";
  EXPECT_EQ(Stored(LoadingUI::kEnterGameCountKey), GetParam().previousStarts + 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, LaterStartTest,
                         ::testing::Values(LaterStartCase{1}, LaterStartCase{2}),
                         [](const ::testing::TestParamInfo<LaterStartCase>& info) {
                           // Gives the tests readable names: AfterStart1 and AfterStart2.
                           return "AfterStart" + std::to_string(info.param.previousStarts);
                         });

TEST_F(LoadingTest, AnUntickedBoxAsksAtTheCheckAndConfirmingGoesOn) {
  StartApp();
  Advance(0.05);
  Advance(0.1);
  ASSERT_TRUE(Click("LoadingPanel.mTextBtnNode.m_btn"));
  EXPECT_FALSE(loading()->agreeTicked());
  auto* box = At("LoadingPanel.mTextBtnNode.m_btn")->As<GComponent>();
  EXPECT_EQ(box->GetController("state")->selectedPage(), "no");

  // Goes past the 15 s minimum of a first start, so that only the missing consent can hold the
  // switch back.
  Advance(16);
  EXPECT_EQ(hud(), nullptr) << "no switch without consent";
  ASSERT_TRUE(SDialogManager::instance().HasDialog<LoadingPrivacyDialog>());
  EXPECT_EQ(Stored(LoadingUI::kEnterAgreeKey), 0);

  // Declining off the phone only closes; the next check (every 2 s) asks again.
  Advance(0.5);
  ASSERT_TRUE(Click("LoadingPrivacyDialog.LoadingPrivacyDialog.m_btnNo"));
  EXPECT_FALSE(SDialogManager::instance().HasDialog<LoadingPrivacyDialog>());
  // Longer than the 2 s between checks, so at least one falls into this time.
  Advance(2.5);
  ASSERT_TRUE(SDialogManager::instance().HasDialog<LoadingPrivacyDialog>());
  EXPECT_EQ(hud(), nullptr);

  Advance(0.5);
  ASSERT_TRUE(Click("LoadingPrivacyDialog.LoadingPrivacyDialog.m_btnYes"));
  EXPECT_EQ(Stored(LoadingUI::kEnterAgreeKey), 1);
  // Zero or more means that the HUD came at all, as a timeout gives -1. The limit of 1 s is
  // shorter than the interval between checks.
  EXPECT_GE(SecondsToMainScene(1), 0) << "confirming runs the check at once";
}

TEST_F(LoadingTest, TickingTheBoxAgainHidesItAndGoesOnAfterTheMinimumTime) {
  StartApp();
  Advance(0.05);
  Advance(0.1);
  ASSERT_TRUE(Click("LoadingPanel.mTextBtnNode.m_btn"));
  // The first tap takes the tick away and the second sets it again. From then on the box counts as
  // answered and is hidden.
  ASSERT_TRUE(Click("LoadingPanel.mTextBtnNode.m_btn"));
  EXPECT_TRUE(loading()->agreeTicked());
  EXPECT_FALSE(At("LoadingPanel.mTextBtnNode.m_btn")->visible());
  EXPECT_EQ(hud(), nullptr) << "the minimum time still holds";
  // 0.15 s have already passed, so about 14.85 s of the minimum time remain.
  EXPECT_GE(SecondsToMainScene(17), 14.0);
  EXPECT_FALSE(SDialogManager::instance().HasDialog<LoadingPrivacyDialog>());
}

TEST_F(LoadingTest, CountsEveryStartAndSendsTheLoadEvent) {
  PreviousStarts(6, true);
  StartApp();
  Advance(0.05);
  EXPECT_EQ(Stored(LoadingUI::kEnterGameCountKey), 7);
  EXPECT_EQ(LogOf("Statics512:s_load").size(), 1u);
  auto* panel = At("LoadingPanel")->As<GComponent>();
  EXPECT_EQ(panel->GetController("isFirstOpen")->selectedPage(), "no");
  EXPECT_EQ(panel->GetController("platform")->selectedPage(), "android");
}

}  // namespace
}  // namespace hd::testing
