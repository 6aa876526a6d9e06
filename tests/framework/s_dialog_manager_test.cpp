/*
 * Opens and closes small test dialogs by type through the dialog manager, with their content taken
 * from a package given as text, and runs frames to play the animations. LoggingDialog writes its
 * hooks into a log owned by the fixture, so a test can compare the order of calls. Opening pauses
 * the game and closing the last dialog resumes it at once, while OnExit and removal from the stage
 * wait for the hide animation, so tests run half a second of frames before checking those. The
 * scene, root, clocks and packages are shared by the process, so the fixture clears them around
 * each case.
 */
#include "framework/s_dialog_manager.h"

#include <gtest/gtest.h>

#include "framework/s_player.h"
#include "platform/engine_time.h"
#include "platform/scene/scene.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_tween.h"
#include "platform/ui/ui_clock.h"
#include "platform/ui/ui_package.h"
#include "support/log_capture.h"
#include "support/test_root.h"

namespace hd {
namespace {

using testing::FrameRunner;
using testing::TestRoot;

// Panel nests the Frame label under the name frame, so its parts are reached by paths such as
// frame.closeButton. Comes has neither frame nor btnOk, but has the come transition that replaces
// the default show animation.
constexpr const char* kPackage = R"({"package":"DlgTest","items":[
  {"name":"Frame","type":"label","width":300,"height":200,"children":[
    {"kind":"graph","name":"bg","width":300,"height":200},
    {"kind":"text","name":"title","text":"T"},
    {"kind":"graph","name":"closeButton","x":260,"y":0,"width":40,"height":40}]},
  {"name":"Panel","width":300,"height":200,"children":[
    {"kind":"label","name":"frame","src":"Frame"},
    {"kind":"graph","name":"btnOk","x":100,"y":140,"width":100,"height":40}]},
  {"name":"Comes","width":300,"height":200,"children":[
    {"kind":"graph","name":"bg","width":300,"height":200}],
   "transitions":[{"name":"come","items":[{"prop":"alpha","duration":0.2,"from":0,"to":1}]}]}
]})";

/// Records its hooks into a shared log.
class LoggingDialog : public SDialog {
 public:
  // Static because the first hooks run inside OpenDialog, before the test has a pointer to the
  // dialog. It points at the fixture's log, and TearDown sets it to null before that log is gone.
  static inline std::vector<std::string>* s_log = nullptr;
  static inline int s_exits = 0;
  void Log(const std::string& what) {
    if (s_log) s_log->push_back(typeName() + "." + what);
  }
  void InitData(const EventArgs& args) override {
    Log("InitData");
    arg = TryGetArgs<int>(args, 0, -1);
  }
  void OnInit() override {
    Log("OnInit");
    SetContentWith("DlgTest", content);
  }
  void OnEnter() override { Log("OnEnter"); }
  void OnExit() override {
    Log("OnExit");
    ++s_exits;
  }
  void InitTouchListener() override {
    Log("InitTouchListener");
    AddButtonClick(
        "btnOk", [this] { ++okClicks; }, clickInterval);
  }
  void OnClose() override {
    Log(std::string("OnClose running=") + (SPlayer::isRunning() ? "1" : "0"));
  }
  // This can run more than once for one opening, so it counts instead of setting a flag.
  void OnShowAnimationFinish() override {
    SDialog::OnShowAnimationFinish();
    ++shown;
  }

  // Read in OnInit, which runs after construction, so subclasses can set it in their constructors.
  const char* content = "Panel";
  float clickInterval = 0;
  int arg = 0;
  int okClicks = 0;
  int shown = 0;
};

// The manager tells dialogs apart by C++ type, so even subclasses that add nothing are separate
// dialogs with their own names.
class TipDialog : public LoggingDialog {};
class RewardDialog : public LoggingDialog {};
class ComesDialog : public LoggingDialog {
 public:
  ComesDialog() { content = "Comes"; }
};
class ThrottledDialog : public LoggingDialog {
 public:
  ThrottledDialog() { clickInterval = 0.5f; }
};
class EmptyDialog : public LoggingDialog {
 public:
  EmptyDialog() { content = "NoSuchItem"; }
};

class SDialogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several cases may share a process: start from an empty scene (no pump of an old root).
    Scene::Instance().Clear();
    DeviceClock::SetManual(1700000000);
    EngineTime::Reset();
    GRoot::Destroy();
    UIClock::Clear();
    GTween::Clear();
    UIPackage::RemoveAllPackages();
    ASSERT_NE(UIPackage::AddPackageFromText(kPackage, "DlgTest.json"), nullptr);
    LoggingDialog::s_log = &log;
    LoggingDialog::s_exits = 0;
    root.CheckInit();
    mgr().listener().OnDialogOpenOrClose(this, [this] { ++openOrClose; });
  }
  void TearDown() override {
    // The manager goes first, while the root and scene its dialogs live in still exist; s_log is
    // cleared last, so a hook that runs during the teardown still has a log to write to.
    SDialogManager::ResetForTests();
    GRoot::Destroy();
    Scene::Instance().Clear();
    EngineTime::Reset();
    UIPackage::RemoveAllPackages();
    LoggingDialog::s_log = nullptr;
  }
  static SDialogManager& mgr() { return SDialogManager::instance(); }
  // Looks only at direct children of the root, where both dialogs and modal layers sit; a dialog
  // that is still hiding counts too.
  int Count(const char* name) const {
    int n = 0;
    for (const auto& c : GRoot::inst()->children())
      n += c->name() == name;
    return n;
  }

  TestRoot root;
  FrameRunner run;
  std::vector<std::string> log;
  int openOrClose = 0;
};

TEST_F(SDialogManagerTest, OpeningRunsTheHooksInOrderAndPausesTheGame) {
  TipDialog* tip = mgr().OpenDialog<TipDialog>(7);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"TipDialog.InitData", "TipDialog.OnInit",
                                           "TipDialog.OnEnter", "TipDialog.InitTouchListener"}));
  EXPECT_EQ(tip->arg, 7);
  EXPECT_TRUE(tip->isOpen());
  EXPECT_FALSE(SPlayer::isRunning());
  EXPECT_EQ(openOrClose, 1);
  EXPECT_TRUE(mgr().HasDialog<TipDialog>());
  EXPECT_EQ(mgr().GetDialog<RewardDialog>(), nullptr);
  ASSERT_NE(tip->contentPane(), nullptr);
  EXPECT_EQ(tip->contentPane()->name(), "TipDialog");
  EXPECT_EQ(tip->names()["frame.title"].text(), "T");
  // Centred on the 540×960 root, scaled from 0.7 about its centre while it bounces in.
  EXPECT_FLOAT_EQ(tip->x(), 120);
  // (540 − 300) / 2 = 120 across and (960 − 200) / 2 = 380 down; the 0.7 scale does not change the
  // position.
  EXPECT_FLOAT_EQ(tip->y(), 380);
  EXPECT_FLOAT_EQ(tip->scaleX(), 0.7f);
  run.Seconds(0.5);
  EXPECT_FLOAT_EQ(tip->scaleX(), 1);
  EXPECT_FLOAT_EQ(tip->alpha(), 1);
  EXPECT_EQ(tip->shown, 1);
  EXPECT_NEAR(tip->modalLayer()->alpha(), 0.7f, 1e-4);
}

TEST_F(SDialogManagerTest, ReopeningAnOpenDialogReturnsItAndRunsNoHook) {
  TipDialog* first = mgr().OpenDialog<TipDialog>(1);
  log.clear();
  TipDialog* second = mgr().OpenDialog<TipDialog>(2);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(first->arg, 1) << "new arguments are ignored";
  EXPECT_EQ(openOrClose, 1);
  EXPECT_EQ(Count("DialogModalLayer"), 1);
}

TEST_F(SDialogManagerTest, TwoDialogTypesTwoModalLayersRunningOnlyWhenBothClosed) {
  mgr().OpenDialog<TipDialog>();
  mgr().OpenDialog<RewardDialog>();
  EXPECT_EQ(Count("DialogModalLayer"), 2);
  EXPECT_EQ(openOrClose, 2);
  EXPECT_FALSE(SPlayer::isRunning());
  mgr().CloseDialog<TipDialog>();
  EXPECT_FALSE(SPlayer::isRunning());
  EXPECT_EQ(openOrClose, 3);
  mgr().CloseDialog<TipDialog>();
  EXPECT_EQ(openOrClose, 3) << "closing a closed dialog does nothing";
  mgr().CloseDialog<RewardDialog>();
  EXPECT_TRUE(SPlayer::isRunning());
  EXPECT_EQ(openOrClose, 4);
  EXPECT_FALSE(mgr().hasAnyDialog());
  // The hide animation and the modal fade finish, then both dialogs are gone from the stage.
  run.Seconds(0.5);
  EXPECT_EQ(Count("DialogModalLayer"), 0);
  EXPECT_EQ(Count("TipDialog"), 0);
  EXPECT_EQ(LoggingDialog::s_exits, 2);
}

class ConsentDialog : public LoggingDialog {
 public:
  bool closesOnBack() const override { return false; }
};

