// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "minigames/slot_machine_world.h"
#include "minigames/slot_view_config.h"
#include "platform/ui/g_component.h"
#include "platform/ui/ui_package.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

// Three reels cruising (bench/minigames_bench.cpp times the same frame): after the warm-up,
// where the reels' timer pools grow, a frame allocates nothing, symbols recycling included.
TEST(ReelSteadyFrameTest, CruisingReelsAllocateNothingAfterWarmUp) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "allocation counting is off under ASan";
  auto panel =
      std::dynamic_pointer_cast<GComponent>(UIPackage::CreateObject("Bandit", "SlotPanel"));
  ASSERT_TRUE(panel);
  SlotSpinConfig config = SlotViewConfig::config();
  // The run lasts 14 simulated seconds, so a stop time of a billion seconds keeps the reels
  // cruising to the end.
  config.autoStopTime = 1e9f;
  SlotMachineWorld world;
  // The world receives the address of config, which is declared earlier and therefore outlives it.
  world.Init({dynamic_cast<GComponent*>(panel->GetChild("body0")),
              dynamic_cast<GComponent*>(panel->GetChild("body1")),
              dynamic_cast<GComponent*>(panel->GetChild("body2"))},
             &config);
  world.StartSpin(std::array<int32_t, 3>{5, 5, 5});
  for (int i = 0; i < 240; ++i)
    world.Step(1 / 60.0f);
  const float before = world.GetSpinBody(0)->offsetY();
  for (int i = 0; i < 600; ++i) {
    // A fresh counter for each frame pins a failure to the first frame that allocates, instead of
    // a total over 600 frames.
    test::AllocCounter scope;
    world.Step(1 / 60.0f);
    ASSERT_EQ(scope.count(), 0) << "frame " << i << " allocated " << scope.bytes() << " bytes";
  }
  for (int32_t r = 0; r < 3; ++r) {
    EXPECT_NEAR(world.GetSpinBody(r)->velocity(), config.speedUpVelocity, 1) << "cruising";
  }
  // 600 frames of 1/60 s at 5000 units/s give about 50000 units, so the bound leaves a fifth as
  // slack. It also relies on the offset growing without wrapping.
  EXPECT_GT(world.GetSpinBody(0)->offsetY() - before, 40000) << "ten seconds at 5000 units/s";
}

}  // namespace
}  // namespace hd
