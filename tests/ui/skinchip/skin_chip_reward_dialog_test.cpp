// SPDX-License-Identifier: MIT
// The skin-chip reward cards: what they show, the video gate and crediting at most once, on the
// real HUD and UI packages.

#include <gtest/gtest.h>

#include <functional>

#include "framework/screen_registry.h"
#include "sdk/ad_point_id.h"
#include "sdk/ad_presenter.h"
#include "skinchip/skin_chip_presenter.h"
#include "ui/redeem/redeem_fixture.h"
#include "ui/skinchip/skin_chip_reward_dialog.h"

namespace hd {
namespace {

// Opens the reward dialog through the screen registry and follows the chips from the draw to the
// player's totals. The argument chooses the mode: a bare close callback gives the free slot
// reward, while a SkinChipRewardInfo can ask for a free, a video-gated or a single-skin one. The
// cards are drawn when the dialog opens, so a test reads the drawn amounts from randomChipList
// first, then claims, and compares the totals before and after. The dialog closes itself after a
// claim, so its pointer must not be used once time has advanced.
class SkinChipRewardDialogTest : public testing::RedeemUiFixture {
 protected:
  void SetUp() override {
    RedeemUiFixture::SetUp();
    chips = Player::skinChip;
    ASSERT_NE(chips, nullptr);
  }
  /// Every chip of the three games, 1/10000 chips.
  int64_t TotalChips() {
    int64_t total = 0;
    for (const auto& game : chips->GetAllSkinChipShowList())
      for (const SkinChipShowEntry& entry : game)
        total += entry.curCount;
    return total;
  }
  // Gives null when no such dialog is open afterwards, so callers assert on the result before
  // using it.
  SkinChipRewardDialog* Open(const SkinChipRewardInfo& info) {
    EXPECT_TRUE(ScreenRegistry::instance().Open("SkinChipRewardDialog", {info}));
    return Dialog<SkinChipRewardDialog>();
  }
  static std::string Path(std::string_view rest) {
    return testing::InDialog("SkinChipRewardDialog", rest);
  }
  /// Fills every skin of `game` to its target, so its draw weights are all 0.
  void Complete(GameOutType game) {
    const auto* metas = SkinChipPresenter::GetSkinChipListMeta(game);
    ASSERT_NE(metas, nullptr);
    // Skin ids start at 1, so the last id equals the number of metas.
    for (int32_t id = 1; id <= static_cast<int32_t>(metas->size()); ++id) {
      const SkinChipShowEntry entry = chips->GetSkinChipShowEntry(game, id);
      // Adds exactly what is missing: a skin at 30 of 100 gets 70, and a full one gets 0.
      chips->AddRewardChipCount(game, id, entry.maxCount - entry.curCount, false);
    }
  }

