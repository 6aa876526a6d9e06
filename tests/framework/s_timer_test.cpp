// SPDX-License-Identifier: MIT
#include "framework/s_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/alloc_counter.h"

namespace hd {
namespace {

// ---------------------------------------------------------------------------------------------
// Firing steps for one timer fed a sequence of deltas.

struct FiringCase {
  const char* name;
  float interval;
  int32_t runCount;
  std::vector<float> deltas;
  std::vector<int> expectedSteps;  // 1-based steps on which the callback ran
  bool aliveAtEnd;
};

// Names the case in failure output (gtest would otherwise dump the struct's bytes, padding too).
void PrintTo(const FiringCase& c, std::ostream* os) {
  *os << c.name;
}

class TimerFiringTest : public ::testing::TestWithParam<FiringCase> {};

TEST_P(TimerFiringTest, FiresOnExpectedSteps) {
  const FiringCase& c = GetParam();
  STimer timer;
  // A neighbour, so "Count back to its former value" is not trivially 0.
  timer.SetTimer(
      100.0f, [] {}, "other");
  const int32_t before = timer.Count();

  std::vector<int> fired;
  int step = 0;
  timer.SetTimer(
      c.interval, [&] { fired.push_back(step); }, "k", c.runCount);
  EXPECT_EQ(timer.Count(), before + 1);
  for (float delta : c.deltas) {
    ++step;
    timer.Update(delta);
  }
  EXPECT_EQ(fired, c.expectedSteps);
  EXPECT_EQ(timer.HasTimer("k"), c.aliveAtEnd);
  EXPECT_EQ(timer.Count(), before + (c.aliveAtEnd ? 1 : 0));
  if (c.aliveAtEnd) {
    EXPECT_EQ(timer.GetRunIndex("k"), static_cast<int32_t>(fired.size()));
  }
}

std::vector<float> Repeat(float delta, int n) {
  return std::vector<float>(n, delta);
}

std::vector<float> Concat(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerFiringTest,
    ::testing::Values(
        // 0.4 accumulated in float: 1.2 -> 0.2000000x -> ... -> 1.0000001 on step 5.
        FiringCase{"RunCount3FloatSteps", 1.0f, 3, Repeat(0.4f, 12), {3, 5, 8}, false},
        // One long step fires once and carries 4 s; the following steps drain it one by one.
        FiringCase{"LongStepCarriesSurplus",
                   1.0f,
                   0,
                   Concat({5.0f}, Repeat(0.0f, 6)),
                   {1, 2, 3, 4, 5},
                   true},
        FiringCase{"RunCount1FiresOnce", 1.0f, 1, Repeat(0.5f, 8), {2}, false},
        FiringCase{"RunCount0RepeatsForEver", 0.5f, 0, Repeat(0.5f, 6), {1, 2, 3, 4, 5, 6}, true},
        FiringCase{"NegativeRunCountRepeats", 0.5f, -2, Repeat(0.5f, 4), {1, 2, 3, 4}, true},
        FiringCase{"ZeroIntervalSkipsFirstStep", 0.0f, 0, Repeat(0.1f, 4), {2, 3, 4}, true},
        FiringCase{"NegativeIntervalSkipsFirstStep", -1.0f, 0, Repeat(0.1f, 3), {2, 3}, true},
        FiringCase{"ZeroIntervalZeroDeltaNeverFires", 0.0f, 0, Repeat(0.0f, 4), {}, true},
        FiringCase{"ZeroIntervalRunCount2", 0.0f, 2, Repeat(0.1f, 5), {2, 3}, false},
        FiringCase{"ExactIntervalFiresOnThatStep", 0.25f, 0, Repeat(0.25f, 2), {1, 2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Changes made from inside callbacks during a step.

TEST(STimerTest, TimerCreatedInsideCallbackJoinsAfterTheStep) {
  STimer timer;
  std::vector<std::string> log;
  int32_t countInside = -1;
  timer.SetTimer(
      1.0f,
      [&] {
        log.push_back("a");
        timer.SetTimer(
            0.5f, [&] { log.push_back("b"); }, "b");
        countInside = timer.Count();
      },
      "a", 1);
  timer.SetTimer(
      1.0f, [&] { log.push_back("c"); }, "c", 1);

  timer.Update(1.0f);  // a fires and creates b; b must not be stepped by this step
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(countInside, 1);  // a removed itself, c still chained, b pending
  EXPECT_TRUE(timer.HasTimer("b"));
  EXPECT_EQ(timer.Count(), 1);

  timer.Update(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b"}));
}

TEST(STimerTest, OneShotCallbackReArmsItsOwnKey) {
  STimer timer;
  int fired = 0;
  std::function<void()> rearm = [&] {
    ++fired;
    timer.SetTimer(1.0f, rearm, "k", 1);
  };
  timer.SetTimer(1.0f, rearm, "k", 1);
  for (int i = 0; i < 5; ++i)
    timer.Update(1.0f);
  EXPECT_EQ(fired, 5);
  EXPECT_EQ(timer.Count(), 1);
  EXPECT_EQ(timer.GetRunIndex("k"), 0);  // a fresh timer each time
}

TEST(STimerTest, RemoveTimerOnTimerCreatedEarlierInTheSameStep) {
  STimer timer;
  bool pendingFired = false;
  timer.SetTimer(
      1.0f,
      [&] {
        timer.SetTimer(
            0.0f, [&] { pendingFired = true; }, "pending");
        timer.RemoveTimer("pending");
      },
      "a");
  const int32_t before = timer.Count();
  timer.Update(1.0f);
  EXPECT_EQ(timer.Count(), before);
  EXPECT_FALSE(timer.HasTimer("pending"));
  for (int i = 0; i < 3; ++i) {
    timer.SetPassTime("a", -100.0f);  // keep "a" quiet
    timer.Update(1.0f);
  }
  EXPECT_FALSE(pendingFired);
  EXPECT_EQ(timer.Count(), before);
}

TEST(STimerTest, CallbackRemovingALaterTimerStopsItInTheSameStep) {
  STimer timer;
  std::vector<std::string> log;
  timer.SetTimer(
      1.0f,
      [&] {
        log.push_back("a");
        timer.RemoveTimer("b");
      },
      "a");
  timer.SetTimer(
      1.0f, [&] { log.push_back("b"); }, "b");
  timer.SetTimer(
      1.0f, [&] { log.push_back("c"); }, "c");
  timer.Update(1.0f);
  timer.Update(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "a", "c"}));
  EXPECT_EQ(timer.Count(), 2);
}

TEST(STimerTest, CallbackRemovingItselfAndItsSuccessorKeepsTheWalkGoing) {
  STimer timer;
  std::vector<std::string> log;
  timer.SetTimer(
      1.0f,
      [&] {
        log.push_back("a");
        timer.RemoveTimer("a");
        timer.RemoveTimer("b");
      },
      "a");
  timer.SetTimer(
      1.0f, [&] { log.push_back("b"); }, "b");
  timer.SetTimer(
      1.0f, [&] { log.push_back("c"); }, "c");
  timer.Update(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(timer.Count(), 1);
  EXPECT_FALSE(timer.HasTimer("a"));
}

TEST(STimerTest, RepeatingCallbackReArmedFromInsideUsesTheNewCallback) {
  STimer timer;
  std::vector<int> log;
  timer.SetTimer(
      1.0f,
      [&] {
        log.push_back(1);
        timer.SetTimer(
            1.0f, [&] { log.push_back(2); }, "k");
      },
      "k");
  timer.Update(1.0f);
  timer.Update(1.0f);
  timer.Update(1.0f);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(timer.Count(), 1);
}

TEST(STimerTest, ClearInsideCallbackStopsTheStepAndKeepsTimersCreatedBefore) {
  STimer timer;
  std::vector<std::string> log;
  timer.SetTimer(
      1.0f,
      [&] {
        log.push_back("a");
        timer.SetTimer(
            1.0f, [&] { log.push_back("new"); }, "new");
        timer.Clear();
      },
      "a");
  timer.SetTimer(
      1.0f, [&] { log.push_back("b"); }, "b");
  timer.Update(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(timer.HasTimer("a"));
  EXPECT_FALSE(timer.HasTimer("b"));
  // The timer created before the Clear joined and can still be reached by its key.
  EXPECT_EQ(timer.Count(), 1);
  EXPECT_TRUE(timer.HasTimer("new"));
  timer.Update(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "new"}));
  timer.RemoveTimer("new");
  EXPECT_EQ(timer.Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Keyed operations.

TEST(STimerTest, PauseThenReArmKeepsItPaused) {
  STimer timer;
  int fired = 0;
  timer.SetTimer(
      1.0f, [&] { ++fired; }, "k");
  timer.Update(0.5f);
  timer.PauseTimerByKey("k");
  timer.SetTimer(
      1.0f, [&] { fired += 10; }, "k");
  EXPECT_EQ(timer.Count(), 1);  // re-armed, not duplicated
  timer.Update(5.0f);
  EXPECT_EQ(fired, 0);
  timer.ResumeTimerByKey("k");
  timer.Update(0.5f);
  EXPECT_EQ(fired, 0);  // re-arming reset the accumulated time
  timer.Update(0.5f);
  EXPECT_EQ(fired, 10);
}

TEST(STimerTest, ReArmKeepsChainPositionAndResetsRunIndex) {
  STimer timer;
  std::vector<std::string> log;
  timer.SetTimer(
      1.0f, [&] { log.push_back("a"); }, "a");
  timer.SetTimer(
      1.0f, [&] { log.push_back("b"); }, "b");
  timer.Update(1.0f);
  EXPECT_EQ(timer.GetRunIndex("a"), 1);
  timer.SetTimer(
      1.0f, [&] { log.push_back("A"); }, "a", 2);
  EXPECT_EQ(timer.GetRunIndex("a"), 0);
  timer.Update(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "A", "b"}));
}

TEST(STimerTest, PeriodControls) {
  STimer timer;
  int fired = 0;
  timer.SetTimer(
      1.0f, [&] { ++fired; }, "k");

  timer.Update(0.75f);
  timer.ReClock("k");
  timer.Update(0.75f);
  EXPECT_EQ(fired, 0) << "ReClock restarts the period";

  timer.SetInterval("k", 0.5f);  // keeps the 0.75 accumulated
  timer.Update(0.0f);
  EXPECT_EQ(fired, 1);

  timer.SetPassTime("k", 0.25f);
  timer.Update(0.125f);
  EXPECT_EQ(fired, 1);
  timer.Update(0.125f);
  EXPECT_EQ(fired, 2);

  timer.CallTimer("k");
  timer.Update(0.0f);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(timer.GetRunIndex("k"), 3);
}

TEST(STimerTest, UnknownKeysDoNothing) {
  STimer timer;
  int fired = 0;
  timer.SetTimer(
      1.0f, [&] { ++fired; }, "k");
  timer.RemoveTimer("x");
  timer.PauseTimerByKey("x");
  timer.ResumeTimerByKey("x");
  timer.ReClock("x");
  timer.SetInterval("x", 0.0f);
  timer.SetPassTime("x", 5.0f);
  timer.CallTimer("x");
  EXPECT_EQ(timer.GetRunIndex("x"), 0);
  EXPECT_FALSE(timer.HasTimer("x"));
  EXPECT_EQ(timer.Count(), 1);
  timer.Update(1.0f);
  EXPECT_EQ(fired, 1);
}

TEST(STimerTest, RemovedTimerReleasesItsCallbackAndKeyCanBeReused) {
  STimer timer;
  auto token = std::make_shared<int>(0);
  timer.SetTimer(
      1.0f, [token] {}, "k");
  EXPECT_EQ(token.use_count(), 2);
  timer.RemoveTimer("k");
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_FALSE(timer.HasTimer("k"));
  EXPECT_EQ(timer.Count(), 0);

  int fired = 0;
  timer.SetTimer(
      1.0f, [&] { ++fired; }, "k");
  timer.Update(1.0f);
  EXPECT_EQ(fired, 1);
}

TEST(STimerTest, AnonymousTimersEndByRunCountOrClear) {
  STimer timer;
  int once = 0, forever = 0;
  auto token = std::make_shared<int>(0);
  timer.SetTimer(
      1.0f, [&] { ++once; }, std::nullopt, 1);
  timer.SetTimer(1.0f, [&, token] { ++forever; });
  timer.SetTimer(1.0f, [&, token] { ++forever; });  // anonymous timers never merge
  EXPECT_EQ(timer.Count(), 3);
  for (int i = 0; i < 3; ++i)
    timer.Update(1.0f);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(forever, 6);
  EXPECT_EQ(timer.Count(), 2);
  timer.Clear();
  EXPECT_EQ(timer.Count(), 0);
  EXPECT_EQ(token.use_count(), 1);
  timer.Update(1.0f);
  EXPECT_EQ(forever, 6);
}

TEST(STimerTest, ThrowingCallbackPropagatesAndLeavesTimerUsable) {
  STimer timer;
  int later = 0;
  timer.SetTimer(
      1.0f, [] { throw std::runtime_error("boom"); }, "bad", 2);
  timer.SetTimer(
      1.0f, [&] { ++later; }, "later");
  EXPECT_THROW(timer.Update(1.0f), std::runtime_error);
  EXPECT_EQ(later, 0);  // the step stopped at the failure

  // Not left locked: a new timer joins the chain at once.
  timer.SetTimer(
      1.0f, [] {}, "fresh");
  EXPECT_EQ(timer.Count(), 3);
  // The failing timer kept its callback and its run count.
  EXPECT_THROW(timer.Update(1.0f), std::runtime_error);
  EXPECT_FALSE(timer.HasTimer("bad"));
  timer.Update(1.0f);
  EXPECT_EQ(later, 1);
}

// ---------------------------------------------------------------------------------------------
// Steady state allocates nothing.

// Callbacks capture at most two pointers' worth, which std::function stores without the heap.
struct SteadyContext {
  STimer timer;
  int64_t fired = 0;
  std::vector<std::string> keys;
  std::vector<float> intervals;

  // One-shot timers that re-arm their own key from the callback: the common "again in n
  // seconds" pattern, which removes and re-creates a keyed node every time.
  void ArmOneShot(int i) {
    timer.SetTimer(
        intervals[i],
        [this, i] {
          ++fired;
          ArmOneShot(i);
        },
        keys[i], 1);
  }
};

TEST(STimerTest, SteadyStateUpdateWithThousandTimersAllocatesNothing) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "counting allocator off under ASan";
  constexpr float kFrame = 1.0f / 64.0f;
  SteadyContext ctx;
  for (int i = 0; i < 1000; ++i) {
    ctx.keys.push_back("timer_with_a_long_key_" + std::to_string(i));
    // The re-arming one-shots run on exact binary periods so that the warm-up has already
    // seen the frame where most of them fire together: memory grows only up to the largest
    // number of nodes and pending entries one step has needed, then stays put.
    ctx.intervals.push_back(i < 100 ? 0.25f * static_cast<float>(1 + i % 4)
                                    : 0.02f * static_cast<float>(1 + i % 50));
  }
  int64_t* fired = &ctx.fired;
  for (int i = 0; i < 1000; ++i) {
    if (i < 100) {
      ctx.ArmOneShot(i);
    } else if (i < 600) {
      ctx.timer.SetTimer(
          ctx.intervals[i], [fired] { ++*fired; }, ctx.keys[i]);
    } else {
      ctx.timer.SetTimer(ctx.intervals[i], [fired] { ++*fired; });
    }
  }
  for (int frame = 0; frame < 200; ++frame)
    ctx.timer.Update(kFrame);

  test::AllocCounter allocs;
  const int64_t firedBefore = ctx.fired;
  for (int frame = 0; frame < 600; ++frame) {
    ctx.timer.Update(kFrame);
    if (frame % 60 == 0) {
      // Re-arming, pausing and resuming live keys is part of a normal frame too.
      ctx.timer.SetTimer(
          0.5f, [fired] { ++*fired; }, std::string_view(ctx.keys[300]));
      ctx.timer.PauseTimerByKey(ctx.keys[301]);
      ctx.timer.ResumeTimerByKey(ctx.keys[301]);
    }
  }
  EXPECT_EQ(allocs.count(), 0);
  EXPECT_GT(ctx.fired, firedBefore);
  EXPECT_EQ(ctx.timer.Count(), 1000);
}

}  // namespace
}  // namespace hd
