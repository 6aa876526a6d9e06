// SPDX-License-Identifier: MIT
#include "ui/back_key.h"

#include <gtest/gtest.h>

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "platform/device_clock.h"
#include "platform/engine_time.h"
#include "platform/scene/scene.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_tween.h"
#include "platform/ui/ui_clock.h"
#include "platform/ui/ui_package.h"
#include "support/test_root.h"

namespace hd {
namespace {

/// A dialog with no content: enough to be open, on the root, and closable.
class PlainDialog : public SDialog {
 public:
  void OnInit() override {}
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
};
// A type of its own, because `HasDialog<T>()` looks dialogs up by type and could not tell two
// `PlainDialog`s apart.
class OtherDialog : public PlainDialog {};
class AnswerDialog : public PlainDialog {
 public:
  // Refuses the back key, so a press can neither close it nor get past it to the quit question.
  bool closesOnBack() const override { return false; }
};

class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Instance().Clear();
    DeviceClock::SetManual(1700000000);
    EngineTime::Reset();
    GRoot::Destroy();
    UIClock::Clear();
    GTween::Clear();
    // Runs last, so the root initialises on an empty scene with the clock already fixed.
    root.CheckInit();
  }
  // Dialogs are dropped before the UI root they are shown on. The `root` member is destroyed only
  // after this returns, so it is still alive during these resets.
  void TearDown() override {
    SDialogManager::ResetForTests();
    GRoot::Destroy();
    Scene::Instance().Clear();
    EngineTime::Reset();
  }
  static SDialogManager& dialogs() { return SDialogManager::instance(); }
  static bool PromptShown() {
    // Looks at direct children only; a prompt nested deeper would not be found.
    for (const auto& child : GRoot::inst()->children())
      if (child->name() == "QuitPrompt") return true;
    return false;
  }

  testing::TestRoot root;
};

TEST_F(BackKeyTest, DialogsCloseTopFirstThenTheCourtAsksBeforeQuitting) {
  BackKey back;
  dialogs().OpenDialog<PlainDialog>();
  dialogs().OpenDialog<OtherDialog>();
  // `Press()` takes a time in seconds and returns true only when the game should quit. This one
  // closes `OtherDialog`, the last opened.
  EXPECT_FALSE(back.Press(0));
  EXPECT_FALSE(dialogs().HasDialog<OtherDialog>());
  EXPECT_TRUE(dialogs().HasDialog<PlainDialog>());
  EXPECT_FALSE(back.Press(0.1));
  EXPECT_FALSE(dialogs().hasAnyDialog());
  EXPECT_FALSE(back.asking()) << "closing a dialog is not a request to quit";

  EXPECT_FALSE(back.Press(1.0)) << "the first press on the court only asks";
  EXPECT_TRUE(back.asking());
  EXPECT_TRUE(PromptShown());
  // The first press at 1.0 starts a window of `kConfirmSeconds`; this one lands 0.1 s before it
  // ends and still counts.
  EXPECT_TRUE(back.Press(1.0 + BackKey::kConfirmSeconds - 0.1)) << "the second one quits";
}

TEST_F(BackKeyTest, TheQuestionLapsesAndADialogThatNeedsAnAnswerStays) {
  BackKey back;
  EXPECT_FALSE(back.Press(0));
  // Time alone, 0.1 s past the window, withdraws the question and its prompt without another
  // press.
  back.Update(BackKey::kConfirmSeconds + 0.1);
  EXPECT_FALSE(back.asking());
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(back.Press(BackKey::kConfirmSeconds + 0.2)) << "asks again after it lapsed";

  dialogs().OpenDialog<AnswerDialog>();
  // Two presses 0.1 s apart would confirm quitting on an empty court; with this dialog open both
  // return false.
  EXPECT_FALSE(back.Press(10));
  EXPECT_FALSE(back.Press(10.1)) << "never quits past a question on screen";
  EXPECT_TRUE(dialogs().HasDialog<AnswerDialog>());
}

}  // namespace
}  // namespace hd
