// SPDX-License-Identifier: MIT
#include "skinchip/skin_chip_presenter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "economy/calculate_presenter.h"
#include "redeem/redeem_fixture.h"
#include "support/log_capture.h"

namespace hd {
namespace {

using testing::SentEvents;
using T = GameOutType;

// A new player's redeem page shows RB, FF, LOL: 10, 10 and 5 skins.
class SkinChipPresenterTest : public testing::RedeemFixture {
 protected:
  // The base fixture must run first, since it prepares the presenter that the listener is attached
  // to. openMoney has to be true because the skin chip feature counts as off without it.
  void SetUp() override {
    RedeemFixture::SetUp();
    Player::gameSdkData().openMoney = true;
    skinChip->listener.OnSkinChipCountChange(this, [this] { ++changes; });
  }
  // The callback captures this fixture, so it is removed before the base is torn down and the
  // fixture goes away.
  void TearDown() override {
    skinChip->listener.Remove(this);
    RedeemFixture::TearDown();
  }

  /// Puts a skin at `progress` (1/10000 of its target).
  void SetProgress(T type, int32_t position, int64_t progress) {
    const SkinChipMeta* meta = SkinChipPresenter::GetSkinChipMeta(type, position);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_NE(meta, nullptr);
    // The counter is written directly, so no listener call or event results. For a target of
    // 1000000, progress 9000 stores 900000.
    skinChip->GetCurRewardChipData(type, position).curCount = meta->maxVal() * progress / 10000;
  }
  // Covers only the games AllGameTypes returns, so a game that is not on the page keeps its
  // counters as they were. Positions start at 1, hence the i + 1.
  void SetAllProgress(int64_t progress) {
    for (T game : skinChip->AllGameTypes()) {
      const auto* list = SkinChipPresenter::GetSkinChipListMeta(game);
      for (size_t i = 0; i < list->size(); ++i)
        SetProgress(game, static_cast<int32_t>(i + 1), progress);
    }
  }

