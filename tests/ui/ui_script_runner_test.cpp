// SPDX-License-Identifier: MIT
#include "ui/ui_script_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/s_dialog.h"
#include "framework/s_dialog_manager.h"
#include "framework/ui_path.h"
#include "gameplay/play_stats.h"
#include "ui/ui_fixture.h"

namespace hd {
namespace {

/// A dialog with the common tip content ("m_msg", "btnOk" as its fourth child) that closes on
/// its button.
class ProbeDialog : public SDialog {
 public:
  void OnInit() override { SetContentWith("Common", "TipDialog"); }
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {
    AddButtonClick("btnOk", [this] {
      ++s_oks;
      Close();
    });
  }
  /// Static: the dialog is gone once it closed.
  static inline int s_oks = 0;
};

// Runs scripts against the real HUD through a headless host, stepping the game and the runner in
// turn. The last runner is kept as a member, so a test can read its failure text after Run has
// returned.
class UiScriptRunnerTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    EnterMainScene();
    // The tutorial a new player sees first is out of the way (closing it grants the gift).
    while (SDialog* top = UiPath::TopOpenDialog())
      top->Close();
    Advance(3.0);  // past the HUD's first hold on shooting
  }

  /// Runs `text` to its end on 1/60 s frames; returns the runner's last state.
  UiScriptRunner::State Run(const std::string& text, int maxFrames = 2000) {
    const UiScript script = ParseUiScript(text);
    // The message is evaluated only when the check fails, which is exactly when error holds a
    // value to dereference.
    EXPECT_FALSE(script.error) << *script.error;
    // A new runner for each call, so neither the state nor the failure of an earlier script
    // carries over.
    runner = std::make_unique<UiScriptRunner>(script.commands, host, nullptr);
    constexpr float kDt = 1.0f / 60.0f;
    frames = 0;
    // The runner ticks before the game steps. The first tick gets 0 because no frame has passed
    // yet, and each later one gets the length of the frame just stepped. After maxFrames steps,
    // about 33 s at the default 2000, the loop gives up and the state is still Running, which
    // matches neither Passed nor Failed in the callers.
    while (runner->Tick(frames == 0 ? 0 : kDt) == UiScriptRunner::State::Running &&
           frames < maxFrames) {
      driver.Step(kDt);
      ++frames;
    }
    return runner->state();
  }

  HeadlessUiScriptHost host;
  std::unique_ptr<UiScriptRunner> runner;
  int frames = 0;
};

TEST_F(UiScriptRunnerTest, ChecksTheHudAndTakesItsTime) {
  EXPECT_EQ(Run("expect visible hud:Shoot\n"
                "expect visible hud:topBar.BtnSetting\n"
                "expect hidden hud:ParFever\n"
                "expect page hud:BtnFever feverState normal\n"
                "expect no-dialog\n"
                "wait 1\n"),
            UiScriptRunner::State::Passed)
      << runner->failure();
  // One second is 60 steps of 1/60 s, with one frame of slack for float rounding. The five expect
  // lines must take no frames of their own, or the count would come near 65.
  EXPECT_NEAR(frames, 60, 1) << "wait 1 is one game second";
}

TEST_F(UiScriptRunnerTest, TheFirstLineThatDoesNotHoldStopsTheRun) {
  struct Case {
    const char* script;
    const char* failure;
  };
  const Case cases[] = {
      {"click hud:NoSuchButton\n", "line 1: expected hud:NoSuchButton shown, found no such object"},
      {"\nclick hud:ParFever\n", "line 2: expected hud:ParFever shown, found it hidden"},
      {"expect hidden hud:Shoot\n", "line 1: expected hud:Shoot hidden, found it shown"},
      {"expect visible hud:ParFever\n", "line 1: expected hud:ParFever shown, found it hidden"},
      {"expect dialog ProbeDialog\n", "line 1: expected dialog ProbeDialog, found no dialog"},
      {"click dialog:btnOk\n", "line 1: expected dialog:btnOk shown, found no open dialog"},
      {"expect page hud:BtnFever feverState fever\n",
       "line 1: expected hud:BtnFever feverState on page fever, found page normal"},
      {"expect page hud:BtnFever nope x\n",
       "line 1: expected hud:BtnFever nope on page x, found no controller nope on it"},
      {"type hud:Shoot abc\n", "line 1: expected hud:Shoot a shown text input, found a "},
      {"wait 0.5\nexpect no-dialog\nexpect visible hud:#999\nexpect no-dialog\n",
       "line 3: expected hud:#999 shown, found no such object"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), UiScriptRunner::State::Failed) << c.script;
    // rfind from position 0 tests for a prefix, so a message may go on after the expected text, as
    // the one ending in "found a " does.
    EXPECT_EQ(runner->failure().rfind(c.failure, 0), 0u)
        << c.script << " gave " << runner->failure();
  }
}

TEST_F(UiScriptRunnerTest, ClicksAreRealTouchesThatADialogBlocks) {
  const int64_t throwsBefore = PlayStats::Current().throws;
  ASSERT_EQ(Run("click hud:Shoot\nwait 0.1\n"), UiScriptRunner::State::Passed) << runner->failure();
  EXPECT_EQ(PlayStats::Current().throws, throwsBefore + 1) << "the tap threw";

  // The counter is static and outlives each dialog, so it is zeroed before use.
  ProbeDialog::s_oks = 0;
  SDialogManager::instance().OpenDialog<ProbeDialog>();
  Advance(0.5);
  // A second baseline, because the throw made by the first script is already in the running total.
  const int64_t throwsUnder = PlayStats::Current().throws;
  // Child numbers start at 0, so #3 is the dialog's fourth child, its OK button. The script taps
  // Shoot under the dialog first and only then closes it, so the tap is made while the dialog
  // covers the HUD.
  ASSERT_EQ(Run("expect dialog ProbeDialog\n"
                "expect text dialog:m_msg gold\n"
                "expect visible dialog:#3\n"
                "click hud:Shoot\n"
                "wait 1\n"
                "expect dialog ProbeDialog\n"
                "click dialog:#3\n"
                "wait 1\n"
                "expect no-dialog\n"),
            UiScriptRunner::State::Passed)
      << runner->failure();
  EXPECT_EQ(PlayStats::Current().throws, throwsUnder) << "the dialog's modal layer took the tap";
  EXPECT_EQ(ProbeDialog::s_oks, 1);
}

}  // namespace
}  // namespace hd
