// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace hd {

/// The shooting and currency state, saved under "GameData". Shared by GamePresenter and
/// RewardPresenter through DataManager::gameDataOption.
struct GameData {
  int64_t installDays = 0;
  int32_t version = 0;
  int64_t gold = 0;
  int64_t cash = 0;
  /// Ten-thousandths of a displayed diamond.
  int64_t diamond = 0;
  int32_t basketBallCnt = 0;
  int64_t basketBallCdStartTime = 0;
  /// The new-player gift: while above 0 the ball stock does not refill over time.
  int32_t giftBasketball = 30;
  int32_t giftSlot = 0;
  bool isGuide = false;
  bool hasFinishEvaluate = false;
  bool evaluateForFirstClaimMystery = false;
  bool evaluateForFirstFeverReward = false;
  int32_t slotTotalCnt = 0;
  int32_t feverCnt = 0;
  int64_t shootCnt = 0;
  int32_t spinTotal = 0;
  int32_t spinToday = 0;
  int32_t spinFinish = 0;
  int32_t spinFinishToday = 0;
  int32_t historySpinCount = 0;
  int32_t sureGold90Percent = 0;
  int32_t historyPerfectCount = 0;

  // The defaulted comparison covers each member, so a field added above takes part in equality
  // with no edit here.
  bool operator==(const GameData&) const = default;
};

// One template serves reading and writing: Self deduces to const GameData or GameData, so the
// visitor gets a const or a mutable reference to each field. The constraint keeps this overload
// from accepting other record types. The visitor is called as an lvalue and not forwarded, so one
// object can carry state from field to field. A new member must also be listed here, or visitors
// miss it while operator== still compares it.
template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, GameData>
void VisitFields(V&& visit, Self& self) {
  visit("installDays", self.installDays);
  visit("version", self.version);
  visit("gold", self.gold);
  visit("cash", self.cash);
  // The raw count is passed without scaling, so 1.5 displayed diamonds reach the visitor as 15000.
  visit("diamond", self.diamond);
  visit("basketBallCnt", self.basketBallCnt);
  visit("basketBallCdStartTime", self.basketBallCdStartTime);
  visit("giftBasketball", self.giftBasketball);
  visit("giftSlot", self.giftSlot);
  visit("isGuide", self.isGuide);
  visit("hasFinishEvaluate", self.hasFinishEvaluate);
  visit("evaluateForFirstClaimMystery", self.evaluateForFirstClaimMystery);
  visit("evaluateForFirstFeverReward", self.evaluateForFirstFeverReward);
  visit("slotTotalCnt", self.slotTotalCnt);
  visit("feverCnt", self.feverCnt);
  visit("shootCnt", self.shootCnt);
  visit("spinTotal", self.spinTotal);
  visit("spinToday", self.spinToday);
  visit("spinFinish", self.spinFinish);
  visit("spinFinishToday", self.spinFinishToday);
  visit("historySpinCount", self.historySpinCount);
  visit("sureGold90Percent", self.sureGold90Percent);
  visit("historyPerfectCount", self.historyPerfectCount);
}

}  // namespace hd
