// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "sdk/loom.h"

namespace {

// One frame of the main-thread queue: `range(0)` small actions queued, then drained.
void BM_LoomQueueAndDrain(benchmark::State& state) {
  hd::Loom& loom = hd::Loom::Instance();
  loom.Clear();
  int64_t ran = 0;
  const int64_t perFrame = state.range(0);
  for (auto _ : state) {
    for (int64_t i = 0; i < perFrame; ++i)
      loom.QueueOnMainThread([&ran] { ++ran; });
    loom.Update();
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_LoomQueueAndDrain)->Arg(8)->Arg(1000);

// Queueing while four other threads queue too: the cost of the shared lock under contention.
void BM_LoomQueueContended(benchmark::State& state) {
  hd::Loom& loom = hd::Loom::Instance();
  loom.Clear();
  std::atomic<bool> stop{false};
  std::atomic<int64_t> ran{0};
  std::thread producers[4];
  for (auto& producer : producers) {
    producer = std::thread([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        loom.QueueOnMainThread([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
        std::this_thread::yield();
      }
    });
  }
  int64_t queued = 0;
  for (auto _ : state) {
    loom.QueueOnMainThread([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
    if (++queued % 256 == 0) loom.Update();
  }
  stop = true;
  for (auto& producer : producers)
    producer.join();
  loom.Update();
  loom.Clear();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoomQueueContended);

}  // namespace
