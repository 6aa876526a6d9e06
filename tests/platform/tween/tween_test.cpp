// SPDX-License-Identifier: MIT
#include "platform/tween/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"

namespace hd::tween {
namespace {

using ::testing::ElementsAre;

// A fresh pool per test and a record of every callback, in order.
class TweenTest : public ::testing::Test {
 protected:
  // Builds a callback that appends its label to events. The label is captured by value because the
  // callback runs long after this call returns; the fixture is captured by pointer and must still
  // be alive then.
  std::function<void()> Record(std::string what) {
    return [this, what] { events.push_back(what); };
  }

  TweenManager tweens;
  // Grows through the whole test, so later checks list the earlier entries again and also catch a
  // callback that ran twice.
  std::vector<std::string> events;
};

// The value goes 0, 2.5, 7.5 and then 10, because the last step reaches 1.25 s of a 1 s tween and
// is cut off at the end.
TEST_F(TweenTest, TweenerInterpolatesAndCompletesOnce) {
  float value = 0;
  Tween t = tweens.To(&value, 10, 1.0f);
  // Attaching callbacks after creation is early enough, since the tween does not start before the
  // next Update.
  t.OnStart(Record("start")).OnComplete(Record("complete")).OnKill(Record("kill"));
  tweens.Update(0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_THAT(events, ElementsAre("start"));
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  tweens.Update(0.5f);  // overshooting the end lands exactly on it
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_FALSE(t.IsActive());
  tweens.Update(1);
  // Completion is reported before the kill, and the extra Update adds nothing.
  EXPECT_THAT(events, ElementsAre("start", "complete", "kill"));
  EXPECT_EQ(tweens.activeTweeners(), 0);
}

// Half of the time squared is a quarter of the way.
TEST_F(TweenTest, EaseShapesTheValue) {
  float value = 0;
  tweens.To(&value, 1, 1.0f).SetEase(Ease::InQuad);
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(value, 0.25f);
}

// The start value is taken when the delay is over, not when the tween is created; otherwise the
// move to {4, 4} would be undone by a jump.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Vec2 pos{0, 0};
  Tween t = tweens.To(&pos, Vec2{10, 20}, 1.0f).SetDelay(0.5f).OnStart(Record("start"));
  tweens.Update(0.4f);
  EXPECT_TRUE(events.empty());
  pos = {4, 4};         // moved by someone else during the delay
  tweens.Update(0.1f);  // delay over, body time 0
  EXPECT_THAT(events, ElementsAre("start"));
  EXPECT_FLOAT_EQ(pos.x, 4);
  tweens.Update(0.5f);
  // Half way from 4 to 10 is 7, and from 4 to 20 is 12.
  EXPECT_FLOAT_EQ(pos.x, 7);
  EXPECT_FLOAT_EQ(pos.y, 12);
  // Elapsed time includes the delay: 0.5 s of waiting plus 0.5 s of movement.
  EXPECT_FLOAT_EQ(t.Elapsed(), 1.0f);
}

// The end is added to the start per component: 1 + 10, 2 + 0 and 3 - 3.
TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  Vec3 pos{1, 2, 3};
  tweens.To(&pos, Vec3{10, 0, -3}, 1.0f).SetRelative();
  tweens.Update(1);
  EXPECT_EQ(pos, (Vec3{11, 2, 0}));
}

// One sample of a looping tween, taken with a single Update from its start.
struct LoopCase {
  LoopType type;
  float at;  // seconds after start, 3 loops of 1 s from 0 to 10
  float expected;
  int completedLoops;
};

// At 1.25 s the second loop is a quarter done: Restart has climbed again to 2.5, while Yoyo has
// come back down from 10 to 7.5. At 2.25 s Yoyo is in its third loop and climbing, so it is at
// 2.5.
TEST_F(TweenTest, LoopsRestartOrSwingBack) {
  const LoopCase cases[] = {
      {LoopType::Restart, 0.5f, 5, 0},     {LoopType::Restart, 1.25f, 2.5f, 1},
      {LoopType::Restart, 2.75f, 7.5f, 2}, {LoopType::Yoyo, 0.5f, 5, 0},
      {LoopType::Yoyo, 1.25f, 7.5f, 1},    {LoopType::Yoyo, 2.25f, 2.5f, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    float value = 0;
    Tween t = tweens.To(&value, 10, 1.0f).SetLoops(3, c.type);
    tweens.Update(c.at);
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(t.CompletedLoops(), c.completedLoops);
    // The tween still points at the loop-local value, so it has to go before that variable does.
    t.Kill();
  }
  // The end: restart ends on the end value, an odd number of yoyo loops too.
  float restart = 0, yoyo = 0, yoyoEven = 0;
  tweens.To(&restart, 10, 1.0f).SetLoops(3, LoopType::Restart).OnComplete(Record("restart"));
  tweens.To(&yoyo, 10, 1.0f).SetLoops(3, LoopType::Yoyo).OnComplete(Record("yoyo"));
  tweens.To(&yoyoEven, 10, 1.0f).SetLoops(2, LoopType::Yoyo);
  // At 2.9 s the three-loop tweens still run, so neither has reported. The two-loop one ended at 2
  // s and has no callback.
  tweens.Update(2.9f);
  EXPECT_TRUE(events.empty());
  tweens.Update(0.2f);
  EXPECT_FLOAT_EQ(restart, 10);
  EXPECT_FLOAT_EQ(yoyo, 10);
  // An even number of yoyo loops finishes on the way back, at the start value.
  EXPECT_FLOAT_EQ(yoyoEven, 0);
  EXPECT_THAT(events, ElementsAre("restart", "yoyo"));
}

// 10.25 s at 0.5 s a loop is 20.5 loops: 20 completed, and the value half way through the next.
TEST_F(TweenTest, InfiniteLoopsRunUntilKilled) {
  float value = 0;
  Tween t = tweens.To(&value, 1, 0.5f).SetLoops(kInfiniteLoops).OnComplete(Record("complete"));
  for (int i = 0; i < 41; ++i)
    tweens.Update(0.25f);  // 10.25 s
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.CompletedLoops(), 20);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  t.Complete();  // no end to jump to: it just dies
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(events.empty());
}

// Kill() leaves the value and reports only the kill. Kill(true) first moves to the end and reports
// completion, then the kill.
TEST_F(TweenTest, KillWithoutCompleteDropsTheCompletionCallbacks) {
  float a = 0, b = 0;
  Tween ta = tweens.To(&a, 10, 1.0f).OnComplete(Record("a complete")).OnKill(Record("a kill"));
  Tween tb = tweens.To(&b, 10, 1.0f).OnComplete(Record("b complete")).OnKill(Record("b kill"));
  tweens.Update(0.5f);
  ta.Kill();
  tb.Kill(true);
  EXPECT_FLOAT_EQ(a, 5);   // stays where it was
  EXPECT_FLOAT_EQ(b, 10);  // jumped to the end
  tweens.Update(1);
  EXPECT_FLOAT_EQ(a, 5);
  EXPECT_THAT(events, ElementsAre("a kill", "b complete", "b kill"));
  ta.Kill();  // stale handles are harmless
  EXPECT_EQ(events.size(), 3u);
}

// A manual tween advances only through its own handle; the steps of 0.3 and 0.7 add up to its full
// second.
TEST_F(TweenTest, ManualTweensIgnoreTheLibraryClock) {
  float value = 0;
  Tween t = tweens.To(&value, 10, 1.0f).SetManualUpdate();
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(value, 0);
  t.Update(0.3f);
  EXPECT_FLOAT_EQ(value, 3);
  t.Update(-1);  // time never runs backwards
  EXPECT_FLOAT_EQ(value, 3);
  t.Update(0.7f);
  EXPECT_FALSE(t.IsActive());
}

// The 0.5 s spent paused is lost, not caught up: 0.2 + 0.5 gives 7.
TEST_F(TweenTest, PausedTweensHoldTheirTime) {
  float value = 0;
  Tween t = tweens.To(&value, 10, 1.0f);
  tweens.Update(0.2f);
  t.Pause();
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(value, 2);
  t.Play();
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTest, SequencePlaysItsTimelineInOrder) {
  float x = 0, y = 0, z = 0;
  Sequence s = tweens.NewSequence();
  // Append puts an item at the current end, and Join starts it together with the item appended
  // last. InsertCallback takes an absolute time, so it fires early although it is added last.
  s.Append(tweens.To(&x, 1, 1.0f).OnComplete(Record("x")))   // 0 .. 1
      .Join(tweens.To(&z, 1, 0.5f).OnComplete(Record("z")))  // 0 .. 0.5
      .AppendInterval(0.5f)                                  // 1 .. 1.5
      .AppendCallback(Record("cb at 1.5"))
      .Append(tweens.To(&y, 1, 1.0f).SetDelay(0.25f).OnComplete(Record("y")))  // 1.75 .. 2.75
      .InsertCallback(0.25f, Record("cb at 0.25"));
  s.OnComplete(Record("sequence"));
  // 1 for x, 0.5 for the interval and 1.25 for y with its delay; the joined z ends earlier and
  // adds nothing.
  EXPECT_FLOAT_EQ(s.Duration(), 2.75f);
  tweens.Update(0.25f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(z, 0.5f);
  EXPECT_THAT(events, ElementsAre("cb at 0.25"));
  tweens.Update(1.5f);  // to 1.75: y's delay just ended
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 0);
  // Tweens that end within one step report in timeline order.
  EXPECT_THAT(events, ElementsAre("cb at 0.25", "x", "z", "cb at 1.5"));
  tweens.Update(0.5f);
  // The timeline is at 2.25, which is 0.5 s after y began to move.
  EXPECT_FLOAT_EQ(y, 0.5f);
  tweens.Update(1);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_THAT(events, ElementsAre("cb at 0.25", "x", "z", "cb at 1.5", "y", "sequence"));
  // Finishing the sequence also releases its children, so both pools are empty again.
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(tweens.activeTweeners(), 0);
  EXPECT_EQ(tweens.activeSequences(), 0);
}

// Items that fall on the same time keep the order in which they were added: "0" precedes the
// tween's start at 0, and the tween's end precedes "1" at 1 s.
TEST_F(TweenTest, OneLongStepRunsTheWholeTimelineInTimeOrder) {
  float x = 0;
  Sequence s = tweens.NewSequence();
  s.AppendCallback(Record("0"))
      .Append(tweens.To(&x, 1, 1.0f).OnStart(Record("x start")).OnComplete(Record("x end")))
      .AppendCallback(Record("1"))
      .AppendInterval(1)
      .AppendCallback(Record("2"));
  tweens.Update(10);
  EXPECT_THAT(events, ElementsAre("0", "x start", "x end", "1", "2"));
}

// The delay is spent once, before the first loop, so the whole takes 0.5 + 2 * 1 = 2.5 s. The
// callback is part of the timeline and fires in both loops.
TEST_F(TweenTest, SequenceDelayAndLoopsApplyToTheWhole) {
  float x = 0;
  Sequence s = tweens.NewSequence();
  s.Append(tweens.To(&x, 10, 1.0f)).AppendCallback(Record("end of loop"));
  s.SetDelay(0.5f).SetLoops(2);
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(x, 0);
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(x, 5);
  tweens.Update(0.75f);  // 0.25 into the second loop: the child was rewound
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_THAT(events, ElementsAre("end of loop"));
  tweens.Update(1);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_THAT(events, ElementsAre("end of loop", "end of loop"));
  EXPECT_FALSE(s.IsActive());
}

// At 1.25 s the sequence is 0.25 s into its way back, so x is 7.5; the second loop ends at the
// start value.
TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
  float x = 0;
  Sequence s = tweens.NewSequence();
  s.Append(tweens.To(&x, 10, 1.0f)).SetLoops(2, LoopType::Yoyo);
  tweens.Update(1.25f);
  EXPECT_FLOAT_EQ(x, 7.5f);
  tweens.Update(1);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FALSE(s.IsActive());
}

