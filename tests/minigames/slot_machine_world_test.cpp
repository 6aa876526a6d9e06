// SPDX-License-Identifier: MIT
#include "minigames/slot_machine_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "economy/slot_win_type.h"
#include "minigames/slot_view_config.h"
#include "platform/ui/g_component.h"
#include "platform/ui/ui_package.h"
#include "support/log_capture.h"

namespace hd {
namespace {

// Spins a set of three slot reels through SlotMachineWorld and checks where, when and with what
// result they stop, then checks the symbol and payout tables. A fixture test calls Build first,
// then StartSpin; Frame advances the world and the clock `now` together, so every time is game
// time. Stop and finish callbacks write into fixture fields during those steps. Clock and finish
// count run on from spin to spin within a test.
constexpr float kFrame = 1.0f / 60.0f;

/// The game's reel panel ("ui://Bandit/SlotPanel") with its three reels in a set, stepped on
/// 1/60 s frames with a clock of its own.
class SlotWorldTest : public ::testing::Test {
 protected:
  void Build(const SlotSpinConfig* config) {
    panel = std::dynamic_pointer_cast<GComponent>(UIPackage::CreateObject("Bandit", "SlotPanel"));
    ASSERT_TRUE(panel);
    std::vector<GComponent*> bodies;
    for (const char* name : {"body0", "body1", "body2"})
      bodies.push_back(dynamic_cast<GComponent*>(panel->GetChild(name)));
    world.Init(bodies, config);
    ASSERT_EQ(world.bodyList().size(), 3u);
    const std::vector<int32_t> order(SlotViewConfig::kStartOrder.begin(),
                                     SlotViewConfig::kStartOrder.end());
    for (const auto& body : world.bodyList())
      body->SetItemStartShowList(order);
    // The callback runs inside world.Step, before Frame advances `now`, so a stop time is the
    // clock at the start of its frame. `this` is the owner key under which the callback is
    // registered.
    world.AddOnOneSpinBodyStop(this, [this](int32_t i) { stopTimes[i] = now; });
    world.AddOnSpinFinish(this, [this] { ++finishes; });
  }
  /// Runs until the set stops playing (at most `limit` seconds).
  void RunSpin(const std::array<int32_t, 3>& targets, double limit = 20) {
    world.StartSpin(targets);
    // `limit` is compared with the running clock, not with the length of this spin, so a later
    // spin in the same test passes now + 20. A set that never ends leaves the loop here and then
    // fails on its finish count.
    while (world.isPlaying() && now < limit)
      Frame();
  }
  void Frame() {
    world.Step(kFrame);
    now += kFrame;
    for (size_t i = 0; i < 3; ++i) {
      const SlotSpinBody* body = world.GetSpinBody(static_cast<int32_t>(i));
      // The negative start value lets just the first sighting count, so a later spin in the same
      // test does not overwrite it. The time is taken after `now` has advanced.
      if (slowTimes[i] < 0 && body->velocityStep() == SlotSpinBody::VelocityStep::SpeedDownStart)
        slowTimes[i] = now;
    }
  }
  /// Where the reel's settled symbol shows, against the centre line.
  static float CentreError(const SlotSpinBody& body) {
    // The item's y is taken within the reel, so the reel's offset is added before comparing with
    // the centre. A reel without a settled item yields 1e9, which fails the tolerance instead of
    // dereferencing null.
    const GObject* item = body.targetItemObj();
    return item == nullptr ? 1e9f : item->y() + body.offsetY() - body.centerPosition().y;
  }