  // Number of listener calls so far; tests reset it to 0 to measure a single step.
  int changes = 0;
};

TEST_F(SkinChipPresenterTest, CounterKeysFollowTheSaveGeneration) {
  // With an old save ML uses the plain LOL keys, so LOL itself needs the LOL_NEW prefix to keep
  // the two games' counters apart. With a new save each game uses its own name.
  const struct {
    bool chooseRegime;
    T type;
    int32_t position;
    const char* key;
  } cases[] = {
      {true, T::FF, 3, "FF_3"},   {true, T::ML, 1, "ML_1"},        {true, T::LOL, 2, "LOL_2"},
      {false, T::ML, 1, "LOL_1"}, {false, T::LOL, 2, "LOL_NEW_2"}, {false, T::RB, 4, "RB_4"},
      {false, T::CD, 5, "CD_5"},
  };
  for (const auto& c : cases) {
    if (c.chooseRegime) {
      NewPlayer();
    } else {
      OldPlayer();
    }
    EXPECT_EQ(skinChip->SkinDataKey(c.type, c.position), c.key);
  }
}

TEST_F(SkinChipPresenterTest, OldSaveKeepsReadingMlCountersUnderLolKeys) {
  OldPlayer();
  skinChipData().skinDatas["LOL_3"].curCount = 500000;  // ML skin 3 needs 75 chips
  EXPECT_EQ(skinChip->GetCurRewardChipData(T::ML, 3).curCount, 500000);
  // 500000 of 750000 is 6666.67 in 1/10000 steps, and the fraction is cut off.
  EXPECT_EQ(skinChip->GetCurProgress(T::ML, 3), 6666);
  // Reading through ML must not create a second counter beside the old one, or the player's chips
  // would be split over two keys.
  EXPECT_FALSE(skinChipData().skinDatas.contains("ML_3"));
  skinChip->AddRewardChipCount(T::ML, 3, 10000, false);
  EXPECT_EQ(skinChipData().skinDatas.at("LOL_3").curCount, 510000);
}

TEST_F(SkinChipPresenterTest, MissingCounterIsCreatedZeroedAndMarksDirty) {
  ISDataOption& option = *DataManager::instance().skinChipDataOption;
  // Cleared first so that the flag seen below can only come from the lookup, which writes to the
  // save when the key is missing.
  option.isDirty = false;
  const SkinData& skin = skinChip->GetCurRewardChipData(T::FF, 7);
  EXPECT_EQ(skin, SkinData{});
  EXPECT_TRUE(skinChipData().skinDatas.contains("FF_7"));
  EXPECT_TRUE(option.isDirty);
  option.isDirty = false;
  skinChip->GetCurRewardChipData(T::FF, 7);
  EXPECT_FALSE(option.isDirty);  // only creation marks it
}

TEST_F(SkinChipPresenterTest, ProgressAndThresholdIndex) {
  skinChip->GetCurRewardChipData(T::FF, 1).curCount = 500000;  // 50 of 100 chips
  EXPECT_EQ(skinChip->GetCurProgress(T::FF, 1), 5000);
  skinChip->GetCurRewardChipData(T::FF, 3).curCount = 1000000;  // 100 of 75 chips
  // Progress is not capped at 10000: 1000000 of 750000 gives 13333.
  EXPECT_EQ(skinChip->GetCurProgress(T::FF, 3), 13333);
  const struct {
    int64_t ratio;
    int32_t index;
  } cases[] = {{-5, 0}, {0, 0}, {4999, 0}, {5000, 1}, {8500, 2}, {9000, 3}, {20000, 3}};
  // A ratio has the index of the last threshold it has reached, so 4999 is still 0 and 5000 is
  // already 1. Negative ratios fall back to 0 and very large ones stay at 3. Both functions must
  // agree on this.
  for (const auto& c : cases) {
    EXPECT_EQ(SkinChipPresenter::GetStepIndex(c.ratio), c.index) << c.ratio;
    EXPECT_EQ(SkinChipPresenter::GetAllStepIndex(c.ratio), c.index) << c.ratio;
  }
}

TEST_F(SkinChipPresenterTest, NewSkinAmountIsThreeChipsDoubledInBigGames) {
  // The amount is drawn at random, so the call is repeated to show that an untouched skin has just
  // one possible result.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(skinChip->CalcRewardChipCount(T::ML, 1), 30000);
    EXPECT_EQ(skinChip->CalcRewardChipCount(T::LOL, 2), 30000);
    EXPECT_EQ(skinChip->CalcRewardChipCount(T::FF, 1), 60000);
    EXPECT_EQ(skinChip->CalcRewardChipCount(T::RB, 10), 60000);
    EXPECT_EQ(skinChip->CalcRewardChipCount(T::BS, 4), 60000);
  }
}

TEST_F(SkinChipPresenterTest, DoublingStopsJustAboveTheThreshold) {
  const struct {
    int64_t curCount;  // FF skin 1: 100 chips
    std::set<int64_t> amounts;
  } cases[] = {
      {500000, {60000, 40000, 20000}},  // progress 5000: row 5000, doubled
      {500100, {30000, 20000, 10000}},  // progress 5001: same row, not doubled
  };
  for (const auto& c : cases) {
    // Working out an amount does not credit it, so this count, and with it the progress, holds for
    // all 300 draws. The second case is 500100 of 1000000, which is 5001.
    skinChip->GetCurRewardChipData(T::FF, 1).curCount = c.curCount;
    std::set<int64_t> seen;
    for (int i = 0; i < 300; ++i)
      seen.insert(skinChip->CalcRewardChipCount(T::FF, 1));
    // The sets must be equal, so every listed amount has to turn up and no other may. The many
    // draws make a missing amount very unlikely.
    EXPECT_EQ(seen, c.amounts) << c.curCount;
  }
}

TEST_F(SkinChipPresenterTest, FullSkinsAreNoLongerDrawnAndEmptyGamesAreSkipped) {
  // At 9000 a skin already counts as full for drawing, which leaves skin 4 as the only candidate.
  for (int32_t position = 1; position <= 10; ++position)
    SetProgress(T::FF, position, position == 4 ? 0 : 9000);
  for (int i = 0; i < 100; ++i) {
    const SkinChipMeta* drawn = skinChip->GetRandomSkinChipRoleMeta(T::FF);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->id, 4);
  }
  SetProgress(T::FF, 4, 9500);
  EXPECT_EQ(skinChip->GetRandomSkinChipRoleMeta(T::FF), nullptr);
  EXPECT_TRUE(skinChip->GetRandomChipList(T::FF).empty());

