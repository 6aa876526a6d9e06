// SPDX-License-Identifier: MIT
#include "redeem/redeem_summary.h"

#include <gtest/gtest.h>

#include "redeem/redeem_fixture.h"
#include "skinchip/skin_chip_summary.h"

namespace hd {
namespace {

using SummaryTest = testing::RedeemFixture;

// Compares the headless redeem and chip summaries before and after two orders and some chip
// rewards, and checks that reading a summary leaves the skin data empty.
TEST_F(SummaryTest, HeadlessJsonCountsOrdersAndChipsWithoutCreatingCounters) {
  EXPECT_EQ(RedeemSummaryJson(),
            (nlohmann::json{{"gameList", {"RB", "FF", "LOL"}}, {"mainGame", "FF"}, {"orders", 0}}));
  EXPECT_EQ(SkinChipSummaryJson(),
            (nlohmann::json{{"skins", 0}, {"chips", 0}, {"redeemable", 0}, {"starClick", 0}}));
  EXPECT_TRUE(skinChipData().skinDatas.empty());

  reward->SetGold(4000000);
  ASSERT_EQ(redeem->DoRedeem(2, "a"), ResultCode::Ok);
  ASSERT_EQ(redeem->DoRedeem(2, "b"), ResultCode::Ok);
  // Chips are counted in ten-thousandths, so 1000000 is 100 chips and 30000 is 3, together
  // 1030000. Both skins are counted, but just the full one is redeemable.
  skinChip->AddRewardChipCount(GameOutType::FF, 1, 1000000, false);  // a full 100-chip skin
  skinChip->AddRewardChipCount(GameOutType::ML, 2, 30000, false);    // not on the page
  skinChip->SetStarClick(3);

  EXPECT_EQ(RedeemSummaryJson()["orders"], 2);
  EXPECT_EQ(
      SkinChipSummaryJson(),
      (nlohmann::json{{"skins", 2}, {"chips", 1030000}, {"redeemable", 1}, {"starClick", 3}}));
}

}  // namespace
}  // namespace hd
