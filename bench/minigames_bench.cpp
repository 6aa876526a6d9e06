// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "minigames/slot_machine_world.h"
#include "minigames/slot_view_config.h"
#include "platform/ui/g_component.h"
#include "platform/ui/ui_package.h"

namespace hd {
namespace {

// One frame of the slot machine's three reels at cruise speed (5000 units/s, ten motion steps
// each, symbols recycling at the bottom), on the game's reel panel without a window. The
// automatic stop is pushed out of reach so every measured frame cruises.
// tests/minigames/reel_steady_frame_test.cpp checks that the same frame allocates nothing.
void BM_ReelsCruiseFrame(benchmark::State& state) {
  auto panel =
      std::dynamic_pointer_cast<GComponent>(UIPackage::CreateObject("Bandit", "SlotPanel"));
  if (!panel) {
    state.SkipWithError("ui://Bandit/SlotPanel is missing");
    return;
  }
  SlotSpinConfig config = SlotViewConfig::config();
  config.autoStopTime = 1e9f;
  SlotMachineWorld world;
  world.Init({dynamic_cast<GComponent*>(panel->GetChild("body0")),
              dynamic_cast<GComponent*>(panel->GetChild("body1")),
              dynamic_cast<GComponent*>(panel->GetChild("body2"))},
             &config);
  world.StartSpin(std::array<int32_t, 3>{5, 5, 5});
  for (int i = 0; i < 240; ++i)
    world.Step(1 / 60.0f);  // past every reel's speed-up
  for (auto _ : state) {
    world.Step(1 / 60.0f);
    benchmark::DoNotOptimize(world.GetSpinBody(2)->offsetY());
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ReelsCruiseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hd
