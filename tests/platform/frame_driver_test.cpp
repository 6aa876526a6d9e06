// SPDX-License-Identifier: MIT
#include "platform/engine/frame_driver.h"

#include <gtest/gtest.h>

#include "platform/device_clock.h"
#include "platform/engine_time.h"
#include "platform/simulation_switch.h"

namespace hd {
namespace {

// Feeds frame times to a FrameDriver and counts the fixed physics steps that result. Steps are
// 0.02 s long: 60 frames of 1/60 s make 50, a 2 s frame is cut to 1/3 s and makes 16, and three 5
// ms frames stay short of one.
TEST(FrameDriver, FixedStepsFollowGameTimeAndCatchUpAtMostAThirdOfASecond) {
  struct Case {
    const char* what;
    int frames;
    float dt;
    int64_t steps;
  };
  const Case cases[] = {
      {"one second of 60 fps frames", 60, 1.0f / 60.0f, 50},
      {"a two-second hitch", 1, 2.0f, 16},  // 1/3 s of catch-up, the rest is dropped
      {"frames shorter than a step", 3, 0.005f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDriver driver;
    for (int i = 0; i < c.frames; ++i)
      driver.Step(c.dt);
    EXPECT_EQ(driver.physicsSteps(), c.steps);
  }
}

TEST(FrameDriver, PausedSimulationRunsNoStepsAndTheManualClockFollowsFrames) {
  DeviceClock::SetManual(1700000000);
  // The switch is global, so the test turns it back on at its end for those that follow.
  SimulationSwitch::physicsEnabled = false;
  FrameDriver driver;
  for (int i = 0; i < 120; ++i)
    driver.Step(0.5f);
  EXPECT_EQ(driver.physicsSteps(), 0);
  // 120 frames of 0.5 s move the clock by 60 s although physics is off.
  EXPECT_EQ(DeviceClock::NowSeconds(), 1700000060);
  EngineTime::SetTimeScale(0.5f);
  driver.Step(1.0f);
  EXPECT_FLOAT_EQ(EngineTime::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(EngineTime::unscaledDeltaTime(), 1.0f);
  SimulationSwitch::physicsEnabled = true;
}

}  // namespace
}  // namespace hd
