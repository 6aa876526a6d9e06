// SPDX-License-Identifier: MIT
#include "ui/scene_dialogs.h"

#include <gtest/gtest.h>

#include "framework/screen_registry.h"
#include "gameplay/shooting_fixture.h"

namespace hd {
namespace {

/// Takes a screen out of the registry for one scope and puts it back afterwards.
class WithoutScreen {
 public:
  // Takes the opener out of the registry for the lifetime of the object, so an open request inside
  // the scope finds no screen under that name.
  explicit WithoutScreen(std::string name)
      : _name(std::move(name)), _opener(ScreenRegistry::instance().Remove(_name)) {}
  ~WithoutScreen() {
    // An empty opener is not put back, so a name that had none registered stays absent.
    if (_opener) ScreenRegistry::instance().Add(_name, std::move(_opener));
  }

 private:
  // Must stay declared above _opener: members are initialised in this order, and the Remove call
  // that fills _opener reads _name, not the moved-from parameter.
  std::string _name;
  ScreenRegistry::Opener _opener;
};

class SceneDialogsTest : public testing::ShootingFixture {};

TEST_F(SceneDialogsTest, WithoutItsDialogAPrizeIsStillPaidAndTheGateReleased) {
  struct Case {
    SlotWinType win;
    int32_t gold;
    int32_t blue;
  };
  const Case cases[] = {
      {SlotWinType::GoldX50, 50, 0}, {SlotWinType::BlueX10, 0, 10}, {SlotWinType::Lucky777, 0, 0}};
  // GoldX50 puts 50 gold and 0 blue in the waiting counts; the pay call must zero both at once,
  // and 50 balls must have dropped 15 s later. Lucky777 pays no balls, so its difference is 0.
  for (const Case& c : cases) {
    const int32_t id = static_cast<int32_t>(c.win);
    game().SetWaitSlotGoldBall(GamePresenter::GoldBallsOf(id));
    game().SetWaitSlotBlueBall(GamePresenter::BlueBallsOf(id));
    // The statistic keeps running across the cases, so each case compares the difference, not the
    // total.
    const int64_t spawnedBefore = PlayStats::Current().dropBallsSpawned;
    SceneDialogs::PayBanditPrizeWithoutDialog(id);
    EXPECT_EQ(game().waitSlotGoldBall(), 0) << id;
    EXPECT_EQ(game().waitSlotBlueBall(), 0) << id;
    Seconds(15.0);
    EXPECT_EQ(PlayStats::Current().dropBallsSpawned - spawnedBefore, c.gold + c.blue) << id;
  }
}

TEST_F(SceneDialogsTest, MissingDialogsFinishWhatTheyWereAskedFor) {
  SceneDialogs& dialogs = SceneDialogs::instance();
  {
    WithoutScreen none("SkinChipRewardDialog");
    // No time is advanced in this block: the callback has to run exactly once inside the call
    // itself.
    int closed = 0;
    dialogs.OpenSkinChipReward([&] { ++closed; });
    EXPECT_EQ(closed, 1) << "the close callback carries the skin-chip guide and the advert";
  }
  {
    WithoutScreen none("BanditPrizeDialog");
    game().SetWaitSlotGoldBall(25);
    dialogs.OpenBanditPrize(static_cast<int32_t>(SlotWinType::GoldX25));
    EXPECT_EQ(game().waitSlotGoldBall(), 0);
  }
  // The other requests only log: nothing waits on them.
  dialogs.OpenEvaluate(2);
  dialogs.BigTips(ResultCode::TodayUsedUp);
}

}  // namespace
}  // namespace hd
