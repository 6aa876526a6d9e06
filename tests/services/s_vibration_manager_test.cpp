// SPDX-License-Identifier: MIT
#include "services/s_vibration_manager.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace hd {
namespace {

// Checks the vibration switch and the rate limit kept for each key, using the manager's counters
// to see what got through. Every test begins with an empty store, and Start adds the manager on
// demand, so a switch value can be stored before it is read. Time moves by explicit AdvanceLimits
// calls, which keeps the windows exact.
class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Reset(); }
  SVibrationManager& Start() { return *holder.AddComponent<SVibrationManager>(); }
  GameObject holder{"[GPlayer]"};
};

TEST_F(VibrationTest, SwitchReadsOnOnlyForOneAndIsStored) {
  Prefs::Store().SetInt(SVibrationManager::S_PREF_VIBRATION_OPEN, 2);
  SVibrationManager& off = Start();
  EXPECT_FALSE(off.isVibrationOpen());
  off.ShortVibrate();
  off.LongVibrate();
  off.ShortVibrateLimit("--", 1.5f, 1);
  EXPECT_EQ(off.shortCount() + off.longCount(), 0);
  EXPECT_EQ(off.limits().size(), 0u);  // refused requests do not count
  off.SetVibrationOpen(true);
  EXPECT_EQ(Prefs::Store().GetInt(SVibrationManager::S_PREF_VIBRATION_OPEN, -1), 1);
  off.ShortVibrate();
  EXPECT_EQ(off.shortCount(), 1);
}

TEST_F(VibrationTest, RateLimitLetsOneThroughPerWindow) {
  SVibrationManager& v = Start();
  EXPECT_EQ(SVibrationManager::instance(), &v);
  for (int i = 0; i < 3; ++i)
    v.ShortVibrateLimit("slot_machine_tick", 0.15f, 1);
  // A request that passes the limit is counted in longCount.
  EXPECT_EQ(v.longCount(), 1);
  v.AdvanceLimits(0.1f);
  v.ShortVibrateLimit("slot_machine_tick", 0.15f, 1);
  EXPECT_EQ(v.longCount(), 1);
  v.AdvanceLimits(0.05f);
  v.ShortVibrateLimit("slot_machine_tick", 0.15f, 1);
  EXPECT_EQ(v.longCount(), 2);
  // A limit of 3 lets three through at once, then one per window.
  for (int i = 0; i < 5; ++i)
    v.ShortVibrateLimit("show_fly_ani_Gold", 0.3f, 3);
  EXPECT_EQ(v.longCount(), 5);
  v.AdvanceLimits(0.3f);
  for (int i = 0; i < 5; ++i)
    v.ShortVibrateLimit("show_fly_ani_Gold", 0.3f, 3);
  // The three places were all taken, and one elapsed window of 0.3 frees one of them, not all: 5 +
  // 1 = 6.
  EXPECT_EQ(v.longCount(), 6);
}

TEST_F(VibrationTest, WindowsNeverReleaseMoreThanWasTaken) {
  SVibrationManager& v = Start();
  v.ShortVibrateLimit("k", 0.1f, 1);
  for (int i = 0; i < 10; ++i)
    v.AdvanceLimits(0.1f);  // count floors at 0
  // Ten windows pass but only one place was taken. Were the count to drop below 0, both requests
  // that follow would get through and the total would be 3.
  EXPECT_EQ(v.limits().Find("k")->count, 0);
  v.ShortVibrateLimit("k", 0.1f, 1);
  v.ShortVibrateLimit("k", 0.1f, 1);
  EXPECT_EQ(v.longCount(), 2);
}

}  // namespace
}  // namespace hd
