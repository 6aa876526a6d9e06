// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "framework/s_player.h"
#include "game/player.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

// After warm-up, a frame that saves no record and registers no listener must not touch the
// heap: timers, presenter passes, dispatch and the save step all reuse their storage.
TEST(SteadyFrame, FramesWithoutSavesMakeNoHeapAllocations) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "allocation counting is off under ASan";
  DeviceClock::SetManual(1700000000);
  Player& root = Player::Instance();
  root.CheckInit();
  bool ticked = false;
  SPlayer::listener().OnSecondTick(&ticked, [&] { ticked = true; });
  int timerFires = 0;
  SPlayer::timer().SetTimer(
      0.5f, [&] { ++timerFires; }, "steady", 0);

  FrameDriver driver;
  for (int i = 0; i < 600; ++i)
    driver.Step();  // warm-up: first day, first saves, pools grown

  int measured = 0;
  for (int i = 0; i < 600; ++i) {
    ticked = false;
    test::AllocCounter scope;
    driver.Step();
    if (ticked) continue;  // the day clock saves its record on second ticks
    ++measured;
    ASSERT_EQ(scope.count(), 0) << "frame " << i << " allocated " << scope.bytes() << " bytes";
  }
  EXPECT_GT(measured, 500);
  EXPECT_GT(timerFires, 20);
}

}  // namespace
}  // namespace hd