TEST_F(SDialogManagerTest, BackClosesTheTopDialogFirstAndStopsAtOneThatNeedsAnAnswer) {
  EXPECT_FALSE(mgr().CloseTopDialog()) << "nothing open";
  mgr().OpenDialog<TipDialog>();
  mgr().OpenDialog<RewardDialog>();
  EXPECT_TRUE(mgr().CloseTopDialog());
  EXPECT_FALSE(mgr().HasDialog<RewardDialog>()) << "the last opened is on top";
  EXPECT_TRUE(mgr().HasDialog<TipDialog>());
  EXPECT_FALSE(SPlayer::isRunning());
  EXPECT_TRUE(mgr().CloseTopDialog());
  EXPECT_FALSE(mgr().hasAnyDialog());
  EXPECT_TRUE(SPlayer::isRunning());

  mgr().OpenDialog<TipDialog>();
  mgr().OpenDialog<ConsentDialog>();
  // The consent dialog refuses, and the call returns false without trying the next one down.
  EXPECT_FALSE(mgr().CloseTopDialog());
  EXPECT_TRUE(mgr().HasDialog<ConsentDialog>());
  EXPECT_TRUE(mgr().HasDialog<TipDialog>()) << "the one under the consent waits for it";
}

TEST_F(SDialogManagerTest, ClosingTheLastDialogResumesBeforeOnClose) {
  TipDialog* tip = mgr().OpenDialog<TipDialog>();
  int closeCallbacks = 0;
  tip->AddOnClose([&] { ++closeCallbacks; });
  log.clear();
  tip->Close();
  tip->Close();
  // The game already runs when OnClose is called. The second Close adds nothing, and OnExit is
  // absent because it waits for the hide animation.
  EXPECT_EQ(log, (std::vector<std::string>{"TipDialog.OnClose running=1"}));
  EXPECT_EQ(closeCallbacks, 1);
}

TEST_F(SDialogManagerTest, CloseButtonClosesAndTheObjectIsNeverReused) {
  TipDialog* tip = mgr().OpenDialog<TipDialog>();
  run.Seconds(0.5);
  // A weak pointer shows when the dialog is destroyed without keeping it alive itself.
  std::weak_ptr<GObject> weak = tip->weak_from_this();
  // The path has the type's name twice: once for the dialog on the root, once for its content
  // pane, which takes the same name.
  ASSERT_TRUE(GRoot::inst()->Click("TipDialog.TipDialog.frame.closeButton"));
  EXPECT_FALSE(mgr().HasDialog<TipDialog>());
  EXPECT_FALSE(GRoot::inst()->Click("TipDialog.TipDialog.btnOk")) << "no touch while closing";
  // A new one opens while the old one still fades out.
  TipDialog* again = mgr().OpenDialog<TipDialog>();
  // The old object still exists here, so a new one cannot have been given its address and the
  // comparison means something.
  EXPECT_NE(again, tip);
  run.Seconds(0.5);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(mgr().HasDialog<TipDialog>());
}

TEST_F(SDialogManagerTest, ComeTransitionDrivesTheShowAnimation) {
  ComesDialog* d = mgr().OpenDialog<ComesDialog>();
  EXPECT_FLOAT_EQ(d->contentPane()->alpha(), 0);
  EXPECT_FLOAT_EQ(d->scaleX(), 1) << "no default bounce with a come transition";
  run.Seconds(0.25);
  // The transition lasts 0.2 s, so at 0.25 s it has finished once; the safety call at 0.4 s falls
  // before the next check at 0.5 s. Code in OnShowAnimationFinish must therefore stand being run
  // twice.
  EXPECT_EQ(d->shown, 1);
  run.Seconds(0.25);
  EXPECT_EQ(d->shown, 2) << "the 0.4 s safety call runs as well";
}

TEST_F(SDialogManagerTest, ThrottledButtonIgnoresClicksWithinHalfASecondAlsoWhilePaused) {
  ThrottledDialog* d = mgr().OpenDialog<ThrottledDialog>();
  run.Seconds(0.5);
  ASSERT_FALSE(SPlayer::isRunning());
  EngineTime::SetTimeScale(0);  // paused game time must not matter
  const char* path = "ThrottledDialog.ThrottledDialog.btnOk";
  ASSERT_TRUE(GRoot::inst()->Click(path));
  EXPECT_EQ(d->okClicks, 1);
  // The first click is taken at 0 s. At 0.3 s one is refused, and at 0.6 s one is taken, though
  // only 0.3 s after the refused one: refused clicks do not restart the wait.
  run.Seconds(0.3);
  GRoot::inst()->Click(path);
  EXPECT_EQ(d->okClicks, 1);
  run.Seconds(0.3);
  GRoot::inst()->Click(path);
  EXPECT_EQ(d->okClicks, 2);
  GRoot::inst()->Click(path);
  EXPECT_EQ(d->okClicks, 2);
  EngineTime::SetTimeScale(1);
}

