// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/s_event_dispatch.h"
#include "framework/s_timer.h"

namespace {

// One frame of the shared timer with 1,000 timers: 100 one-shots re-arming their own key,
// 500 keyed repeating timers and 400 anonymous ones, periods between 20 ms and 1 s.
struct TimerBenchState {
  hd::STimer timer;
  int64_t fired = 0;
  std::vector<std::string> keys;

  // Each firing calls this again from inside the timer's Update, so the key is re-armed while its
  // own callback runs. The callback holds `this`, so the state must stay at one address. Delays
  // run from 0.25 s (i = 0) to 1 s (i = 3).
  void ArmOneShot(int i) {
    timer.SetTimer(
        0.25f * static_cast<float>(1 + i % 4),
        [this, i] {
          ++fired;
          ArmOneShot(i);
        },
        keys[i], 1);
  }
};

void BM_STimerUpdate1000(benchmark::State& state) {
  TimerBenchState s;
  // Filled before any arming, since ArmOneShot reads keys[i] now and on every re-arm.
  for (int i = 0; i < 1000; ++i)
    s.keys.push_back("bench_timer_" + std::to_string(i));
  int64_t* fired = &s.fired;
  for (int i = 0; i < 1000; ++i) {
    const float interval = 0.02f * static_cast<float>(1 + i % 50);
    if (i < 100) {
      s.ArmOneShot(i);
    } else if (i < 600) {
      s.timer.SetTimer(
          interval, [fired] { ++*fired; }, s.keys[i]);
    } else {
      s.timer.SetTimer(interval, [fired] { ++*fired; });
    }
  }
  // Warm-up of 200 / 64 = 3.125 s, longer than the longest period of 1 s, so the timers' start
  // together is not what gets measured.
  for (int i = 0; i < 200; ++i)
    s.timer.Update(1.0f / 64.0f);
  for (auto _ : state) {
    s.timer.Update(1.0f / 64.0f);
  }
  benchmark::DoNotOptimize(s.fired);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["fired/step"] =
      benchmark::Counter(static_cast<double>(s.fired), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_STimerUpdate1000);

enum class BenchEvent : int32_t { Tick = 0, Other = 1 };

void BM_EmitEvent100(benchmark::State& state) {
  hd::SEventDispatch<BenchEvent> dispatch;
  // Only the elements' distinct addresses matter, as owner identities.
  std::vector<int> owners(100);
  int64_t hits = 0;
  int64_t* counter = &hits;
  for (int& owner : owners) {
    dispatch.Add(&owner, BenchEvent::Tick, [counter] { ++*counter; });
    // Counts down, so a Tick that also ran these would cancel the hits.
    dispatch.Add(&owner, BenchEvent::Other, [counter] { --*counter; });
  }
  for (auto _ : state) {
    dispatch.EmitEvent(BenchEvent::Tick);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EmitEvent100);

}  // namespace
