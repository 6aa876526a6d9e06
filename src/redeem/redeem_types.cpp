// SPDX-License-Identifier: MIT
#include "redeem/redeem_types.h"

#include <array>

namespace hd {

namespace {

// Converts redeem enum values to text and game codes back to values. A game's integer value is its
// index in this table, so a new or moved game must change the enum, the table and the 1..9 bounds
// together.
constexpr std::array<std::string_view, 10> kGameCodes = {"",   "ML", "FF", "RB", "LOL",
                                                         "PM", "BS", "LM", "CC", "CD"};

}  // namespace

std::string OutTypeName(OutType type) {
  switch (type) {
    case OutType::Gold:
      return "Gold";
    case OutType::Diamond:
      return "Diamond";
    case OutType::Task:
      return "Task";
  }
  return std::to_string(static_cast<int32_t>(type));
}

std::string RedeemGameTypeName(RedeemGameType type) {
  const auto value = static_cast<int32_t>(type);
  if (IsPartnerGame(value)) return std::string(kGameCodes[static_cast<size_t>(value)]);
  return std::to_string(value);
}

// NO is handled first; the other members share RedeemGameType's numbers, so the cast keeps the
// game: LOL is 4 in both.
std::string GameOutTypeName(GameOutType type) {
  if (type == GameOutType::NO) return "NO";
  return RedeemGameTypeName(static_cast<RedeemGameType>(type));
}

std::optional<RedeemGameType> RedeemGameTypeFromCode(std::string_view code) {
  for (int32_t value = 1; value <= 9; ++value) {
    if (kGameCodes[static_cast<size_t>(value)] == code) return static_cast<RedeemGameType>(value);
  }
  return std::nullopt;
}

}  // namespace hd
