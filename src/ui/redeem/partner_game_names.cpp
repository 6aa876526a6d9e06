// SPDX-License-Identifier: MIT
#include "ui/redeem/partner_game_names.h"

#include <array>
#include <string_view>

namespace hd {

// Turns a partner game's numeric value into its display name by indexing a fixed table, and falls
// back to the type's own code for other values.
std::string PartnerGameDisplayName(RedeemGameType game) {
  // Indexed by the game's value; the same names as the "Redeems" package's pictures.
  static constexpr std::array<std::string_view, 10> kNames = {"",
                                                              "Moon Lancers",
                                                              "Flare Frontier",
                                                              "Rally Bricks",
                                                              "Lantern Lords",
                                                              "Pebble Meadow",
                                                              "Boulder Squad",
                                                              "Lumen Maze",
                                                              "Comet Cakes",
                                                              "Cloud Drifters"};
  const auto value = static_cast<int32_t>(game);
  // This test must come before the lookup: the table has ten entries, slot 0 being a filler so
  // that value 1 lands on the first name, and the index itself is not bounds-checked.
  if (!IsPartnerGame(value)) return RedeemGameTypeName(game);
  return std::string(kNames[static_cast<size_t>(value)]);
}

}  // namespace hd