  // T::NO asks for all games on the page. FF has nothing left to draw and is left out of the list,
  // so LOL moves up to index 1.
  const auto all = skinChip->GetRandomChipList(T::NO);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameType, T::RB);
  EXPECT_EQ(all[1].gameType, T::LOL);
  // A per-skin claim still adds to a full skin.
  skinChip->AddRewardChipCount(T::FF, 4, 10000, true);
  // Skin 4 needs 500000; 95% of that is 475000, and the claim brings it to 485000.
  EXPECT_EQ(skinChip->GetCurRewardChipData(T::FF, 4).curCount, 500000 * 95 / 100 + 10000);
}

TEST_F(SkinChipPresenterTest, FullRewardDrawsOneSkinPerShownGame) {
  const auto list = skinChip->GetRandomChipList(T::NO);
  ASSERT_EQ(list.size(), 3u);
  const T games[] = {T::RB, T::FF, T::LOL};
  // RB and FF get the doubled three chips, LOL the plain three.
  const int64_t amounts[] = {60000, 60000, 30000};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].gameType, games[i]);
    EXPECT_EQ(list[i].showEntry.gameType, games[i]);
    EXPECT_EQ(list[i].rewardChipCount, amounts[i]);
    EXPECT_GE(list[i].showEntry.skinChipId, 1);
  }
  // Drawing credits nothing.
  for (const auto& [key, skin] : skinChipData().skinDatas)
    EXPECT_EQ(skin.curCount, 0) << key;
}

TEST_F(SkinChipPresenterTest, ShowEntryFieldsAndOrder) {
  const struct {
    int64_t curCount;
    bool claimLimit;
    double progress;
  } cases[] = {{999000, true, 0}, {998000, false, 0}, {1000000, true, 1}, {2500000, true, 2}};
  // The claim limit sets in just before the target: 999000 of 1000000 has it, 998000 does not. The
  // entry's progress counts whole targets, so 2500000 gives 2 and 999000 gives 0.
  for (const auto& c : cases) {
    skinChip->GetCurRewardChipData(T::FF, 2).curCount = c.curCount;
    const SkinChipShowEntry entry = skinChip->GetSkinChipShowEntry(T::FF, 2);
    EXPECT_EQ(entry.isClaimLimit, c.claimLimit) << c.curCount;
    EXPECT_DOUBLE_EQ(entry.progress, c.progress) << c.curCount;
    EXPECT_EQ(entry.maxCount, 1000000);
  }
  const SkinChipMeta* meta = SkinChipPresenter::GetSkinChipMeta(T::FF, 2);
  const SkinChipShowEntry entry = skinChip->GetSkinChipShowEntry(T::FF, 2);
  EXPECT_EQ(entry.gameIcon, "ui://SkinChip/" + meta->card);
  EXPECT_EQ(entry.itemGameIcon, "ui://SkinChip/" + meta->icon);
  EXPECT_EQ(entry.level, "S");
  EXPECT_EQ(entry.info, meta->msg.value_or(""));
  EXPECT_EQ(entry.index, 10002);
  EXPECT_EQ(skinChip->GetSkinChipShowEntry(T::FF, 7).index, 7);

  std::vector<int32_t> order;
  for (const auto& e : skinChip->GetSkinChipShowList(T::FF))
    order.push_back(e.skinChipId);
  // The list is in ascending index order. Skin 7 has index 7 while skin 2 has 10002, which puts
  // skins 6 to 10 ahead of 1 to 5.
  EXPECT_EQ(order, (std::vector<int32_t>{6, 7, 8, 9, 10, 1, 2, 3, 4, 5}));
  const auto all = skinChip->GetAllSkinChipShowList();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].size(), 5u);  // LOL
}

