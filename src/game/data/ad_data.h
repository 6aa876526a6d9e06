// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace hd {

/// Advert play counts, saved under "AdData"; owned by AdPresenter. Maps are keyed by the
/// advert point's name.
struct AdData {
  int32_t totalAdPlayCount = 0;
  int32_t dailyAdPlayCount = 0;
  std::map<std::string, int32_t> totalCounts;
  std::map<std::string, int32_t> dailyCounts;
  std::map<std::string, int32_t> useFreeCounts;

  bool operator==(const AdData&) const = default;
};

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, AdData>
void VisitFields(V&& visit, Self& self) {
  visit("totalAdPlayCount", self.totalAdPlayCount);
  visit("dailyAdPlayCount", self.dailyAdPlayCount);
  visit("totalCounts", self.totalCounts);
  visit("dailyCounts", self.dailyCounts);
  visit("useFreeCounts", self.useFreeCounts);
}

}  // namespace hd