// The inner sequence acts as one item of 1 s from 0.5 to 1.5, and b follows from 1.5 to 2.5. At
// 1.0 s a is therefore half done, and at 2.0 s b is.
TEST_F(TweenTest, NestedSequencesShareTheTimeline) {
  float a = 0, b = 0;
  Sequence inner = tweens.NewSequence();
  inner.Append(tweens.To(&a, 1, 1.0f)).AppendCallback(Record("inner"));
  Sequence outer = tweens.NewSequence();
  outer.AppendInterval(0.5f)
      .Append(inner)
      .Append(tweens.To(&b, 1, 1.0f))
      .OnComplete(Record("outer"));
  EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
  tweens.Update(1.0f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  tweens.Update(1.0f);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0.5f);
  tweens.Update(1.0f);
  EXPECT_THAT(events, ElementsAre("inner", "outer"));
}

// Once appended, a tween is driven and ended by its sequence; its own handle can still be queried,
// but cannot move or kill it.
TEST_F(TweenTest, ChildrenBelongToTheirSequence) {
  float x = 0;
  Tween child = tweens.To(&x, 10, 1.0f);
  Sequence s = tweens.NewSequence();
  s.Append(child);
  EXPECT_TRUE(child.IsInSequence());
  child.Update(0.5f);  // its own clock is ignored
  child.Kill();        // and so is killing it alone
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_TRUE(child.IsActive());
  s.Kill();
  EXPECT_FALSE(child.IsActive());
  EXPECT_EQ(tweens.activeTweeners(), 0);
}

