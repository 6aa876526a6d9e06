// SPDX-License-Identifier: MIT
#include "economy/slot_win_type.h"

#include <iterator>

namespace hd {

// Uses the spin result's value as an index into the name array, so the names must stay in the
// order of the enumeration's values, 0 to 10.
const char* SlotWinTypeName(int32_t type) {
  static constexpr const char* kNames[] = {"None",    "Lucky777", "BlueX10", "BlueX25",
                                           "BlueX50", "BlueX100", "GoldX10", "GoldX25",
                                           "GoldX50", "GoldX100", "SkinChip"};
  if (type < 0 || type >= static_cast<int32_t>(std::size(kNames))) return "Unknown";
  return kNames[type];
}

}  // namespace hd
