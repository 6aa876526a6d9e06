// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "framework/s_dialog.h"
#include "framework/s_dialog_manager.h"
#include "gameplay/bot_dialog_answers.h"
#include "gameplay/shooting_fixture.h"
#include "platform/ui/g_object.h"

namespace hd {
namespace {

/// The common tip content; its "btnOk" closes it.
class BotProbeDialog : public SDialog {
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
  // Static, so the count outlives the dialog, which closes itself on the same tap; each test sets
  // it back to zero before opening one.
  static inline int s_oks = 0;
};

class AutoplayDialogsTest : public testing::ShootingFixture {};

TEST_F(AutoplayDialogsTest, TheBotTapsThePreferredReachableButtonAfterReadingTheDialog) {
  GiveBalls(30);
  StartBot({});
  bool allowed = false;
  // The list is in order of preference. The first name does not exist in the content, the second
  // is hidden below, so the bot must fall through to "btnOk", which counts only while `allowed` is
  // true.
  BotDialogAnswers::instance().Set(
      "BotProbeDialog", {{"noSuchButton", {}}, {"coin", {}}, {"btnOk", [&] { return allowed; }}});
  BotProbeDialog::s_oks = 0;
  auto* dialog = SDialogManager::instance().OpenDialog<BotProbeDialog>();
  // "coin" is a picture the content does not make touchable-through: hide it so it is skipped
  // for being hidden, as a button that has not appeared yet.
  dialog->contentPane()->GetChild("coin")->SetVisible(false);
  const int64_t tapsBefore = bot.taps();

  // One second is longer than the reading time, so a missing tap here is due to the condition and
  // not to the wait.
  Seconds(1.0);
  EXPECT_EQ(BotProbeDialog::s_oks, 0) << "its only shown button's condition does not hold";
  EXPECT_EQ(bot.taps(), tapsBefore) << "no shots while a dialog is open";

  allowed = true;
  // A quarter of a second is enough because the reading time has already run out while the
  // condition was false.
  Seconds(0.25);
  EXPECT_EQ(BotProbeDialog::s_oks, 1) << "tapped through the UI tree";
  Seconds(1.0);
  EXPECT_FALSE(SDialogManager::instance().HasDialog<BotProbeDialog>());
  EXPECT_EQ(bot.dialogTaps(), 1);
  Seconds(2.0);
  EXPECT_GT(bot.taps(), tapsBefore) << "shooting again once the dialog closed";
}

TEST_F(AutoplayDialogsTest, TheBotWaitsHalfASecondBeforeItTaps) {
  GiveBalls(30);
  StartBot({});
  BotDialogAnswers::instance().Set("BotProbeDialog", {{"btnOk", {}}});
  BotProbeDialog::s_oks = 0;
  SDialogManager::instance().OpenDialog<BotProbeDialog>();
  // The two waits enclose the limit: 0.1 s before it nothing is tapped, 0.1 s after it the tap has
  // happened.
  Seconds(AutoplayBot::kReadSeconds - 0.1);
  EXPECT_EQ(BotProbeDialog::s_oks, 0);
  Seconds(0.2);
  EXPECT_EQ(BotProbeDialog::s_oks, 1);
}

}  // namespace
}  // namespace hd