TEST_F(TweenTest, RefusesTimelineChangesAfterTheStart) {
  std::vector<std::string> errors;
  // The sink refers to local variables, so it has to be reset before the test returns.
  log::SetSink([&](log::Level level, std::string_view m) {
    if (level == log::Level::Error) errors.emplace_back(m);
  });
  float x = 0, y = 0;
  Sequence s = tweens.NewSequence();
  s.Append(tweens.To(&x, 1, 1.0f));
  // This step starts the sequence, which closes its timeline to additions.
  tweens.Update(0.1f);
  Tween late = tweens.To(&y, 1, 1.0f);
  s.Append(late);
  s.Append(s);
  log::SetSink({});
  // One error for the late append and one for appending the sequence to itself.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FALSE(late.IsInSequence());
  EXPECT_FLOAT_EQ(s.Duration(), 1);
}

// The kill arrives while Update is still walking this sequence. What lies later on the timeline
// must not run although the 5 s step covers it, so x stays at 1 and no completion is reported.
TEST_F(TweenTest, KillingTheSequenceFromItsOwnCallbackStopsTheRest) {
  float x = 0;
  Sequence s = tweens.NewSequence();
  s.Append(tweens.To(&x, 1, 1.0f))
      .AppendCallback([&] {
        events.push_back("first");
        s.Kill();
      })
      .Append(tweens.To(&x, 5, 1.0f).OnComplete(Record("second tween")))
      .AppendCallback(Record("final"));
  s.OnComplete(Record("sequence complete")).OnKill(Record("sequence kill"));
  tweens.Update(5);
  EXPECT_THAT(events, ElementsAre("first", "sequence kill"));
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_EQ(tweens.activeTweeners(), 0);
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheSlotsNextTween) {
  float a = 0, b = 0;
  Tween old = tweens.To(&a, 1, 1.0f);
  old.Kill();
  Tween fresh = tweens.To(&b, 1, 1.0f);  // reuses the slot
  old.Kill();
  // Setters on a stale handle must do nothing either. If this delay reached the new tween, b would
  // still be 0 after the step below.
  old.SetDelay(5);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old == fresh);
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

