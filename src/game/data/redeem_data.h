// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace hd {

/// One local redeem order.
struct RedeemRecordData {
  std::string orderKey;
  int32_t redeemId = 0;
  /// Unix seconds.
  int64_t createTime = 0;
  int64_t rewardVal = 0;
  int32_t collectType = 0;
  int64_t collectTarget = 0;
  std::string centerText;

  bool operator==(const RedeemRecordData&) const = default;
};

/// Redeem progress and orders, saved under "RedeemData"; owned by RedeemPresenter.
struct RedeemData {
  int32_t version = 0;
  /// The region at the first main-scene entry (from the SDK).
  std::string countryCode;
  int32_t guideId = 0;
  bool isReceiveGuideVal = false;
  /// The partner games chosen for redeem, always three slots.
  std::vector<int32_t> selectGameList{0, 0, 0};
  bool isShowSelectGame = false;
  /// Orders by order key.
  std::map<std::string, RedeemRecordData> cashOutRecords;

  bool operator==(const RedeemData&) const = default;
};

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, RedeemRecordData>
void VisitFields(V&& visit, Self& self) {
  visit("orderKey", self.orderKey);
  visit("redeemId", self.redeemId);
  visit("createTime", self.createTime);
  visit("rewardVal", self.rewardVal);
  visit("collectType", self.collectType);
  visit("collectTarget", self.collectTarget);
  visit("centerText", self.centerText);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, RedeemData>
void VisitFields(V&& visit, Self& self) {
  visit("version", self.version);
  visit("countryCode", self.countryCode);
  visit("guideId", self.guideId);
  visit("isReceiveGuideVal", self.isReceiveGuideVal);
  visit("selectGameList", self.selectGameList);
  visit("isShowSelectGame", self.isShowSelectGame);
  visit("cashOutRecords", self.cashOutRecords);
}

}  // namespace hd
