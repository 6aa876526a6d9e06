// SPDX-License-Identifier: MIT
#include "sdk/game_ad_delegate_helper.h"

#include <algorithm>

#include "framework/util.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_tag_helper.h"

namespace hd {

namespace {

// The game record as the game presenter keeps it; nothing before the presenters exist.
const GameData* StoredGameData() {
  // DataManager is not touched until Player::game is set. Callers must accept null: the allowance
  // then counts zero install days, and the interstitial checks treat the player as new.
  if (Player::game == nullptr) return nullptr;
  const auto* option = DataManager::instance().gameDataOption;
  return option != nullptr ? &option->data : nullptr;
}

constexpr const char* kTag = "GameAdHelper";
constexpr const char* kAbIntervalName = "ab_ad_interval";

// Points are told apart by address, so callers must pass the AdPointId constants themselves; a
// copy with equal contents would match none of these.
bool IsPropPoint(const AdPointId& point) {
  return &point == &AdPointId::VIDEO_ENLARGE || &point == &AdPointId::VIDEO_LIGHT ||
         &point == &AdPointId::VIDEO_CLEAR;
}

// An install day count of 0 or 1 gives one free use and 2 or more gives none. While no game record
// exists the count is taken as 0, so the free use is granted.
int32_t FreeAllowance(const AdPointId& point, int64_t installDays) {
  const bool hasFreeUse = IsPropPoint(point) || &point == &AdPointId::VIDEO_FEVER_DOUBLE;
  return hasFreeUse && installDays < 2 ? 1 : 0;
}

int32_t PaidAllowance(const AdPointId& point) {
  if (IsPropPoint(point)) return 1;
  if (&point == &AdPointId::VIDEO_FEVER_DOUBLE) return 0;
  if (&point == &AdPointId::VIDEO_GET_BALL) return 5;
  return 1;
}

}  // namespace

GameAdDelegateHelper& GameAdDelegateHelper::instance() {
  static GameAdDelegateHelper helper;
  return helper;
}

// Both slot filters take the same event tag and differ in their last name, which keeps the count
// rule and the time rule apart in the same A/B group.
GameAdDelegateHelper::GameAdDelegateHelper()
    : feverCountFilter(AdPointId::FULL_FEVER_REWARD.eventTag(), 0, kAbIntervalName, "fever_full"),
      slotCountFilter(AdPointId::FULL_SLOT_REWARD.eventTag(), 4, kAbIntervalName, "slot_time_full"),
      slotTimeFilter(AdPointId::FULL_SLOT_REWARD.eventTag(), 120, kAbIntervalName,
                     "slot_second_full") {}

ValidAdCountResult GameAdDelegateHelper::ComputeValidAdCount(const AdPointId& adPointId,
                                                             int64_t installDays, int32_t limit,
                                                             int32_t freeUsed, int32_t adUsed,
                                                             int32_t buyUsed) {
  const int32_t f = FreeAllowance(adPointId, installDays);
  const int32_t p = PaidAllowance(adPointId);
  ValidAdCountResult result;
  result.validFreeCount = std::max(f - freeUsed, 0);
  // Purchases count only up to the paid allowance p, and videos only up to limit - p, so extra
  // videos cannot eat the share kept for buying. With limit 10, p 5, 2 bought and 3 watched, 5
  // remain: 3 to buy and 2 to watch. With 7 watched only 5 of them count, leaving 3 to buy and 0
  // to watch.
  const int32_t b = std::min(buyUsed, p);
  result.totalRemain = std::max(limit - b - std::min(adUsed, std::max(limit - p, 0)), 0);
  result.validBuyCount = std::max(p - b, 0);
  result.validAdCount = std::max(result.totalRemain - result.validBuyCount, 0);
  result.totalMax = limit;
  // Derived from the clamped remainder, not from the raw counts, so used and remaining always add
  // up to the limit.
  result.totalUsed = limit - result.totalRemain;
  return result;
}

ValidAdCountResult GameAdDelegateHelper::GetValidAdCountResult(const AdPointId* adPointId) const {
  if (adPointId == nullptr) return {};
  const int32_t limit = JsonMeta::instance().coreConfig->adLimitDaily;
  const GameData* data = StoredGameData();
  const int64_t installDays = data != nullptr ? data->installDays : 0;
  int32_t freeUsed = 0, adUsed = 0, buyUsed = 0;
  // Without an advert presenter all three counts stay 0, which yields the full allowance.
  if (AdPresenter* ad = Player::ad) {
    freeUsed = ad->GetDailyCount(adPointId, AdPresenter::UsedType::FREE);
    adUsed = ad->GetDailyCount(adPointId, AdPresenter::UsedType::AD);
    buyUsed = ad->GetDailyCount(adPointId, AdPresenter::UsedType::BUY);
  }
  return ComputeValidAdCount(*adPointId, installDays, limit, freeUsed, adUsed, buyUsed);
}

void GameAdDelegateHelper::LoadFullFeverReward() {
  GameTagHelper::instance().LoadFullAd(&AdPointId::FULL_FEVER_REWARD);
}

void GameAdDelegateHelper::LoadFullSlotReward() {
  GameTagHelper::instance().LoadFullAd(&AdPointId::FULL_SLOT_REWARD);
}

bool GameAdDelegateHelper::InNewPlayerTime() {
  const GameData* data = StoredGameData();
  return data == nullptr || data->historySpinCount < kNewPlayerSpinCount;
}

bool GameAdDelegateHelper::ShowFullCloseFeverReward() {
  if (InNewPlayerTime()) {
    Util::LogDebug(kTag, "ShowFullCloseFeverReward:  InNewPlayerTime PASS ");
    return false;
  }
  // The filter is told through OnShow only after the SDK reports the advert as shown, so a failed
  // attempt does not count as a display.
  if (!feverCountFilter.NeedShow()) return false;
  if (!GameTagHelper::instance().ShowFullAd(&AdPointId::FULL_FEVER_REWARD)) return false;
  feverCountFilter.OnShow();
  return true;
}

bool GameAdDelegateHelper::ShowFullCloseSlotReward(int32_t ballCount) {
  if (InNewPlayerTime()) {
    Util::LogDebug(kTag, "ShowFullCloseSlotReward:  InNewPlayerTime PASS ");
    return false;
  }
  if (Util::DebugLogOn()) {
    Util::LogDebug(kTag, "ShowFullCloseSlotReward:  ball count =" + std::to_string(ballCount));
  }
  // Ten balls are still an ordinary prize; eleven are a big one.
  const bool bigPrize = ballCount > 10;
  // In this order, stopping at the first failure: the count filter counts an occasion only
  // when it is asked, so a big prize leaves it alone.
  if (!bigPrize && !slotCountFilter.NeedShow()) return false;
  if (!slotTimeFilter.NeedShow()) return false;
  if (!GameTagHelper::instance().ShowFullAd(&AdPointId::FULL_SLOT_REWARD)) return false;
  // A big prize leaves the count filter untouched here as well, but its advert still goes into the
  // time filter and so delays the next one.
  if (!bigPrize) slotCountFilter.OnShow();
  slotTimeFilter.OnShow();
  return true;
}

// This advert has no filter of its own. Reporting to slotTimeFilter makes it and the slot
// interstitial hold each other off, while slotCountFilter is neither asked nor updated.
bool GameAdDelegateHelper::ShowFullAdSkinChipReward() {
  if (InNewPlayerTime()) return false;
  if (!slotTimeFilter.NeedShow()) return false;
  if (!GameTagHelper::instance().ShowFullAd(&AdPointId::FULL_SKIN_CHIP)) return false;
  slotTimeFilter.OnShow();
  return true;
}

}  // namespace hd