// The new tween is created during the step and gets none of its 0.5 s; it moves from the next
// Update on.
TEST_F(TweenTest, TweensCreatedDuringAStepStartNextStep) {
  float a = 0, b = 0;
  tweens.To(&a, 1, 0.5f).OnComplete([&] { tweens.To(&b, 1, 1.0f); });
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(b, 0);
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

// The id is the owner's address. Killing by id returns the number of tweens killed, leaves their
// values alone and skips their completion callbacks.
TEST_F(TweenTest, KillByIdReachesOnlyThatOwnersTweens) {
  int ownerA = 0, ownerB = 0;
  float a = 0, b = 0;
  tweens.To(&a, 1, 1.0f).SetId(&ownerA).OnComplete(Record("a"));
  tweens.To(&a, 1, 1.0f).SetId(&ownerA);
  tweens.To(&b, 1, 1.0f).SetId(&ownerB);
  EXPECT_EQ(tweens.Kill(&ownerA), 2);
  tweens.Update(1);
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_TRUE(events.empty());
}

// A tween of zero length finishes even in a step of zero time. The call set for 0.3 s is not due
// at 0.29 but has run by 0.31.
TEST_F(TweenTest, DelayedCallAndZeroLengthTweens) {
  float x = 0;
  tweens.DelayedCall(0.3f, Record("call"));
  tweens.To(&x, 7, 0).OnComplete(Record("instant"));
  tweens.Update(0.0f);
  EXPECT_FLOAT_EQ(x, 7);
  EXPECT_THAT(events, ElementsAre("instant"));
  tweens.Update(0.29f);
  EXPECT_EQ(events.size(), 1u);
  tweens.Update(0.02f);
  EXPECT_THAT(events, ElementsAre("instant", "call"));
}

// Both callbacks are due at time 0. The exception must not leave Update, nor keep the next
// callback from running.
TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
  int errors = 0;
  log::SetSink([&](log::Level level, std::string_view) {
    if (level == log::Level::Error) ++errors;
  });
  Sequence s = tweens.NewSequence();
  s.AppendCallback([] { throw std::runtime_error("boom"); }).AppendCallback(Record("after"));
  tweens.Update(0);
  log::SetSink({});
  EXPECT_EQ(errors, 1);
  EXPECT_THAT(events, ElementsAre("after"));
}

