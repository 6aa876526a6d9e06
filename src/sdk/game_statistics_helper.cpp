// SPDX-License-Identifier: MIT
#include "sdk/game_statistics_helper.h"

#include <cstdio>

#include "framework/util.h"
#include "game/player.h"
#include "sdk/game_tag_helper.h"

namespace hd {
namespace {

constexpr int64_t kCashSaveRatio = 10000;  // stored cash is in 1/10000 units
constexpr int64_t kGoldSaveRatio = 10000;

// The view points into the string held by `v`, so that optional must outlive every use of the
// result. An absent value stays absent instead of turning into an empty text.
std::optional<std::string_view> View(const std::optional<std::string>& v) {
  if (!v) return std::nullopt;
  return std::string_view(*v);
}

}  // namespace

GameStatisticsHelper& GameStatisticsHelper::instance() {
  static GameStatisticsHelper helper;
  return helper;
}

// The views built here borrow from ebk1 and ebk2, which the caller keeps alive for the length of
// the call.
void GameStatisticsHelper::DoSdkTrackEvent(int32_t type, const std::string& eventName,
                                           const Value& ebk1, const Value& ebk2,
                                           const TextMap* expands) {
  GameTagHelper& helper = GameTagHelper::instance();
  if (type == 513) {
    helper.Statics513(eventName, View(ebk1), View(ebk2), expands);
  } else {
    helper.Statics512(eventName, View(ebk1), View(ebk2), expands);
  }
}

int64_t GameStatisticsHelper::DiamondToRatio(int64_t nowDiamond, int64_t diamondTarget) {
  // INT64_MAX stands for "no target", like zero and negative values; returning 0 here also
  // prevents a division by zero.
  if (diamondTarget <= 0 || diamondTarget == INT64_MAX) return 0;
  // Multiplying as double avoids an integer overflow for large balances. Both later steps cut off
  // instead of rounding, so a percent counts only once it is fully reached: 957 of 1000 gives 9570
  // and then 95.
  const double tenThousandths =
      static_cast<double>(nowDiamond) * 10000.0 / static_cast<double>(diamondTarget);
  return static_cast<int64_t>(tenThousandths) / 100;
}

std::string GameStatisticsHelper::ChipCountText(int64_t curCount) {
  // Tenths, rounded half away from zero, as the "0.#" number format does.
  const int64_t magnitude = curCount < 0 ? -curCount : curCount;
  // Adding 500 before dividing by 1000 rounds to the nearest tenth: 15499 gives 15 and prints
  // "1.5", 15500 gives 16 and prints "1.6". 9960 gives 10, so the fraction is dropped and "1" is
  // printed.
  const int64_t tenths = (magnitude + 500) / 1000;
  // The sign depends on the rounded value, so -400 prints "0" and not "-0".
  const char* sign = curCount < 0 && tenths != 0 ? "-" : "";
  char buf[32];
  if (tenths % 10 != 0) {
    std::snprintf(buf, sizeof buf, "%s%lld.%lld", sign, static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
  } else {
    std::snprintf(buf, sizeof buf, "%s%lld", sign, static_cast<long long>(tenths / 10));
  }
  return buf;
}

// --- currency changes ---

void GameStatisticsHelper::OnRewardPresenterEnter() {
  // Without a currency presenter there are no balances to prime from, and the remembered values
  // stay as they are.
  if (Player::reward == nullptr) return;
  OnRewardPresenterEnter(Player::reward->diamond(), Player::reward->gold(),
                         RewardPresenter::redeemDiamondTarget());
}

void GameStatisticsHelper::GetRewardDiamond(int64_t nowDiamond) {
  GetRewardDiamond(nowDiamond, RewardPresenter::redeemDiamondTarget());
}

void GameStatisticsHelper::OnRewardPresenterEnter(int64_t nowDiamond, int64_t nowGold,
                                                  int64_t diamondTarget) {
  _lastRewardDiamondRatio = DiamondToRatio(nowDiamond, diamondTarget);
  _lastRewardGoldNum = nowGold;
}

void GameStatisticsHelper::GetRewardCash(int64_t nowCash) {
  // Division drops the fraction, so moving from 10000 to 19999 stays at 1 and sends nothing, while
  // 20000 sends 2. A fall to another whole unit is sent too. The remembered value starts at 0, so
  // a first amount below one unit is silent.
  const int64_t v = nowCash / kCashSaveRatio;
  if (v == _lastRewardCashNum) return;
  _lastRewardCashNum = v;
  trackEvent512("get_dollar", v);
}

void GameStatisticsHelper::GetRewardDiamond(int64_t nowDiamond, int64_t diamondTarget) {
  const int64_t ratio = DiamondToRatio(nowDiamond, diamondTarget);
  if (Util::DebugLogOn()) {
    Util::LogDebug("GetRewardDiamond", "ratio:" + std::to_string(ratio),
                   "lastRatio:" + std::to_string(_lastRewardDiamondRatio));
  }
  // With a target of 1000, going from 500 to 504 stays at 50 and is silent, and 510 sends because
  // the ratio becomes 51. From 96 on the comparison is skipped, so 960 and then 961 are both sent,
  // and so is a repeated call with the same balance.
  if (ratio <= 95 && ratio == _lastRewardDiamondRatio) return;
  _lastRewardDiamondRatio = ratio;
  if (Util::DebugLogOn()) {
    Util::LogDebug("GetRewardDiamond", "get_diamond track diamond:" + std::to_string(nowDiamond));
  }
  // The event carries the diamond balance itself; the ratio only decides whether to send.
  trackEvent512("get_diamond", nowDiamond);
}

void GameStatisticsHelper::GetRewardGold(int64_t nowGold) {
  _lastRewardGoldNum = nowGold / kGoldSaveRatio;
}

// --- the catalogue ---

void GameStatisticsHelper::SLoad() {
  trackEvent512("s_load");
}

void GameStatisticsHelper::SIndex(const std::optional<std::string>& region) {
  // Goes through trackEvent directly so that a missing region is passed on as absent.
  trackEvent(512, "s_index", region, std::nullopt, nullptr);
}

void GameStatisticsHelper::SGuide(int32_t stepId) {
  trackEvent512("s_guide", stepId);
}

void GameStatisticsHelper::ClickMainSceneButton(int32_t buttonIndex) {
  trackEvent512("c_index", buttonIndex);
}

void GameStatisticsHelper::RateShow(int32_t dialogType) {
  trackEvent512("rate_show", dialogType);
}
void GameStatisticsHelper::RateRate(int32_t dialogType, int32_t starIndex) {
  trackEvent512("rate_rate", dialogType, starIndex);
}
void GameStatisticsHelper::RateClose(int32_t dialogType, int32_t secondType) {
  trackEvent512("rate_close", dialogType, secondType);
}
void GameStatisticsHelper::RateFeedback(int32_t dialogType) {
  trackEvent512("rate_feedback", dialogType);
}
void GameStatisticsHelper::RateEvaluation(int32_t dialogType) {
  trackEvent512("rate_evaluation", dialogType);
}

void GameStatisticsHelper::ClaimMystery(int32_t itemType, int32_t itemCount) {
  static constexpr const char* kNames[] = {"get_bundle", "get_bullion", "get_cups", "get_jersey",
                                           "get_badge"};
  // The range test has to come before the lookup, since type 1 maps to index 0 and other types
  // would read outside the table.
  const char* name = itemType >= 1 && itemType <= 5 ? kNames[itemType - 1] : "other";
  trackEvent512(name, itemCount);
}

void GameStatisticsHelper::GetMystery() {
  trackEvent512("get_item");
}

void GameStatisticsHelper::ShotSuccess() {
  trackEvent512("shot_sus");
}

void GameStatisticsHelper::RewardSlotResult(int32_t winType) {
  if (winType < 2 || winType > 10) return;
  // Type 10 must be tested first because it also satisfies the >= 6 test. Types 6 to 9 give 3, and
  // types 2 to 5 give 1.
  const int32_t kind = winType == 10 ? 2 : (winType >= 6 ? 3 : 1);
  trackEvent512("slot_rewards", kind);
}

void GameStatisticsHelper::SlotShow(int32_t spinToday, int32_t from) {
  trackEvent512("slot_show", std::to_string(spinToday), std::to_string(from));
}

void GameStatisticsHelper::GetCouponBall() {
  trackEvent512("get_coupon_ball");
}

void GameStatisticsHelper::StartFever() {
  trackEvent512("start_fever");
}

bool GameStatisticsHelper::ShotLevel(int64_t shootCnt) {
  // Zero is divisible by 30, so without the first test a count of 0 would report level 0. Shot 90
  // reports level 3 and shot 91 nothing. The method keeps no record of what was sent, so calling
  // it twice with the same count sends twice.
  if (shootCnt <= 0 || shootCnt % 30 != 0) return false;
  EventArg arg;
  arg.add("g_level", static_cast<int64_t>(shootCnt / 30));
  trackEvent513("g_level_up", "", "", arg.map);
  return true;
}

void GameStatisticsHelper::ResetForTesting() {
  _lastRewardCashNum = 0;
  _lastRewardDiamondRatio = 0;
  _lastRewardGoldNum = 0;
}

}  // namespace hd
