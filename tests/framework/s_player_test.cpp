// SPDX-License-Identifier: MIT
#include "framework/s_player.h"

#include <gtest/gtest.h>

#include "framework/s_date_manager.h"
#include "platform/engine_time.h"
#include "platform/scene/scene.h"
#include "platform/simulation_switch.h"
#include "support/test_root.h"

namespace hd {
namespace {

using testing::FrameRunner;
using testing::RecordingPresenter;
using testing::TestRoot;

class SPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeviceClock::SetManual(1700000000);
    DeviceClock::SetUtcOffsetSeconds(0);
    SPlayer::AddPresenter(&a);
    SPlayer::AddPresenter(&b);
  }

  std::vector<std::string> log;
  RecordingPresenter a{"A", &log};
  RecordingPresenter b{"B", &log};
  TestRoot root;
  FrameRunner run;
};

TEST_F(SPlayerTest, InitRunsOnceRootFirstThenInitPassThenEnterPass) {
  root.sharedLog = &log;
  root.CheckInit();
  root.CheckInit();
  const std::vector<std::string> expected = {"root.OnInit", "A.OnInit", "B.OnInit", "A.OnEnter",
                                             "B.OnEnter"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(root.config.loads, 1);
  EXPECT_TRUE(root.isInitAllPresenter());
  EXPECT_NE(Scene::Instance().Find("[GPlayer]"), nullptr);
}

TEST_F(SPlayerTest, UpdateBeforeInitDoesNothing) {
  run.Frames(120);  // no [GPlayer] pump yet
  root.Update();
  EXPECT_EQ(a.updates, 0);
  EXPECT_EQ(a.secondTicks, 0);
}

TEST_F(SPlayerTest, LongFrameGivesOneSecondTickAndCarriesTheRest) {
  root.CheckInit();
  int rootTicks = 0;
  SPlayer::listener().OnSecondTick(this, [&] { ++rootTicks; });
  run.Frames(1, 2.5f);
  EXPECT_EQ(a.secondTicks, 1);
  EXPECT_EQ(rootTicks, 1);
  run.Frames(1, 0.1f);  // 1.6 left: one more tick
  EXPECT_EQ(a.secondTicks, 2);
  run.Frames(1, 0.1f);  // 0.7 left: none
  EXPECT_EQ(a.secondTicks, 2);
  EXPECT_EQ(b.secondTicks, 2);
  EXPECT_EQ(a.updates, 3);
}

TEST_F(SPlayerTest, RunningSwitchEmitsOnlyOnChangeAndStopsPhysics) {
  root.CheckInit();
  int changes = 0;
  SPlayer::listener().OnRunningChange(this, [&] { ++changes; });
  SPlayer::SetRunning(false);
  SPlayer::SetRunning(false);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(SPlayer::isRunning());
  EXPECT_FALSE(SimulationSwitch::physicsEnabled);
  SPlayer::SetRunning(true);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(SimulationSwitch::physicsEnabled);
}

TEST_F(SPlayerTest, GameInitFinishSubscriptionAfterTheFactRunsAtOnce) {
  root.CheckInit();
  int early = 0, late = 0;
  SPlayer::listener().OnGameInitFinish(this, [&] { ++early; });
  root.OnGameInitFinish();
  SPlayer::listener().OnGameInitFinish(this, [&] { ++late; });
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 1);
  // Nothing was kept for the late subscriber: a second emission reaches only the early one.
  SPlayer::listener().EmitEvent(SPlayer::EventType::OnGameInitFinish);
  EXPECT_EQ(early, 2);
  EXPECT_EQ(late, 1);
}

TEST_F(SPlayerTest, PerFrameChainKeepsOneCopyAndToleratesRemovalWhileRunning) {
  root.CheckInit();
  int x = 0, y = 0;
  int keyX = 0, keyY = 0;
  SPlayer::AddUpdate(&keyX, [&] { ++x; });
  SPlayer::AddUpdate(&keyX, [&] { ++x; });
  SPlayer::AddUpdate(&keyY, [&] {
    ++y;
    SPlayer::RemoveUpdate(&keyY);
  });
  SPlayer::AddUpdate(&keyY, nullptr);  // ignored: the live entry stays
  run.Frames(3);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 1);
}

TEST_F(SPlayerTest, RemoveAllListenerClearsRootAndPresenterRegistries) {
  struct WithListener : SPresenter {
    enum class EventType { Ping };
    SEventDispatch<EventType> listener;
    void OnInit() override {}
    std::string_view logTag() const override { return "WithListener"; }
  } p;
  SPlayer::AddPresenter(&p);
  root.CheckInit();
  int pings = 0, ticks = 0;
  const int owner = 0;
  p.listener.Add(&owner, WithListener::EventType::Ping, [&] { ++pings; });
  SPlayer::listener().OnSecondTick(&owner, [&] { ++ticks; });
  SPlayer::RemoveAllListener(&owner);
  p.listener.EmitEvent(WithListener::EventType::Ping);
  run.Frames(1, 1.0f);
  EXPECT_EQ(pings, 0);
  EXPECT_EQ(ticks, 0);
}

TEST_F(SPlayerTest, OfflineTimeAboveTenSecondsReachesPresenters) {
  root.CheckInit();
  run.Frames(1, 1.0f);  // first accepted time: the base of a first run, no offline time
  EXPECT_TRUE(a.offlineTimes.empty());
  const std::pair<int64_t, bool> cases[] = {{10, false}, {11, true}};
  for (auto [away, delivered] : cases) {
    a.offlineTimes.clear();
    run.Frames(2, 1.0f);  // ticks save the day record: its time is the offline base
    const int64_t base = SDateManager::instance().data().time;
    run.driver.SendApplicationPause(true);
    run.driver.SendApplicationPause(false);
    root.ResponseServerTime(base + away);
    EXPECT_EQ(SDateManager::instance().offlineTime(), away);
    EXPECT_EQ(!a.offlineTimes.empty(), delivered) << away;
    DeviceClock::SetManual(base + away);
  }
}

}  // namespace
}  // namespace hd
