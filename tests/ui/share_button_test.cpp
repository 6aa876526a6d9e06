#include <gtest/gtest.h>

#include "framework/s_player.h"
#include "framework/ui_path.h"
#include "game/player.h"
#include "platform/ui/g_root.h"
#include "redeem/redeem_presenter.h"
#include "sdk/game_tag_helper.h"
#include "ui/ui_fixture.h"

namespace hd::testing {
namespace {

class ShareButtonTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    EnterMainScene();
  }
  static GObject* ShareBtn() { return At("Main.shareBtn"); }
  static void SetOpenMoney(bool open) {
    Player::gameSdkData().openMoney = open;
    SPlayer::listener().EmitEvent(SPlayer::EventType::OnMoneySwitchChange);
  }
  static int RootChildren() { return GRoot::inst()->numChildren(); }
};

TEST_F(ShareButtonTest, ShownWhileTheShareAndMoneySwitchesAreBothOn) {
  // Off the phone the share bridge reports its switch open as soon as the HUD subscribes.
  ASSERT_NE(ShareBtn(), nullptr);
  EXPECT_FALSE(ShareBtn()->visible()) << "real money is off";
  SetOpenMoney(true);
  EXPECT_TRUE(ShareBtn()->visible());
  EXPECT_EQ(Shown("Main.shareBtn.diamond.tvCoin"), "100");
  EXPECT_EQ(LogOf("Statics512:s_share_icon").size(), 1u);
  SetOpenMoney(true);
  EXPECT_EQ(LogOf("Statics512:s_share_icon").size(), 1u) << "sent when it appears only";
  SetOpenMoney(false);
  EXPECT_FALSE(ShareBtn()->visible());
}

TEST_F(ShareButtonTest, ARewardBurstWaitsForTheOpenDialogToClose) {
  // A player past the redeem introduction: the money switch opens none of its dialogs, so the
  // tutorial is the one dialog on screen.
  Player::redeem->SubmitSelection(static_cast<int32_t>(RedeemGameType::FF));
  Player::redeem->SetIsReceiveGuideVal(true);
  Player::redeem->SetGuideId(2005);
  SetOpenMoney(true);
  ASSERT_NE(UiPath::TopOpenDialog(), nullptr) << "a new player's tutorial is open";
  ASSERT_EQ(UiPath::TopOpenDialog()->typeName(), "GuideDialog");
  const int before = RootChildren();
  GameTagHelper::instance().EnterShare(1);  // off the phone: a reward report at once
  Advance(2.5);
  EXPECT_EQ(RootChildren(), before) << "no burst over a dialog";
  UiPath::TopOpenDialog()->Close();
  Advance(0.5);
  const int closed = RootChildren();
  Advance(2.0);
  EXPECT_GE(RootChildren(), closed + 20) << "twenty coins fly once the screen is free";
  Advance(3.0);
  EXPECT_LE(RootChildren(), closed) << "and are gone after they landed";
}

}  // namespace
}  // namespace hd::testing
