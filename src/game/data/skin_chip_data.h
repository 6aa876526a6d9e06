// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace hd {

/// Chips collected for one skin.
struct SkinData {
  /// Ten-thousandths of a chip.
  int64_t curCount = 0;
  int64_t rewardTime = 0;
  int32_t dayVideoCount = 0;

  bool operator==(const SkinData&) const = default;
};

/// Skin-chip progress, saved under "SkinChipData"; owned by SkinChipPresenter.
struct SkinChipData {
  int32_t guideId = 0;
  int32_t starShowDaily = 0;
  int32_t starClick = 0;
  // Chip records by string key. Being a std::map, it iterates in key order, and operator[] on an
  // absent key inserts a zeroed SkinData.
  std::map<std::string, SkinData> skinDatas;

  // Comparing the map also compares its entries, through SkinData's own operator==.
  bool operator==(const SkinChipData&) const = default;
};

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, SkinData>
void VisitFields(V&& visit, Self& self) {
  // Passed unscaled: 2.5 chips appear as 25000.
  visit("curCount", self.curCount);
  visit("rewardTime", self.rewardTime);
  visit("dayVideoCount", self.dayVideoCount);
}

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, SkinChipData>
void VisitFields(V&& visit, Self& self) {
  visit("guideId", self.guideId);
  visit("starShowDaily", self.starShowDaily);
  visit("starClick", self.starClick);
  // The visitor receives the map as a whole; reaching the fields inside an entry takes the
  // SkinData overload above.
  visit("skinDatas", self.skinDatas);
}

}  // namespace hd
