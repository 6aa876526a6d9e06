// SPDX-License-Identifier: MIT
// The lucky star: when stars may appear, the first free click, the events of a missed or
// declined star and the next wait, on the real HUD and UI packages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_path.h"
#include "sdk/sdk_default_proxy.h"
#include "skinchip/skin_chip_presenter.h"
#include "ui/main_ui.h"
#include "ui/redeem/redeem_fixture.h"
#include "ui/skinchip/skin_chip_lucky_star.h"
#include "ui/skinchip/skin_chip_reward_dialog.h"

namespace hd {
namespace {

// Drives the lucky star through its static entry points: CheckShow creates a star, CurrentStar
// points at the one on screen, and a click opens the reward dialog. A missed star and a declined
// reward both lead to the "AgainShow" timer, which stands for the next wait. SetUp has to switch
// on real money and a non-zero interval, since a star is refused without either. The SDK events
// collect in one shared list, which Sent and SentWith search and a test may clear to look at a
// single step.
class SkinChipLuckyStarTest : public testing::RedeemUiFixture {
 protected:
  void SetUp() override {
    RedeemUiFixture::SetUp();
    chips = Player::skinChip;
    ASSERT_NE(chips, nullptr);
    Veteran();
    SetStarInterval(30);
    ShowRealMoney(true);
    Advance(0.5);
    // A new player's tutorial opens over the HUD first, and pauses the game while it is open.
    SDialog* top = UiPath::TopOpenDialog();
    if (top != nullptr && top->typeName() == "GuideDialog") {
      ASSERT_TRUE(TapThroughTutorial());
    }
    SDialogManager::ResetForTests();
    // Installed last, so the events sent while the scene started and the tutorial ran stay out of
    // the list.
    SdkDefaultProxy::SetStaticsSink([this](const SdkStaticsEvent& e) {
      events.push_back(std::string(e.eventName) + " " + std::string(e.payload));
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture does; a later event would
    // otherwise write to a destroyed list.
    SdkDefaultProxy::SetStaticsSink({});
    RedeemUiFixture::TearDown();
  }
  static void SetStarInterval(int32_t seconds) {
    // Works on a copy of the current data, so the other SDK fields keep their values when the
    // update is applied.
    GameSdkData data = Player::gameSdkData();
    data.showSkinStarInterval = seconds;
    Player::Instance().UpdateGameSDKData(data);
  }
  static GComponent* Hud() {
    return MainUI::Instance != nullptr ? MainUI::Instance->ui() : nullptr;
  }
  // Matches the whole event name: the character after it must be the separating space or the end.
  // Sent("c_skin_star") therefore does not accept "c_skin_star_ui 2", where an underscore follows.
  bool Sent(std::string_view name) const {
    for (const std::string& e : events)
      if (e.rfind(name, 0) == 0 && (e.size() == name.size() || e[name.size()] == ' ')) return true;
    return false;
  }
  // Looser than Sent: the name is only a prefix, and payloadPart may stand anywhere in the line,
  // so it needs to be text the event name does not contain.
  bool SentWith(std::string_view name, std::string_view payloadPart) const {
    for (const std::string& e : events)
      if (e.rfind(name, 0) == 0 && e.find(payloadPart) != std::string::npos) return true;
    return false;
  }
  /// Creates a star now and waits until it can be touched.
  SkinChipLuckyStar* ShowStar() {
    SkinChipLuckyStar::CheckShow(Hud());
    Advance(0.6);
    return SkinChipLuckyStar::CurrentStar;
  }

  SkinChipPresenter* chips = nullptr;
  std::vector<std::string> events;
};

TEST_F(SkinChipLuckyStarTest, AStarAppearsOnlyWhenEverySwitchAllowsIt) {
  struct Case {
    const char* what;
    bool realMoney;
    int32_t interval;
    int32_t shownToday;
    bool appears;
  };
  // The daily limit is tested on both sides: with 19 shown the next star is the 20th and appears,
  // with 20 shown it would be the 21st and is refused.
  const Case cases[] = {
      {"everything allows it", true, 30, 0, true},  {"the 20th of the day", true, 30, 19, true},
      {"the 21st of the day", true, 30, 20, false}, {"the SDK interval is 0", true, 0, 0, false},
      {"real money hidden", false, 30, 0, false},
  };
  for (const Case& c : cases) {
    ShowRealMoney(c.realMoney);
    SetStarInterval(c.interval);
    chips->SetStarShowDaily(c.shownToday);
    SDialogManager::ResetForTests();
    SkinChipLuckyStar::CheckShow(Hud());
    EXPECT_EQ(SkinChipLuckyStar::CurrentStar != nullptr, c.appears) << c.what;
    if (c.appears) {
      // A star counts when it appears, not when it is clicked: 19 becomes 20 here.
      EXPECT_EQ(chips->starShowDaily(), c.shownToday + 1) << c.what;
    }
    // CurrentStar is static and would carry over, so the star is removed and given 0.3 s to go
    // before the next case.
    if (SkinChipLuckyStar::CurrentStar != nullptr) SkinChipLuckyStar::CurrentStar->Disappear(0);
    Advance(0.3);
  }
}

TEST_F(SkinChipLuckyStarTest, StarsResumeOnTheNextDay) {
  // Puts the count right at the limit, so only the reset in OnNewDay can make AllowAppear true
  // again.
  chips->SetStarShowDaily(SkinChipLuckyStar::kDailyLimit);
  EXPECT_FALSE(SkinChipLuckyStar::AllowAppear());
  chips->OnNewDay();
  EXPECT_TRUE(SkinChipLuckyStar::AllowAppear());
  EXPECT_NE(ShowStar(), nullptr);
}

TEST_F(SkinChipLuckyStarTest, AStarOnScreenVanishesWithinAFewTenthsOnceTheIntervalIsZero) {
  SkinChipLuckyStar* star = ShowStar();
  ASSERT_NE(star, nullptr);
  // The star is already up, so this checks that it follows the interval while on screen; it leaves
  // as a missed star, with the same event.
  SetStarInterval(0);
  Advance(0.35);
  EXPECT_EQ(SkinChipLuckyStar::CurrentStar, nullptr);
  EXPECT_TRUE(Sent("skin_star_miss"));
}

TEST_F(SkinChipLuckyStarTest, AnIgnoredStarIsMissedAfterTenSecondsAndTheNextWaitStarts) {
  ASSERT_NE(ShowStar(), nullptr);
  EXPECT_TRUE(Sent("skin_star_show"));
  // ShowStar has already used 0.6 s of the star's life, so this stops at 9.6 s of ten, and the
  // second that follows goes past the end.
  Advance(SkinChipLuckyStar::kLifeSeconds - 1.0);
  EXPECT_NE(SkinChipLuckyStar::CurrentStar, nullptr) << "still there after 9.6 s";
  Advance(1.0);
  EXPECT_EQ(SkinChipLuckyStar::CurrentStar, nullptr);
  EXPECT_TRUE(Sent("skin_star_miss"));
  EXPECT_TRUE(SkinChipLuckyStar::timer().HasTimer("AgainShow"));
}

TEST_F(SkinChipLuckyStarTest, TheFirstClickEverIsFreeAndTheSecondNeedsTheVideo) {
  const bool expectedFree[] = {true, false};
  // Both rounds share one click counter: the first star is clicked at 0 and is free, the second at
  // 1 and is not, which leaves 2 at the end.
  for (bool free : expectedFree) {
    SkinChipLuckyStar* star = ShowStar();
    ASSERT_NE(star, nullptr);
    star->OnClickStar();
    auto* dialog = Dialog<SkinChipRewardDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->isFree(), free);
    EXPECT_TRUE(Sent("c_skin_star"));
    EXPECT_TRUE(Sent("skin_star_ui_show"));
    dialog->Close();
    Advance(0.5);
  }
  EXPECT_EQ(chips->starClick(), 2);
}

TEST_F(SkinChipLuckyStarTest, ClosingTheRewardUnclaimedIsReportedAndStartsTheNextWait) {
  chips->SetStarClick(1);  // not the first click: the reward needs a video
  SkinChipLuckyStar* star = ShowStar();
  ASSERT_NE(star, nullptr);
  star->OnClickStar();
  auto* dialog = Dialog<SkinChipRewardDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(SkinChipLuckyStar::timer().HasTimer("AgainShow")) << "not while the reward is open";
  // Drops the events of showing and clicking the star, so the check below can only match what
  // Close sends.
  events.clear();
  dialog->Close();
  EXPECT_TRUE(SentWith("c_skin_star_ui", "2"));
  // Checked with no time advanced since Close, so the wait has to be started by the closing
  // itself.
  EXPECT_TRUE(SkinChipLuckyStar::timer().HasTimer("AgainShow"));
}

TEST_F(SkinChipLuckyStarTest, TheScheduleShowsAStarAfterTheWaitAndNoneOnceTheHudIsGone) {
  // Shortens the first wait so that the 3.5 s advanced below cover it.
  SkinChipLuckyStar::StartShowInterval = 2;
  GComponentPtr parent = std::make_shared<GComponent>();
  parent->SetSize(540, 960);
  GRoot::inst()->AddChild(parent);
  SkinChipLuckyStar::EnterMainScene(parent.get());
  Advance(3.5);
  ASSERT_NE(SkinChipLuckyStar::CurrentStar, nullptr);
  EXPECT_EQ(SkinChipLuckyStar::CurrentStar->parent(), parent.get());
  SkinChipLuckyStar::CurrentStar->Disappear(0);
  // With an interval of 2, the 4 s below outlast the next wait, so a missing star comes from the
  // disposed parent and not from a wait still running.
  SetStarInterval(2);
  parent->Dispose();
  // Gives up the test's own reference too, so the test does not keep the disposed component alive.
  parent.reset();
  Advance(4.0);
  EXPECT_EQ(SkinChipLuckyStar::CurrentStar, nullptr) << "nothing is created for a disposed HUD";
}

}  // namespace
}  // namespace hd
