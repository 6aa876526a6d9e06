// SPDX-License-Identifier: MIT
#pragma once

#include <nlohmann/json.hpp>

namespace hd {

/// The redeem state for the headless run's JSON line: {"gameList": ["RB", "FF", "LOL"],
/// "mainGame": "FF", "orders": N}. Reads the presenters; derives the main game if nothing
/// did yet, as the first icon lookup would.
nlohmann::json RedeemSummaryJson();

}  // namespace hd