TEST_F(SkinChipPresenterTest, ExchangeRemovesOneTargetAndKeepsTheRest) {
  // One hundredth of a chip short of the 1000000 target. A refused exchange must leave the counter
  // alone and notify nobody.
  skinChip->GetCurRewardChipData(T::FF, 1).curCount = 999900;
  EXPECT_EQ(skinChip->CheckRedeemOk(T::FF, 1), ResultCode::NotEnoughSkinChop);
  EXPECT_FALSE(skinChip->CostSkinChip(T::FF, 1));
  EXPECT_EQ(skinChip->GetCurRewardChipData(T::FF, 1).curCount, 999900);
  EXPECT_EQ(changes, 0);

  skinChip->GetCurRewardChipData(T::FF, 1).curCount = 1500000;
  EXPECT_EQ(skinChip->CheckRedeemOk(T::FF, 1), ResultCode::Ok);
  EXPECT_TRUE(skinChip->HasSkinChipOut(T::FF, 1));
  EXPECT_TRUE(skinChip->CostSkinChip(T::FF, 1));
  // Only one target is taken: 1500000 less 1000000 leaves 500000, which is too little for the
  // second exchange tried below.
  EXPECT_EQ(skinChip->GetCurRewardChipData(T::FF, 1).curCount, 500000);
  EXPECT_FALSE(skinChip->HasSkinChipOut(T::FF, 1));
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(skinChip->CostSkinChip(T::FF, 1));
}

TEST_F(SkinChipPresenterTest, VideoClaimStartsTheCoolDownAndSendsTheChipEvent) {
  skinChip->AddRewardChipCount(T::FF, 1, 30000, true);
  // This is a reference into the stored data, so the later checks see each new claim without
  // another lookup.
  const SkinData& skin = skinChip->GetCurRewardChipData(T::FF, 1);
  EXPECT_EQ(skin.curCount, 30000);
  EXPECT_EQ(skin.rewardTime, kNow + 300);
  EXPECT_EQ(skin.dayVideoCount, 1);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(SentEvents().size(), 1u);
  const auto& event = SentEvents()[0];
  EXPECT_EQ(event.name, "get_skin_Fragments");
  // The event carries the skin's total after the reward as chip text, not the amount added. Here
  // both are 3; further down 30000 plus 95000 is sent as 12.5.
  EXPECT_EQ(event.ebk1, "3");
  EXPECT_EQ(event.ebk2, "2");
  EXPECT_EQ(event.expands, (std::vector<std::pair<std::string, std::string>>{{"skin_id", "1"}}));

  // A reward that is not a video claim leaves the cool-down alone.
  DeviceClock::SetManual(kNow + 100);
  skinChip->AddRewardChipCount(T::FF, 1, 95000, false);
  EXPECT_EQ(skin.rewardTime, kNow + 300);
  EXPECT_EQ(skin.dayVideoCount, 1);
  EXPECT_EQ(SentEvents().back().ebk1, "12.5");

  EXPECT_FALSE(skinChip->IsVideoLimit(T::FF, 1, true));
  // Claims of zero chips still count as videos. With the first claim they make five today, which
  // reaches the limit; the reward without a video was not counted.
  for (int i = 0; i < 4; ++i)
    skinChip->AddRewardChipCount(T::FF, 1, 0, true);
  EXPECT_TRUE(skinChip->IsVideoLimit(T::FF, 1, true));
}

