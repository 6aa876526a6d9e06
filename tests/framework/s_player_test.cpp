#include "framework/s_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// A callback that grows the chain reads its own captures afterwards: they must still be the
// closure's, not the storage the chain had before it grew. (A closure this small lives inside
// the chain's entry, so it moves when the chain grows.)
TEST_F(SPlayerTest, CallbackThatGrowsTheChainKeepsItsCapturesAndTheNewWorkStartsNextFrame) {
  struct Grow {
    int ownKey = 0;
    int keys[8] = {};
    int addedRuns = 0;
    std::vector<int> seen;
  } grow;
  root.CheckInit();
  SPlayer::AddUpdate(&grow.ownKey, [token = 42, g = &grow] {
    if (g->seen.empty()) {
      for (int& key : g->keys)
        SPlayer::AddUpdate(&key, [g] { ++g->addedRuns; });
    }
    g->seen.push_back(token);
  });
  run.Frames(1);
  EXPECT_EQ(grow.seen, std::vector<int>({42}));
  EXPECT_EQ(grow.addedRuns, 0);  // added during the walk: starts next frame
  run.Frames(1);
  EXPECT_EQ(grow.seen, std::vector<int>({42, 42}));
  EXPECT_EQ(grow.addedRuns, 8);
}

// A callback that replaces or removes its own entry finishes running with its own closure; a
// replacement runs from the next frame, after the work that was already there.
TEST_F(SPlayerTest, CallbackThatReplacesOrRemovesItselfFinishesAndTheChangeTakesEffectNextFrame) {
  // Notes "destroyed while running" when the closure dies during its own call.
  struct Guard {
    const bool* running;
    bool* destroyedWhileRunning;
    ~Guard() {
      if (*running) *destroyedWhileRunning = true;
    }
  };
  root.CheckInit();
  int keySelf = 0, keyOther = 0;
  std::vector<std::string> calls;
  bool running = false, destroyedWhileRunning = false;
  auto guard = std::make_shared<Guard>(Guard{&running, &destroyedWhileRunning});
  SPlayer::AddUpdate(&keySelf, [&, guard] {
    running = true;
    SPlayer::AddUpdate(&keySelf, [&] { calls.push_back("replacement"); });
    calls.push_back("original:" + std::to_string(guard.use_count()));
    running = false;
  });
  SPlayer::AddUpdate(&keyOther, [&] { calls.push_back("other"); });
  guard.reset();  // the closure holds the only reference now
  run.Frames(2);
  EXPECT_FALSE(destroyedWhileRunning);
  EXPECT_EQ(calls, std::vector<std::string>({"original:1", "other", "other", "replacement"}));

  calls.clear();
  SPlayer::AddUpdate(&keySelf, [&] {
    SPlayer::RemoveUpdate(&keySelf);
    SPlayer::RemoveUpdate(&keySelf);  // a second removal finds nothing more to drop
    calls.push_back("removed itself");
  });
  run.Frames(2);
  EXPECT_EQ(calls, std::vector<std::string>({"other", "removed itself", "other"}));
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
