// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "game/player.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"

namespace {

// One steady-state headless frame of the whole root (timers, presenters, day clock, saving).
void BM_HeadlessFrame(benchmark::State& state) {
  hd::DeviceClock::SetManual(1700000000);
  hd::Player& root = hd::Player::Instance();
  root.CheckInit();
  hd::FrameDriver driver;
  for (int i = 0; i < 600; ++i)
    driver.Step();
  for (auto _ : state)
    driver.Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