TEST_F(SkinChipPresenterTest, NewDayClearsCoolDownsAndDailyCounts) {
  DeviceClock::SetManual(kNow + 23 * 3600 + 58 * 60);
  skinChip->AddRewardChipCount(T::RB, 2, 30000, true);
  skinChip->AddRewardChipCount(T::FF, 1, 30000, true);
  skinChip->SetStarShowDaily(4);
  skinChip->SetStarClick(9);
  // The claims above have already notified the listener and marked the save dirty, so both are
  // reset to see the effect of OnNewDay alone.
  changes = 0;
  DataManager::instance().skinChipDataOption->isDirty = false;

  skinChip->OnNewDay();
  // The clock has not moved since the claims, so the cool-downs were still running and the zeros
  // must come from the reset, not from expiry.
  for (const auto& [key, skin] : skinChipData().skinDatas) {
    EXPECT_EQ(skin.rewardTime, 0) << key;
    EXPECT_EQ(skin.dayVideoCount, 0) << key;
  }
  EXPECT_EQ(skinChip->GetCurRewardChipData(T::RB, 2).curCount, 30000);
  EXPECT_EQ(skinChip->starShowDaily(), 0);
  // Only the daily star counter is cleared; the click counter carries over to the next day, and so
  // do the collected chips.
  EXPECT_EQ(skinChip->starClick(), 9);
  // Two skins were reset, but listeners are told once.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(DataManager::instance().skinChipDataOption->isDirty);
}

TEST_F(SkinChipPresenterTest, SwitchOffWhenEverySkinIsNearlyFullOrRealMoneyIsHidden) {
  EXPECT_FALSE(skinChip->isSkinChipOff());
  EXPECT_FALSE(CalculatePresenter::isSkinChipOff());
  Player::gameSdkData().openMoney = false;
  EXPECT_TRUE(skinChip->isSkinChipOff());
  EXPECT_TRUE(CalculatePresenter::isSkinChipOff());

  Player::gameSdkData().openMoney = true;
  SetAllProgress(9000);
  EXPECT_EQ(skinChip->minSkinChipProgress(), 9000);
  EXPECT_TRUE(skinChip->isSkinChipOff());
  // The switch depends on the least advanced skin, so a single one at 8999 keeps the feature on.
  SetProgress(T::LOL, 5, 8999);
  EXPECT_FALSE(skinChip->isSkinChipOff());
  // Another game on the page brings its own (empty) skins back into play.
  SetProgress(T::LOL, 5, 9000);
  // ML replaces LOL here. SetAllProgress did not touch its skins, so the minimum falls back to 0.
  redeemData().selectGameList = {3, 2, 1};  // RB, FF, ML
  EXPECT_EQ(skinChip->minSkinChipProgress(), 0);
  EXPECT_FALSE(skinChip->isSkinChipOff());
}

TEST_F(SkinChipPresenterTest, ChanceBelongsToTheLeastAdvancedThreshold) {
  const struct {
    int64_t all;
    int64_t oneSkin;
    std::vector<int32_t> indices;
    double chance;
  } cases[] = {
      {0, 0, {0}, 0.3},
      {5000, 8000, {1, 2}, 0.25},
      {8000, 9500, {2, 3}, 0.2},
      {9000, 9000, {3}, 0},
  };
  for (const auto& c : cases) {
    // The order matters: all skins get the common value first, then one FF skin is moved to a
    // different step.
    SetAllProgress(c.all);
    SetProgress(T::FF, 3, c.oneSkin);
    // The list holds each step index in use once, in ascending order. The chance follows the
    // lowest: 5000 and 8000 give steps 1 and 2, and step 1 sets 0.25.
    EXPECT_EQ(skinChip->TotalProgressListIndex(), c.indices) << c.all;
    EXPECT_DOUBLE_EQ(skinChip->skinChipChance(), c.chance) << c.all;
  }
}