TEST_F(TweenTest, PoolsStayWithinCapacityInASteadyState) {
  tweens.SetCapacity(750, 300);
  std::vector<std::string> warnings;
  log::SetSink([&](log::Level level, std::string_view m) {
    if (level == log::Level::Warn) warnings.emplace_back(m);
  });
  // The tweens keep pointers into this vector, so it must not be resized while they live.
  std::vector<float> values(700);
  for (int frame = 0; frame < 200; ++frame) {
    // Keep ~700 tweeners and ~250 sequences alive, a few ending and starting every frame.
    while (tweens.activeTweeners() < 700 && tweens.activeSequences() < 250) {
      // A pass adds one sequence and two tweeners and is entered with at most 249 and 699 of them,
      // so the counts cannot pass 250 and 701, which is within the capacities set above.
      Sequence s = tweens.NewSequence();
      s.Append(tweens.To(&values[tweens.activeTweeners() % values.size()], 1, 0.05f))
          .AppendCallback([] {});
      tweens.To(&values[frame % values.size()], 1, 0.1f);
    }
    tweens.Update(1 / 60.0f);
  }
  EXPECT_EQ(tweens.tweenerCapacity(), 750);
  EXPECT_EQ(tweens.sequenceCapacity(), 300);
  EXPECT_TRUE(warnings.empty());
  EXPECT_LE(tweens.peakTweeners(), 750);

  // Past capacity the pool grows and says so.
  for (int i = 0; i < 400; ++i)
    tweens.NewSequence();
  // These 400 sequences were created without an Update between them, so none could end and free
  // its place, and the 300 reserved were not enough.
  log::SetSink({});
  EXPECT_FALSE(warnings.empty());
  EXPECT_GT(tweens.sequenceCapacity(), 300);
}

}  // namespace
}  // namespace hd::tween