TEST_F(SDialogManagerTest, WaitListReleasesOneOpeningAfterASecondOfCalm) {
  std::vector<int> ran;
  mgr().AddDialogToWaitList([&] {
    ran.push_back(1);
    mgr().OpenDialog<TipDialog>();
  });
  run.Seconds(0.5);
  mgr().AddDialogToWaitList([&] { ran.push_back(2); });
  mgr().AddDialogToWaitList([&] { ran.push_back(3); });
  // This is 1.4 s after the first entry, but the later entries restarted the wait, which now ends
  // between 0.9 and 1.1 s after them.
  run.Seconds(0.9);
  EXPECT_TRUE(ran.empty()) << "the clock restarts at each addition";
  run.Seconds(0.2);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  run.Seconds(5);
  EXPECT_EQ(ran, (std::vector<int>{1})) << "nothing while a dialog is open";
  // Closing starts a new second of calm; the time that passed while the dialog was open does not
  // count.
  mgr().CloseDialog<TipDialog>();
  run.Seconds(0.9);
  EXPECT_EQ(ran.size(), 1u);
  run.Seconds(0.2);
  // The second opens no dialog, so the third follows on the next frame.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(mgr().waitListSize(), 0u);
}

TEST_F(SDialogManagerTest, MissingContentAndButtonsAreLoggedAndTheDialogStillOpens) {
  // Must exist before the opening, since both errors are logged inside OpenDialog.
  testing::LogCapture capture;
  EmptyDialog* d = mgr().OpenDialog<EmptyDialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->contentPane(), nullptr);
  EXPECT_TRUE(d->isOpen());
  bool sawContent = false, sawButton = false;
  for (const auto& e : capture.Errors()) {
    sawContent = sawContent || e.find("NoSuchItem") != std::string::npos;
    sawButton =
        sawButton || e.find("Dialog:AddButtonClick could not found button:") != std::string::npos;
  }
  EXPECT_TRUE(sawContent);
  EXPECT_TRUE(sawButton);
  d->Close();
  run.Seconds(0.5);
  EXPECT_EQ(LoggingDialog::s_exits, 1);
}

TEST_F(SDialogManagerTest, ClosingRemovesTheDialogsOwnerCallbacks) {
  TipDialog* tip = mgr().OpenDialog<TipDialog>();
  int ticks = 0;
  SPlayer::listener().OnSecondTick(tip, [&] { ++ticks; });
  // The open dialog has paused the game, but second ticks still come. After the close, 2.1 s would
  // bring two more if the callback were kept.
  run.Seconds(1.1);
  EXPECT_EQ(ticks, 1);
  tip->Close();
  run.Seconds(2.1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(SDialogManagerTest, TryGetArgsFallsBackOutsideTheList) {
  const EventArgs args{std::any(5), std::any(true)};
  EXPECT_EQ(SDialog::TryGetArgs<int>(args, 0, -1), 5);
  EXPECT_EQ(SDialog::TryGetArgs<bool>(args, 1, false), true);
  EXPECT_EQ(SDialog::TryGetArgs<int>(args, 2, -1), -1);
  EXPECT_EQ(SDialog::TryGetArgs<int>(args, -1, -1), -1);
  EXPECT_EQ(SDialog::TryGetArgs<int>(EventArgs{}, 0, -1), -1);
}

TEST_F(SDialogManagerTest, FullDialogsFollowTheRootSize) {
  class FullDialog : public LoggingDialog {
   public:
    // Replaces the base hook, so OnInit is not logged here, and FixMode::Full stretches the 300 ×
    // 200 panel over the whole root.
    void OnInit() override { SetContentWith("DlgTest", "Panel", FixMode::Full); }
  };
  FullDialog* d = mgr().OpenDialog<FullDialog>();
  EXPECT_FLOAT_EQ(d->width(), 540);
  EXPECT_FLOAT_EQ(d->contentPane()->height(), 960);
  GRoot::inst()->SetStageSize(1080, 2400);
  // The stage is scaled by 1080 / 540 = 2, so its 2400 pixels are 1200 units high; the open dialog
  // and its modal layer follow without being reopened.
  EXPECT_FLOAT_EQ(d->height(), 1200);
  EXPECT_FLOAT_EQ(d->modalLayer()->height(), 1200);
}

}  // namespace
}  // namespace hd