TEST_F(SkinChipPresenterTest, GamesOutsideTheNineAreLoggedAndSkipped) {
  testing::LogCapture logs;
  EXPECT_EQ(SkinChipPresenter::GetSkinChipListMeta(T::NO), nullptr);
  EXPECT_FALSE(logs.Errors().empty());
  // FF has ten skins numbered from 1, so 0 and 11 lie just outside the range.
  EXPECT_EQ(SkinChipPresenter::GetSkinChipMeta(T::FF, 11), nullptr);
  EXPECT_EQ(SkinChipPresenter::GetSkinChipMeta(T::FF, 0), nullptr);
  EXPECT_TRUE(skinChip->GetSkinChipShowList(static_cast<T>(12)).empty());
  EXPECT_FALSE(skinChip->CostSkinChip(T::FF, 11));
  EXPECT_EQ(skinChip->CheckRedeemOk(T::FF, 11), ResultCode::NotEnoughSkinChop);
  // A stored choice naming no partner game: its slot is skipped.
  redeemData().selectGameList = {12, 2, 3};
  // The random list drops the unknown slot, while the show list keeps an empty entry for it, so
  // its indices still match the slots on the page.
  EXPECT_EQ(skinChip->GetRandomChipList(T::NO).size(), 2u);
  EXPECT_EQ(skinChip->GetAllSkinChipShowList()[0].size(), 0u);
}

TEST_F(SkinChipPresenterTest, TuningFaultsGiveNoChipsInsteadOfACrash) {
  GameCoreConfig config = GameCoreConfig::BuiltIn();
  SkinChipConfig skins;
  skins.config = {{0, {0, 0, 0, 0, 0, 0}}};  // a row that can draw nothing
  // The array counts from 0 and positions from 1, so this is skin 1 and the next entry is skin 2.
  skins.gameFF[0].collectChip = 0;           // a skin that needs nothing
  skins.gameFF[1].weights = {};              // a skin without weights
  config.skinChip = skins;
  UseConfig(config);
  // Capturing starts after the configuration is in place, so the errors checked below come from
  // the presenter calls.
  testing::LogCapture logs;
  EXPECT_EQ(skinChip->CalcRewardChipCount(T::FF, 3), 0);
  // A target of zero reads as complete instead of dividing by zero, yet the skin cannot be
  // exchanged.
  EXPECT_EQ(skinChip->GetCurProgress(T::FF, 1), 10000);
  EXPECT_FALSE(skinChip->CostSkinChip(T::FF, 1));
  const SkinChipMeta* drawn = skinChip->GetRandomSkinChipRoleMeta(T::FF);
  ASSERT_NE(drawn, nullptr);
  EXPECT_NE(drawn->id, 2);
  EXPECT_FALSE(logs.Errors().empty());
  // The second case has no rows at all, rather than a row whose weights are all zero; the amount
  // must again be 0.
  skins.config.clear();
  config.skinChip = skins;
  UseConfig(config);
  EXPECT_EQ(skinChip->CalcRewardChipCount(T::FF, 3), 0);
}

TEST_F(SkinChipPresenterTest, StoredCountersChangeOnlyOnANewValue) {
  ISDataOption& option = *DataManager::instance().skinChipDataOption;
  option.isDirty = false;
  // The stored guide id starts at 0, so this writes nothing new and must not cause a save.
  skinChip->SetGuideId(0);
  EXPECT_FALSE(option.isDirty);
  skinChip->SetGuideId(1);
  skinChip->SetStarClick(2);
  EXPECT_EQ(skinChip->guideId(), 1);
  EXPECT_EQ(skinChip->starClick(), 2);
  EXPECT_TRUE(option.isDirty);
}

}  // namespace
}  // namespace hd
