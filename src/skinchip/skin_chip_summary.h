// SPDX-License-Identifier: MIT
#pragma once

#include <nlohmann/json.hpp>

namespace hd {

/// The skin-chip state for the headless run's JSON line, read without creating counters:
/// {"skins": stored counters, "chips": chips held over all of them (1/10000 units),
/// "redeemable": skins of the shown games at a full target, "starClick": N}.
nlohmann::json SkinChipSummaryJson();

}  // namespace hd
