// SPDX-License-Identifier: MIT
#include "sdk/loom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

class LoomTest : public ::testing::Test {
 protected:
  void SetUp() override { Loom::Instance().Clear(); }
  void TearDown() override {
    Loom::Instance().Clear();
    log::SetSink({});
  }
};

// Eight producer threads queue while the main thread keeps draining frames: every action runs
// exactly once, on the main thread, and each producer's actions keep their order.
TEST_F(LoomTest, ManyThreadsQueueWhileFramesDrainEveryActionRunsOnceInPerThreadOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 10000;
  Loom& loom = Loom::Instance();
  const std::thread::id mainThread = std::this_thread::get_id();

  // Touched only by the actions, which must all run on the main thread.
  std::vector<std::vector<int>> seen(kThreads);
  int offMainThread = 0;

  std::atomic<int> producersDone{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      while (!go.load(std::memory_order_acquire))
        std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        loom.QueueOnMainThread([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMainThread;
          seen[t].push_back(i);
        });
      }
      producersDone.fetch_add(1, std::memory_order_release);
    });
  }

  go.store(true, std::memory_order_release);
  int frames = 0;
  while (producersDone.load(std::memory_order_acquire) < kThreads) {
    loom.Update();
    ++frames;
  }
  for (auto& producer : producers)
    producer.join();
  loom.Update();  // whatever was queued after the last frame above

  EXPECT_EQ(loom.PendingCount(), 0u);
  EXPECT_EQ(offMainThread, 0);
  EXPECT_GT(frames, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) {
      ASSERT_EQ(seen[t][i], i) << "thread " << t << " position " << i;
    }
  }
}

TEST_F(LoomTest, ThrowingActionIsLoggedAndTheRestStillRunInOrder) {
  std::vector<std::string> errors;
  log::SetSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  std::vector<int> ran;
  Loom& loom = Loom::Instance();
  loom.QueueOnMainThread([&] { ran.push_back(1); });
  loom.QueueOnMainThread([] { throw std::runtime_error("boom"); });
  loom.QueueOnMainThread([] { throw 42; });
  loom.QueueOnMainThread([&] { ran.push_back(4); });

  loom.Update();

  EXPECT_EQ(ran, (std::vector<int>{1, 4}));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_EQ(loom.PendingCount(), 0u);
}

TEST_F(LoomTest, ActionQueuedWhileDrainingWaitsForTheNextFrame) {
  Loom& loom = Loom::Instance();
  std::vector<std::string> ran;
  loom.QueueOnMainThread([&] {
    ran.push_back("first");
    loom.QueueOnMainThread([&] { ran.push_back("queued by first"); });
    loom.Update();  // a nested drain must not run it early
  });
  loom.QueueOnMainThread([&] { ran.push_back("second"); });

  loom.Update();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(loom.PendingCount(), 1u);

  loom.Update();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by first"}));
}

// The two lists keep their memory between frames: once both have reached the frame's size,
// queueing and draining never grows storage again.
TEST_F(LoomTest, SteadyStateFramesReuseTheTwoBuffers) {
  Loom& loom = Loom::Instance();
  int count = 0;
  auto frame = [&] {
    for (int i = 0; i < 64; ++i)
      loom.QueueOnMainThread([&count] { ++count; });
    loom.Update();
  };
  frame();
  frame();
  const size_t growthsAfterWarmUp = loom.BufferGrowths();
  const int before = count;
  for (int i = 0; i < 200; ++i)
    frame();
  EXPECT_EQ(count - before, 200 * 64);
  EXPECT_EQ(loom.BufferGrowths(), growthsAfterWarmUp);
}

// Small actions fit in std::function's own storage, so with warmed-up lists a frame of queueing
// and draining touches the heap not at all.
TEST_F(LoomTest, WarmedUpFrameOfSmallActionsDoesNotAllocate) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "allocation counting is off in this build";
  Loom& loom = Loom::Instance();
  int count = 0;
  auto frame = [&] {
    for (int i = 0; i < 32; ++i)
      loom.QueueOnMainThread([&count] { ++count; });
    loom.Update();
  };
  frame();
  frame();
  test::AllocCounter counter;
  for (int i = 0; i < 300; ++i)
    frame();
  EXPECT_EQ(counter.count(), 0);
  EXPECT_EQ(count, 302 * 32);
}

TEST_F(LoomTest, EmptyActionsAreDropped) {
  Loom::Instance().QueueOnMainThread({});
  EXPECT_EQ(Loom::Instance().PendingCount(), 0u);
}

}  // namespace
}  // namespace hd