  SkinChipPresenter* chips = nullptr;
};

TEST_F(SkinChipRewardDialogTest, TheSlotWinShowsOneFreeCardPerGameAndCreditsItOnce) {
  bool closed = false;
  ASSERT_TRUE(ScreenRegistry::instance().Open(
      "SkinChipRewardDialog", {std::function<void()>([&closed] { closed = true; })}));
  SkinChipRewardDialog* dialog = Dialog<SkinChipRewardDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isFree());
  ASSERT_EQ(dialog->randomChipList().size(), 3u);
  EXPECT_EQ(Page(Path(""), "reward_count"), "reward_3");
  EXPECT_EQ(Page(Path(""), "free_state"), "free");
  int64_t drawn = 0;
  for (const SkinChipRewardEntry& entry : dialog->randomChipList())
    drawn += entry.rewardChipCount;
  // Keeps the credit checks below from passing on an empty draw, where before + drawn would equal
  // before.
  EXPECT_GT(drawn, 0);
  const int64_t before = TotalChips();
  EXPECT_FALSE(Tap(Path("m_btnFree"))) << "not touchable before the cards are shown";
  // One interval for each of the three cards and half a second to spare, after which the button
  // takes touches.
  Advance(3 * SkinChipRewardDialog::kCardInterval + 0.5);
  ASSERT_TRUE(Tap(Path("m_btnFree")));
  EXPECT_EQ(dialog->rewardWay(), 0);
  EXPECT_EQ(TotalChips(), before + drawn);
  // A second claim by another way, made while the dialog still exists; it must leave the total as
  // the first claim set it.
  dialog->ShowAward(1);
  EXPECT_EQ(TotalChips(), before + drawn) << "credited at most once";
  Advance(1.0);
  EXPECT_EQ(Dialog<SkinChipRewardDialog>(), nullptr) << "closes after the cards flew";
  EXPECT_TRUE(closed) << "the slot's follow-up runs on close";
}

TEST_F(SkinChipRewardDialogTest, AVideoGatedRewardPaysOnlyForTheVideo) {
  struct Case {
    const char* what;
    bool watch;
    // The expected rewardWay: -1 when the dialog closes with nothing paid and 1 after the video.
    // The free button in the test above gives 0.
    int32_t way;
  };
  const Case cases[] = {{"closed without watching", false, -1}, {"watched", true, 1}};
  for (const Case& c : cases) {
    const int64_t before = TotalChips();
    // A default info is neither free nor a single claim, which is what puts the dialog on its "ad"
    // page.
    SkinChipRewardDialog* dialog = Open(SkinChipRewardInfo{});
    ASSERT_NE(dialog, nullptr) << c.what;
    EXPECT_EQ(Page(Path(""), "free_state"), "ad") << c.what;
    int64_t drawn = 0;
    for (const SkinChipRewardEntry& entry : dialog->randomChipList())
      drawn += entry.rewardChipCount;
    EXPECT_FALSE(Tap(Path("noThanks"))) << c.what << ": not before the cards and 2.4 s";
    Advance(3 * SkinChipRewardDialog::kCardInterval + SkinChipRewardDialog::kNoThanksExtraDelay +
            0.5);
    if (c.watch) {
      Player::ad->OnVideoAdFinish(&AdPointId::VIDEO_MORE_SKIN_BUBBLE);
      EXPECT_FALSE(dialog->isRewarded()) << "another advert point's video pays nothing";
      Player::ad->OnVideoAdFinish(&AdPointId::VIDEO_MORE_SKIN);
      // The same video is reported twice on purpose: with 500 drawn, the total must rise by 500
      // and not by 1000.
      Player::ad->OnVideoAdFinish(&AdPointId::VIDEO_MORE_SKIN);
    } else {
      ASSERT_TRUE(Tap(Path("noThanks"))) << c.what;
    }
    EXPECT_EQ(dialog->rewardWay(), c.way) << c.what;
    // Compares the exact total, so it catches a payment without the video as well as a double one.
    EXPECT_EQ(TotalChips(), before + (c.watch ? drawn : 0)) << c.what;
    Advance(1.0);
    EXPECT_EQ(Dialog<SkinChipRewardDialog>(), nullptr) << c.what;
  }
}

TEST_F(SkinChipRewardDialogTest, AGameWithNothingLeftToDrawGivesTwoCards) {
  // Has to come before Open, because the cards are already drawn when Open returns.
  Complete(chips->AllGameTypes()[0]);
  SkinChipRewardInfo info;
  info.isFree = true;
  SkinChipRewardDialog* dialog = Open(info);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->randomChipList().size(), 2u);
  EXPECT_EQ(Page(Path(""), "reward_count"), "reward_2");
  for (const SkinChipRewardEntry& entry : dialog->randomChipList())
    EXPECT_NE(entry.gameType, chips->AllGameTypes()[0]);
}

TEST_F(SkinChipRewardDialogTest, ASingleClaimCreditsItsSkinAndStartsItsCoolDown) {
  const GameOutType game = chips->AllGameTypes()[1];
  SkinChipRewardInfo info;
  info.isSingleClaim = true;
  info.gameType = game;
  // Taken before the dialog opens, this entry is also the baseline for the count after the claim.
  info.showEntry = chips->GetSkinChipShowEntry(game, 2);
  SkinChipRewardDialog* dialog = Open(info);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->randomChipList().size(), 1u);
  EXPECT_EQ(Page(Path(""), "tab_title"), "more");
  // Read before the video is reported, since the claim starts the closing of the dialog.
  const int64_t drawn = dialog->randomChipList()[0].rewardChipCount;
  Player::ad->OnVideoAdFinish(&AdPointId::VIDEO_MORE_SKIN);
  const SkinChipShowEntry after = chips->GetSkinChipShowEntry(game, 2);
  EXPECT_EQ(after.curCount, info.showEntry.curCount + drawn);
  EXPECT_GT(after.rewardTime, 0) << "a per-skin claim starts the cool-down";
}

}  // namespace
}  // namespace hd
