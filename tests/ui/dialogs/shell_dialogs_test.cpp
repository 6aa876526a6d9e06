/*
 * Drives the tutorial, the rating prompt and the settings dialog with taps and checks what each
 * one shows, logs and stores. A test starts as a new or a returning player, then alternates taps
 * with Advance, which moves simulated time on so that pages can turn and dialogs can open or
 * close. Tap, InDialog and PageOf resolve their paths below whichever dialog is top-most at that
 * moment, so one dialog must have opened or closed before the next is addressed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/config/json_meta.h"
#include "gameplay/scene_manager_x.h"
#include "platform/ui/g_combo_box.h"
#include "platform/ui/g_text_field.h"
#include "services/language_mgr.h"
#include "services/s_audio_manager.h"
#include "services/s_vibration_manager.h"
#include "ui/dialogs/evaluate_dialog.h"
#include "ui/dialogs/guide_dialog.h"
#include "ui/dialogs/shell_fixture.h"

namespace hd::testing {
namespace {

class GuideDialogTest : public ShellFixture {};

TEST_F(GuideDialogTest, QuickTapsTurnOnePageAndTheFourthTurnClosesWithTheGiftOnce) {
  StartNewPlayer();
  ASSERT_EQ(TopName(), "GuideDialog");
  ASSERT_TRUE(game().IsInGiftBasketball());
  // Taken while the gift is still pending, so that the later checks can tell the granted balls
  // from the stock the player had.
  const int32_t before = game().BasketBallCnt();
  EXPECT_FALSE(UiPath::IsShown(InDialog("Skip"))) << "no skip for a new player";
  EXPECT_EQ(static_cast<GTextField*>(InDialog("PrefectTxt"))->displayText(), "Perfect: 5 balls");
  EXPECT_EQ(static_cast<GTextField*>(InDialog("GoodTxt"))->displayText(), "Good: 3 balls");
  EXPECT_EQ(static_cast<GTextField*>(InDialog("MissTxt"))->displayText(), "Miss: 1 ball");

  ASSERT_TRUE(Tap("bg"));
  Advance(0.05);
  ASSERT_TRUE(Tap("bg"));  // within 0.5 s of the last turn: ignored
  Advance(0.05);
  EXPECT_EQ(PageOf("c1"), "1");
  for (const char* page : {"2", "3"}) {
    // With the 0.05 s already passed since the last turn this makes 0.55 s, just beyond the 0.5 s
    // in which a tap is ignored.
    Advance(0.5);
    ASSERT_TRUE(Tap("bg"));
    Advance(0.05);
    EXPECT_EQ(PageOf("c1"), page);
  }
  EXPECT_EQ(TopName(), "GuideDialog");
  Advance(0.5);
  ASSERT_TRUE(Tap("bg"));
  Advance(0.5);
  EXPECT_EQ(Top(), nullptr) << "the fourth turn closes it";
  EXPECT_TRUE(game().IsGuide());
  EXPECT_FALSE(game().IsInGiftBasketball());
  const int32_t gift = JsonMeta::instance().coreConfig->startBasketball;
  EXPECT_EQ(game().BasketBallCnt(), before + gift);
  // The page shown on opening counts as well: it and the turns to "1", "2" and "3" make four. The
  // ignored tap and the closing tap add none.
  EXPECT_EQ(LogOf("Statics512:s_guide").size(), 4u) << "one event per page shown";

  // From the settings' how to play: with "Skip", and no second gift.
  ASSERT_TRUE(Open("GuideDialog", {true}));
  Advance(0.5);
  ASSERT_TRUE(Tap("Skip"));
  Advance(0.5);
  EXPECT_EQ(Top(), nullptr);
  // The same sum as after the first run, so closing through "Skip" granted nothing.
  EXPECT_EQ(game().BasketBallCnt(), before + gift);
}

class EvaluateDialogTest : public ShellFixture {
 protected:
  // The tutorial is finished and all dialogs are closed before the rating is enabled, so the
  // prompt a test opens is the top-most dialog that Star and PageOf look into.
  void SetUp() override {
    ShellFixture::SetUp();
    StartReturningPlayer();
    Player::gameSdkData().openRate = true;
  }
  // Stars count from 0, so the fifth one is node4. The result of InDialog is used without a check,
  // so the prompt must be open when this is called.
  static GComponent* Star(int i) {
    return InDialog("starList.node" + std::to_string(i))->As<GComponent>();
  }
};

TEST_F(EvaluateDialogTest, ClosingWithoutAStarLeavesThePromptForTheOtherTrigger) {
  ASSERT_TRUE(game().AllShowEvaluate(GamePresenter::EvaluateFrom::FirstClaimMystery));
  ASSERT_TRUE(Open("EvaluateDialog", {int32_t{2}}));
  Advance(0.5);
  ASSERT_TRUE(Tap("node.exit"));
  Advance(0.5);
  EXPECT_EQ(Top(), nullptr);
  const std::vector<std::string> closes = LogOf("Statics512:rate_close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_NE(closes[0].find("eb_key1,2#eb_key2,2#"), std::string::npos) << closes[0];
  // The same question as at the start of the test gets the same answer, so closing without a star
  // does not use the prompt up.
  EXPECT_TRUE(game().AllShowEvaluate(GamePresenter::EvaluateFrom::FirstClaimMystery));
}

TEST_F(EvaluateDialogTest, TheFirstStarTappedDecidesBetweenTheStoreAndFeedback) {
  // The star is a zero-based index: 4 is the fifth star and the one case here that leads to the
  // store, while 2 and 0 lead to feedback.
  struct Case {
    int star;
    const char* state;
  };
  for (const Case& c : {Case{4, "jumpGp"}, Case{2, "feedback"}, Case{0, "feedback"}}) {
    // Each round expects exactly one event of a kind, so the events of the round before must go
    // first.
    log.clear();
    ASSERT_TRUE(Open("EvaluateDialog", {int32_t{1}}));
    Advance(0.5);
    EXPECT_EQ(PageOf("state"), "rate");
    ASSERT_TRUE(GRoot::inst()->Click(Star(c.star)));
    Advance(0.05);
    EXPECT_EQ(PageOf("state"), c.state) << c.star;
    EXPECT_EQ(PageOf("showFinger", "starList"), "no");
    for (int i = 0; i < EvaluateDialog::kStarCount; ++i) {
      // The tapped star and all before it light up: after star 2, nodes 0 to 2 are "on" and 3 and
      // 4 are "off".
      EXPECT_EQ(Star(i)->GetController("c1")->selectedPage(), i <= c.star ? "on" : "off")
          << "star " << i << " after tapping " << c.star;
    }
    // A second tap on another star changes nothing.
    GRoot::inst()->Click(Star(c.star == 0 ? 4 : 0));
    Advance(0.05);
    EXPECT_EQ(PageOf("state"), c.state);
    // Still one event after two taps, so the second tap is neither acted on nor logged.
    EXPECT_EQ(LogOf("Statics512:rate_rate").size(), 1u);
    // This stays so for the following rounds. They can still show the prompt because they open it
    // by name and do not ask AllShowEvaluate first.
    EXPECT_FALSE(game().AllShowEvaluate(GamePresenter::EvaluateFrom::FirstFeverReward))
        << "a star completes the prompt";
    ASSERT_TRUE(Tap(c.star == 4 ? "goGpBtn" : "feedbackBtn"));
    Advance(0.5);
    EXPECT_EQ(Top(), nullptr);
    EXPECT_EQ(LogOf(c.star == 4 ? "Statics512:rate_evaluation" : "Statics512:rate_feedback").size(),
              1u);
  }
}

class SettingDialogTest : public ShellFixture {
 protected:
  // The dialog is opened through the HUD's own button. A failed ASSERT in SetUp makes gtest skip
  // the test body, so the tests below can rely on the settings being top-most.
  void SetUp() override {
    ShellFixture::SetUp();
    StartReturningPlayer();
    ASSERT_TRUE(Click("Main.topBar.BtnSetting"));
    Advance(0.5);
    ASSERT_EQ(TopName(), "SettingDialog");
  }
};

TEST_F(SettingDialogTest, SoundOffAlsoSilencesTheMusicAndTheMachineLoopAndIsStored) {
  SAudioManager* audio = SAudioManager::instance();
  SceneManagerX* scene = SceneManagerX::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(PageOf("state", "soundBtn"), "on");
  ASSERT_TRUE(Tap("soundBtn"));
  Advance(0.05);
  EXPECT_FALSE(audio->isSoundOpen());
  EXPECT_FALSE(audio->isMusicOpen());
  EXPECT_TRUE(scene->banditAudio().mute);
  EXPECT_EQ(PageOf("state", "soundBtn"), "off");
  // The fallback is 1, so reading 0 proves that the value was written and is not just missing.
  EXPECT_EQ(Prefs::Store().GetInt(SAudioManager::S_PREF_SOUND_OPEN, 1), 0);
  EXPECT_EQ(Prefs::Store().GetInt(SAudioManager::S_PREF_MUSIC_OPEN, 1), 0);
  ASSERT_TRUE(Tap("soundBtn"));
  Advance(0.05);
  EXPECT_TRUE(audio->isSoundOpen());
  EXPECT_TRUE(audio->isMusicOpen());
  EXPECT_FALSE(scene->banditAudio().mute);
  EXPECT_EQ(PageOf("state", "soundBtn"), "on");
}

TEST_F(SettingDialogTest, VibrationSwitchesAloneAndIsStored) {
  SVibrationManager* vibration = SVibrationManager::instance();
  ASSERT_NE(vibration, nullptr);
  ASSERT_TRUE(Tap("shockBtn"));
  Advance(0.05);
  EXPECT_FALSE(vibration->isVibrationOpen());
  // Sound is checked as well because the sound button switches several things at once; this one
  // must leave it alone.
  EXPECT_TRUE(SAudioManager::instance()->isSoundOpen());
  EXPECT_EQ(PageOf("state", "shockBtn"), "off");
  EXPECT_EQ(Prefs::Store().GetInt(SVibrationManager::S_PREF_VIBRATION_OPEN, 1), 0);
}

TEST_F(SettingDialogTest, TheLanguageBoxListsEveryLanguageAndAChoiceIsStored) {
  auto* box = InDialog("Language")->As<GComboBox>();
  ASSERT_NE(box, nullptr);
  const auto& supported = LanguageMgr::Instance().supportTypes();
  ASSERT_EQ(box->values().size(), supported.size());
  EXPECT_EQ(box->value(), LanguageMgr::curLanguageKey());
  ASSERT_TRUE(GRoot::inst()->Click(box));
  Advance(0.05);
  ASSERT_TRUE(box->dropdownShown());
  // The choice is made in two steps, value first and event second, so that whoever listens to
  // Changed already finds "pt" in the box.
  box->SetValue("pt");
  box->DispatchEvent(UIEvent::Changed);
  Advance(0.05);
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "pt");
  EXPECT_EQ(Prefs::Store().GetString(LanguageMgr::SaveKey, ""), "pt");
  EXPECT_NE(InDialog("soundTxt")->text(), "Sound") << "the open dialog follows the language";
}

TEST_F(SettingDialogTest, HowToPlayOpensTheTutorialWithSkip) {
  ASSERT_TRUE(Tap("playInsBtn"));
  Advance(0.5);
  ASSERT_EQ(TopName(), "GuideDialog");
  EXPECT_TRUE(UiPath::IsShown(InDialog("Skip")));
  const std::vector<std::string> clicks = LogOf("Statics512:c_index");
  // back() on an empty vector is undefined, so the test has to stop here when nothing was logged.
  ASSERT_FALSE(clicks.empty());
  // Only the newest click counts, since opening the settings from the HUD may have logged clicks
  // before it.
  EXPECT_NE(clicks.back().find(",4#"), std::string::npos) << clicks.back();
}

}  // namespace
}  // namespace hd::testing
