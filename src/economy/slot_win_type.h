// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace hd {

/// A slot spin's result. The value is also the symbol id shown on the reels; the X types pay
/// 10, 25, 50 or 100 blue (dollar) or gold drop balls.
enum class SlotWinType : int32_t {
  None = 0,
  Lucky777 = 1,
  BlueX10 = 2,
  BlueX25 = 3,
  BlueX50 = 4,
  BlueX100 = 5,
  GoldX10 = 6,
  GoldX25 = 7,
  GoldX50 = 8,
  GoldX100 = 9,
  SkinChip = 10,
};

/// The member name ("GoldX100"), or "Unknown" for a value outside the enumeration.
const char* SlotWinTypeName(int32_t type);

}  // namespace hd
