// SPDX-License-Identifier: MIT
#include "framework/tw.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/s_name_tree.h"
#include "framework/s_player.h"
#include "platform/engine_random.h"
#include "platform/scene/scene.h"
#include "platform/ui/g_component.h"
#include "support/alloc_counter.h"
#include "support/test_root.h"

namespace hd {
namespace {

using ::testing::ElementsAre;

// A container that is on the stage, standing in for the UI root.
class Stage : public GComponent {
 public:
  // There is no parent here to put it on the stage, so it marks itself; removing one of its
  // children then counts as leaving the stage.
  Stage() { SetOnStage(true); }
};

class TwTest : public ::testing::Test {
 protected:
  // Both clocks keep their tweens in global state, and callbacks from Record hold a pointer to
  // this fixture, so everything is cleared before the fixture goes.
  void TearDown() override {
    tw::Reset();
    tween::TweenManager::Default().KillAll();
  }

  // A new object on the stage.
  GObject* Add() {
    // The stage is the only owner once this returns: the raw pointer is good until the object is
    // removed, unless a test keeps shared().
    auto object = std::make_shared<GObject>();
    object->SetSize(10, 10);
    return stage->AddChild(object);
  }
  std::function<void()> Record(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  // One frame of the library clock and, unless paused, the game clock.
  void Frame(float dt, bool gameRunning = true) {
    // Tweens from RunTween move with the first clock and those from RunTweenX with the second;
    // both get the same dt.
    tween::TweenManager::Default().Update(dt);
    if (gameRunning) tw::UpdateTweenX(dt);
  }

  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::vector<std::string> events;
};

TEST(TwRoot, LibraryClockRunsUnderADialogWhileTheGameClockFreezes) {
  DeviceClock::SetManual(1700000000);
  testing::TestRoot root;
  root.CheckInit();
  auto stage = std::make_shared<Stage>();
  GObject* badge = stage->AddChild(std::make_shared<GObject>());
  GObject* coin = stage->AddChild(std::make_shared<GObject>());
  tw::RunTween(badge, tw::AlphaTo(1, 0));
  tw::RunTweenX(coin, tw::MoveTo(1, 100, 0));
  testing::FrameRunner frames;
  frames.Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(badge->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(coin->x(), 50);

  SPlayer::SetRunning(false);  // a dialog opens
  // Another 0.5 s takes the badge from 0.5 to 0 and ends its tween, while the coin waits at 50
  // with its tween still counted.
  frames.Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(badge->alpha(), 0);
  EXPECT_FLOAT_EQ(coin->x(), 50);
  EXPECT_EQ(tw::CountTweens(badge), 0);
  EXPECT_EQ(tw::CountTweensX(coin), 1);

  SPlayer::SetRunning(true);  // the last dialog closed
  // The coin goes on from where it froze and does not catch up on the paused half second: 50 +
  // 0.25 * 100 = 75.
  frames.Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(coin->x(), 75);
  frames.Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(coin->x(), 100);
  EXPECT_EQ(tw::gameClockCount(), 0);
  // No fixture cleans up after this test, so it clears the global tweens and the scene itself.
  tw::Reset();
  Scene::Instance().Clear();
}

TEST_F(TwTest, LeavingTheStageMidSequenceDropsTheFinalCallback) {
  for (bool gameClock : {false, true}) {
    SCOPED_TRACE(gameClock);
    events.clear();
    GObject* icon = Add();
    auto action = tw::Sequence({tw::MoveTo(0.5f, 10, 0), tw::Callback(Record("halfway")),
                                tw::MoveTo(0.5f, 20, 0), tw::Callback(Record("final"))});
    gameClock ? tw::RunTweenX(icon, action) : tw::RunTween(icon, action);
    // One long frame has to cross a step boundary: 0.5 s finishes the first move and fires its
    // callback, and the other 0.25 s is half of the second move, 10 + 5 = 15.
    Frame(0.75f);
    EXPECT_THAT(events, ElementsAre("halfway"));
    EXPECT_FLOAT_EQ(icon->x(), 15);
    // The stage holds the owning reference, so without this one the icon would be destroyed by
    // RemoveChild and the reads below would touch freed memory.
    auto keep = icon->shared();
    stage->RemoveChild(icon);
    // Leaving the stage drops the tweens at once on either clock; no further frame is needed.
    EXPECT_EQ(tw::CountTweens(icon) + tw::CountTweensX(icon), 0);
    EXPECT_EQ(tw::targetCount(), 0);
    Frame(1);
    EXPECT_THAT(events, ElementsAre("halfway"));
    EXPECT_FLOAT_EQ(icon->x(), 15);
    // Back on the stage it can animate again, with a fresh subscription.
    stage->AddChild(keep);
    tw::RunTween(icon, tw::MoveTo(0.5f, 0, 0));
    Frame(0.5f);
    EXPECT_FLOAT_EQ(icon->x(), 0);
    stage->RemoveChild(icon);
  }
}

// AlphaTo takes an ease but does not apply it: each quarter second adds 0.25 even with eases that
// overshoot or bounce.
TEST_F(TwTest, AlphaToIsLinearWithAnyEasing) {
  for (auto ease : {tw::Ease::Linear, tw::Ease::InQuad, tw::Ease::OutBack, tw::Ease::InOutElastic,
                    tw::Ease::OutBounce}) {
    SCOPED_TRACE(std::string(tween::EaseName(ease)));
    GObject* panel = Add();
    panel->SetAlpha(0);
    tw::RunTween(panel, tw::AlphaTo(1, 1, ease));
    for (int i = 1; i <= 4; ++i) {
      Frame(0.25f);
      EXPECT_NEAR(panel->alpha(), 0.25f * i, 1e-5);
    }
  }
  // Other actions do take the easing.
  GObject* other = Add();
  // InQuad squares the progress, so halfway gives 0.5 * 0.5 = 0.25 and x is 25, where a linear
  // move would be at 50.
  tw::RunTween(other, tw::MoveTo(1, 100, 0, tw::Ease::InQuad));
  Frame(0.5f);
  EXPECT_FLOAT_EQ(other->x(), 25);
}

TEST_F(TwTest, StopAllTweenStopsBothClocksWithoutCompleting) {
  GObject* icon = Add();
  tw::RunTween(icon, tw::Sequence({tw::ScaleTo(1, 2), tw::Callback(Record("library"))}));
  tw::RunTweenX(icon, tw::Sequence({tw::RotateTo(1, 90), tw::Callback(Record("game"))}));
  Frame(0.5f);
  EXPECT_FLOAT_EQ(icon->scaleX(), 1.5f);
  EXPECT_FLOAT_EQ(icon->rotation(), 45);
  // One call covers both clocks. The values stay where they were, at 1.5 and 45, and the callbacks
  // at the end of the sequences do not run.
  tw::StopAllTween(icon);
  EXPECT_EQ(tw::targetCount(), 0);
  EXPECT_EQ(tw::gameClockCount(), 0);
  Frame(1);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(icon->scaleX(), 1.5f);
  tw::StopAllTween(icon);  // nothing left: harmless
}

TEST_F(TwTest, ActionsArePlainValuesThatRunManyTimes) {
  // One run lasts 2.5 s: a delay of 0.5 s, then two loops of 1 s, each going up to 2 by 3 and back
  // to 1. The delay comes once, not before each loop.
  const tw::TWAction pulse =
      tw::Sequence({tw::ScaleTo(0.5f, 2, 3, 1), tw::ScaleTo(0.5f, 1)}).SetDelay(0.5f).SetLoop(2);
  GObject* a = Add();
  GObject* b = Add();
  tw::RunTween(a, pulse);
  Frame(0.5f);
  tw::RunTween(b, pulse);
  Frame(0.75f);  // a: 0.25 s into its first loop's second half
  EXPECT_FLOAT_EQ(a->scaleX(), 1.5f);
  // The way back starts at 3 on this axis, so halfway to 1 is 2.
  EXPECT_FLOAT_EQ(a->scaleY(), 2);
  EXPECT_FLOAT_EQ(b->scaleX(), 1.5f);  // b: 0.25 s into its first half
  Frame(0.75f);                        // a: second loop, 0.5 s in
  EXPECT_FLOAT_EQ(a->scaleX(), 2);
  Frame(0.5f);
  EXPECT_EQ(tw::CountTweens(a), 0);
  EXPECT_FLOAT_EQ(a->scaleX(), 1);
  // b began 0.5 s after a, so it still has its last 0.5 s to run; sharing the action does not
  // share progress.
  EXPECT_EQ(tw::CountTweens(b), 1);
}

TEST_F(TwTest, MoveByAddsToWhereTheTargetIsWhenItStarts) {
  GObject* icon = Add();
  icon->SetXY(5, 5);
  // MoveBy takes its base when its step begins, here (10, 10), which gives (30, 0). Taken when the
  // sequence was started, at (5, 5), it would end at (25, -5).
  tw::RunTween(icon, tw::Sequence({tw::MoveTo(0.5f, 10, 10), tw::MoveBy(0.5f, 20, -10)}));
  Frame(1);
  EXPECT_FLOAT_EQ(icon->x(), 30);
  EXPECT_FLOAT_EQ(icon->y(), 0);
}

TEST_F(TwTest, BezierPathFollowsItsControlPoints) {
  // The fractions come in pairs, along D and then along N: 0.2 and 0.2 place C1, 0.8 and 0.2 place
  // C2.
  const auto up = tw::BezierFromTo(1, 0, 0, 100, 0, 0.2f, 0.2f, 0.8f, 0.2f, 1);
  const auto down = tw::BezierFromTo(1, 0, 0, 100, 0, 0.2f, 0.2f, 0.8f, 0.2f, -1);
  // D = (100, 0): N = (0, 100) for dir >= 0, (0, -100) below; C1 = (20, ±20), C2 = (80, ±20).
  const Vec2 start = tw::BezierPoint(up, 0), end = tw::BezierPoint(up, 1);
  EXPECT_FLOAT_EQ(start.x, 0);
  EXPECT_FLOAT_EQ(end.x, 100);
  EXPECT_FLOAT_EQ(end.y, 0);
  const Vec2 mid = tw::BezierPoint(up, 0.5f);
  // 3 * 20 * 0.125 + 3 * 80 * 0.125 + 100 * 0.125 = 7.5 + 30 + 12.5.
  EXPECT_FLOAT_EQ(mid.x, 50);
  EXPECT_FLOAT_EQ(mid.y, 15);  // 3·20·0.125 + 3·20·0.125
  EXPECT_FLOAT_EQ(tw::BezierPoint(down, 0.5f).y, -15);
  const Vec2 quarter = tw::BezierPoint(up, 0.25f);
  // 3·C1·t(1−t)² + 3·C2·t²(1−t) + E·t³ at t = 0.25
  EXPECT_NEAR(quarter.x, 3 * 20 * 0.25f * 0.5625f + 3 * 80 * 0.0625f * 0.75f + 100 * 0.015625f,
              1e-4);
  EXPECT_NEAR(quarter.y, 3 * 20 * 0.25f * 0.5625f + 3 * 20 * 0.0625f * 0.75f, 1e-4);

  GObject* icon = Add();
  tw::RunTween(icon, down);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(icon->x(), 50);
  EXPECT_FLOAT_EQ(icon->y(), -15);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(icon->x(), 100);
  EXPECT_FLOAT_EQ(icon->y(), 0);
}

TEST_F(TwTest, ShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
  // A fixed seed makes the shake the same on each run, so the distance checks below cannot pass or
  // fail by luck.
  EngineRandom::Seed(7);
  GObject* dialog = Add();
  dialog->SetXY(40, 60);
  tw::RunTween(dialog, tw::Shake(0.3f, 8));
  float farthest = 0;
  // 29 frames reach 0.29 s, just short of the 0.3 s duration, so each sample is taken while the
  // shake is still running.
  for (int i = 0; i < 29; ++i) {
    Frame(0.01f);
    const float dx = dialog->x() - 40, dy = dialog->y() - 60;
    farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
  }
  // The lower bound matters too: a shake that hardly moved would satisfy the upper one.
  EXPECT_GT(farthest, 2);
  EXPECT_LE(farthest, 8 + 1e-3);
  Frame(0.02f);
  EXPECT_FLOAT_EQ(dialog->x(), 40);
  EXPECT_FLOAT_EQ(dialog->y(), 60);
}

TEST_F(TwTest, RemoveSelfDisposesTheTargetAfterItsDelay) {
  GObject* toast = Add();
  std::weak_ptr<GObject> alive = toast->shared();
  tw::RunTween(toast, tw::Sequence({tw::AlphaTo(0.2f, 0), tw::RemoveSelf(0.1f)}));
  // A second tween on the same target, due at 5 s, shows that disposal drops the target's other
  // tweens as well.
  tw::RunTween(toast, tw::Sequence({tw::Delay(5), tw::Callback(Record("late"))}));
  // 0.25 s is the 0.2 s fade plus half of the 0.1 s removal delay; the next frame passes 0.3 s,
  // when the target goes.
  Frame(0.25f);
  EXPECT_FALSE(alive.expired());
  Frame(0.1f);
  EXPECT_TRUE(alive.expired());  // disposed and dropped by its parent
  EXPECT_EQ(tw::targetCount(), 0);
  Frame(5);
  EXPECT_TRUE(events.empty());
  // A null target gives back an empty tween handle.
  EXPECT_TRUE(tw::RunTween(nullptr, tw::Delay(1)) == tween::Tween());
}

TEST_F(TwTest, ATargetDestroyedOffStageIsNeverTouched) {
  auto loose = std::make_shared<GObject>();  // never on the stage: no leave notification
  tw::RunTween(loose.get(), tw::Sequence({tw::MoveTo(1, 50, 0), tw::Callback(Record("done"))}));
  Frame(0.5f);
  EXPECT_FLOAT_EQ(loose->x(), 25);
  loose.reset();
  Frame(0.6f);  // the setter finds the object gone and leaves memory alone
  // Only the setter is skipped. The tween runs on to its end, so the callback still fires, unlike
  // after leaving the stage.
  EXPECT_THAT(events, ElementsAre("done"));
  EXPECT_EQ(tw::targetCount(), 0);
}

TEST_F(TwTest, GameClockFramesDoNotAllocate) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "allocation counting is off under ASan";
  tween::TweenManager::Default().SetCapacity(750, 300);
  std::vector<GObject*> icons;
  for (int i = 0; i < 100; ++i) {
    icons.push_back(Add());
    // Endless loops keep the tweens alive, so none ends or is released during the measured frames.
    tw::RunTweenX(icons.back(),
                  tw::Sequence({tw::MoveBy(1, 10, 0), tw::AlphaTo(1, 0)}).SetLoop(-1));
    tw::RunTween(icons.back(), tw::RotateTo(1, 360).SetLoop(-1));
  }
  Frame(1 / 60.0f);  // first steps capture start values
  test::AllocCounter scope;
  // Five seconds take in restarts of the 2 s sequences and the 1 s rotations, so looping is
  // measured along with plain stepping.
  for (int i = 0; i < 300; ++i)
    Frame(1 / 60.0f);
  EXPECT_EQ(scope.count(), 0) << scope.bytes() << " bytes";
  // A sequence counts once, whatever its number of steps, and the rotations belong to the other
  // clock.
  EXPECT_EQ(tw::gameClockCount(), 100);
}

TEST_F(TwTest, NameTreeNodesAnimateTheirOwnerAndNothingWithoutOne) {
  auto panel = std::make_shared<GComponent>();
  auto badge = std::make_shared<GObject>();
  badge->SetName("badge");
  panel->AddChild(badge);
  stage->AddChild(panel);
  SNameTree names(panel.get());

  EXPECT_TRUE(names["badge"].RunTweenX(tw::MoveTo(1, 40, 0)));
  EXPECT_FALSE(names["missing"].RunTween(tw::AlphaTo(1, 0)));  // no owner, no tween
  Frame(0.5f);
  EXPECT_NEAR(badge->x(), 20, 0.01);
  // Without the stop, the next half second would carry the badge from 20 to 40.
  names["badge"].StopAllTween();
  Frame(0.5f);
  EXPECT_NEAR(badge->x(), 20, 0.01);
}

}  // namespace
}  // namespace hd