  std::shared_ptr<GComponent> panel;
  SlotMachineWorld world;
  double now = 0;
  int finishes = 0;
  std::array<double, 3> stopTimes{-1, -1, -1};
  std::array<double, 3> slowTimes{-1, -1, -1};
};

TEST_F(SlotWorldTest, ThreeEqualTargetsSettleOnTheCentreLineAndWin) {
  struct Case {
    std::array<int32_t, 3> targets;
    int32_t winId;
  };
  // The win id is the shared target when all three agree and 0 otherwise: {5, 5, 6} gives 0, {10,
  // 10, 10} gives 10. The spins share one world, so the 0 after the first win also shows that a
  // result does not linger.
  const Case cases[] = {{{5, 5, 5}, 5}, {{5, 5, 6}, 0}, {{1, 10, 1}, 0}, {{10, 10, 10}, 10}};
  Build(&SlotViewConfig::config());
  for (const Case& c : cases) {
    const int before = finishes;
    RunSpin(c.targets, now + 20);
    EXPECT_EQ(finishes, before + 1) << "one end per spin";
    EXPECT_EQ(world.spinWinId(), c.winId);
    for (int32_t i = 0; i < 3; ++i) {
      const SlotSpinBody& body = *world.GetSpinBody(i);
      EXPECT_EQ(body.targetSpinId(), c.targets[i]);
      ASSERT_NE(body.targetItemObj(), nullptr);
      EXPECT_EQ(body.targetItemObj(), world.GetSpinBodyTargetShowObj(i));
      EXPECT_NEAR(CentreError(body), 0, 0.01f) << "reel " << i << " target " << c.targets[i];
      // The settled object is a symbol with that id.
      bool found = false;
      for (const auto& item : body.itemList())
        found = found || (item.showObj == body.targetItemObj() && item.id == c.targets[i]);
      EXPECT_TRUE(found);
      EXPECT_FALSE(body.spinning());
    }
  }
}

TEST_F(SlotWorldTest, TheDefaultTimingStopsTheReelsInOrderAboutASecondApart) {
  Build(&SlotViewConfig::config());
  RunSpin({3, 7, 9});
  ASSERT_EQ(finishes, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(slowTimes[i], 2.0 + i, 0.1) << "reel " << i << " begins to slow down";
    ASSERT_GT(stopTimes[i], 0) << i;
  }
  EXPECT_NEAR(stopTimes[1] - stopTimes[0], 1.0, 0.25);
  EXPECT_NEAR(stopTimes[2] - stopTimes[1], 1.0, 0.25);
  // The stop is stamped before its frame's advance and `now` is read after the final one, so the
  // difference can run a frame over the delay; two frames of tolerance absorb that.
  EXPECT_NEAR(now - stopTimes[2], SlotMachineWorld::kFinishDelay, 2 * kFrame)
      << "the set ends half a second after the last reel";
}

TEST_F(SlotWorldTest, ATargetAmongTheLastTwoCruisesOnUntilItWrapped) {
  // The automatic stop puts the target two symbols below the centre line; the slow-down then
  // carries it a fixed distance. With 0.3 s of slowing down that leaves it low on the reel,
  // among the last two symbols of the column: the reel cruises on at its last speed until the
  // target has wrapped to the top, then settles like any other.
  SlotSpinConfig config = SlotViewConfig::config();
  config.speedDownDuration = 0.3f;
  Build(&config);
  int cruisedOn = 0;
  for (int32_t target = 1; target <= 10; ++target) {
    world.StartSpin(std::array<int32_t, 3>{target, target, target});
    std::array<bool, 3> cruising{};
    // The 400 s bound covers all ten spins together, as the clock is not reset between them.
    while (world.isPlaying() && now < 400) {
      Frame();
      for (int32_t i = 0; i < 3; ++i) {
        const SlotSpinBody& reel = *world.GetSpinBody(i);
        if (reel.velocityStep() != SlotSpinBody::VelocityStep::SpeedDownFinish) continue;
        const auto& items = reel.itemList();
        for (size_t k = 0; k < items.size(); ++k) {
          // Adding 2 to k avoids the unsigned underflow that items.size() - 2 would give for a
          // very short list. With ten items, k = 8 and k = 9 qualify.
          if (items[k].id == target && k + 2 >= items.size()) cruising[i] = true;
        }
        EXPECT_GT(reel.velocity(), 0) << "it keeps moving at its last speed";
      }
    }
    for (int32_t i = 0; i < 3; ++i) {
      const SlotSpinBody& reel = *world.GetSpinBody(i);
      EXPECT_NEAR(CentreError(reel), 0, 0.01f) << "target " << target << " reel " << i;
      // The flag counts a reel once per spin however many frames it cruises, so 10 targets on 3
      // reels give at most 30.
      if (cruising[i]) ++cruisedOn;
    }
    EXPECT_EQ(world.spinWinId(), target);
  }
  EXPECT_EQ(cruisedOn, 30) << "every reel of every spin met the case";
}

TEST_F(SlotWorldTest, AMissingTargetIsLoggedAndTheSpinStillEnds) {
  Build(&SlotViewConfig::config());
  testing::LogCapture log;
  RunSpin({42, 2, 3});
  EXPECT_EQ(finishes, 1) << "the spin ends, so the presenter learns its result";
  const SlotSpinBody& reel = *world.GetSpinBody(0);
  // The reel settles on a symbol it does have and reports that one's id, so the result matches
  // what is shown.
  EXPECT_NE(reel.targetSpinId(), 42);
  EXPECT_NEAR(CentreError(reel), 0, 0.01f);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("no symbol 42"), std::string::npos);
  EXPECT_EQ(world.spinWinId(), 0);
  // The reels keep working for the next spin.
  RunSpin({6, 6, 6}, now + 20);
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(world.spinWinId(), 6);
}

TEST_F(SlotWorldTest, ASpinningReelIgnoresAStartAndCallbacksComeOffByOwner) {
  Build(&SlotViewConfig::config());
  int starts = 0;
  int other = 0;
  world.AddOnOneSpinBodyStart(this, [&](int32_t) { ++starts; });
  world.AddOnOneSpinBodyStart(&other, [&](int32_t) { ++other; });
  world.StartSpin(std::array<int32_t, 3>{1, 1, 1});
  world.StartSpin(std::array<int32_t, 3>{2, 2, 2});  // ignored by every reel
  // Removal comes after StartSpin but before the first frame. That `other` stays 0 shows the start
  // callbacks fire while stepping, not from StartSpin itself.
  world.RemoveOnOneSpinBodyStart(&other);
  while (world.isPlaying() && now < 20)
    Frame();
  // One start per reel: the second StartSpin added none, and win id 1 shows that the first targets
  // stood.
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(world.spinWinId(), 1);
  EXPECT_EQ(finishes, 1);
}

TEST(SlotSpinConfigTest, GetItemUrlTakesTheDirectEntryElseSearches) {
  SlotSpinConfig inOrder;
  for (int32_t id = 1; id <= 10; ++id)
    inOrder.AddItem(id, std::string("u").append(std::to_string(id)));
  // Entry id−1 is taken when it has the id, even though an earlier entry has it too.
  SlotSpinConfig shadowed;
  shadowed.AddItem(3, "first");
  shadowed.AddItem(2, "two");
  shadowed.AddItem(3, "direct");
  SlotSpinConfig reordered;
  reordered.AddItem(9, "nine");
  reordered.AddItem(3, "three");
  reordered.AddItem(1, "one");
  struct Case {
    const SlotSpinConfig* config;
    int32_t id;
    const char* url;  // null: none
  };
  // In `reordered`, id 3 looks at index 2, finds id 1 there and falls back to the search, which
  // yields "three". Id 9 points past the end of the three entries and -4 before their start, so
  // neither may be read directly.
  const Case cases[] = {
      {&inOrder, 3, "u3"},     {&inOrder, 10, "u10"},     {&inOrder, 11, nullptr},
      {&inOrder, 0, nullptr},  {&shadowed, 3, "direct"},  {&shadowed, 2, "two"},
      {&shadowed, 1, nullptr}, {&reordered, 3, "three"},  {&reordered, 1, "one"},
      {&reordered, 9, "nine"}, {&reordered, -4, nullptr},
  };
  for (const Case& c : cases) {
    const std::string* url = c.config->GetItemUrl(c.id);
    if (c.url == nullptr) {
      EXPECT_EQ(url, nullptr) << c.id;
    } else {
      ASSERT_NE(url, nullptr) << c.id;
      EXPECT_EQ(*url, c.url) << c.id;
    }
  }
}

TEST(SlotViewConfigTest, ResultsPayTheirBallsAndEverySymbolHasAPicture) {
  struct Case {
    SlotWinType win;
    int32_t gold;
    int32_t blue;
  };
  const Case cases[] = {
      {SlotWinType::None, 0, 0},     {SlotWinType::Lucky777, 0, 0},
      {SlotWinType::BlueX10, 0, 10}, {SlotWinType::BlueX25, 0, 25},
      {SlotWinType::BlueX50, 0, 50}, {SlotWinType::BlueX100, 0, 100},
      {SlotWinType::GoldX10, 10, 0}, {SlotWinType::GoldX25, 25, 0},
      {SlotWinType::GoldX50, 50, 0}, {SlotWinType::GoldX100, 100, 0},
      {SlotWinType::SkinChip, 0, 0},
  };
  for (const Case& c : cases) {
    // The enum's numeric value is the id the config functions take. Lucky777 and SkinChip are
    // results that pay no balls of either colour.
    const auto id = static_cast<int32_t>(c.win);
    EXPECT_EQ(SlotViewConfig::WinTypeToGoldBall(id), c.gold) << id;
    EXPECT_EQ(SlotViewConfig::WinTypeToBlueBall(id), c.blue) << id;
  }
  for (int32_t id = 1; id <= 10; ++id) {
    const std::string url = SlotViewConfig::GetItemUrl(id);
    ASSERT_FALSE(url.empty()) << id;
    EXPECT_TRUE(UIPackage::CreateObjectFromURL(url)) << url << " is drawn";
  }
  EXPECT_TRUE(SlotViewConfig::GetItemUrl(0).empty());
  EXPECT_EQ(SlotViewConfig::nameList()[static_cast<int32_t>(SlotWinType::GoldX50)], "GoldX50");
}

}  // namespace
}  // namespace hd
