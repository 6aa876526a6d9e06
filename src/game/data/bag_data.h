// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

namespace hd {

/// Items owned, saved under "BagData"; owned by BagPresenter.
struct BagData {
  /// Item ids that may not be won; the bag presenter fills it when empty.
  std::vector<int32_t> forbiddenPrize;
  /// Item id → count. Stored as a JSON object with the ids as texts: {"101": 3}.
  std::map<int32_t, int32_t> Items;

  bool operator==(const BagData&) const = default;
};

template <class V, class Self>
requires std::same_as<std::remove_const_t<Self>, BagData>
void VisitFields(V&& visit, Self& self) {
  visit("forbiddenPrize", self.forbiddenPrize);
  visit("Items", self.Items);
}

}  // namespace hd
