// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "game/config/game_core_config.h"

namespace hd {

/// Why `config` cannot be put in force, or nullopt when it can. Catches what would make a
/// later draw impossible or a later conversion undefined: empty lookup tables, weight rows
/// shorter than their ratio arrays, negative weights, a weight column that a ratio in
/// [0, 10000] reaches but that sums to 0 (for the slot table also with the skin-chip row
/// switched off), unknown slot win types, fever rows, ball values and chances out of range,
/// and in `skinChip` / `redeemConfig` (when present) the rows their draws and lookups index.
std::optional<std::string> FindConfigProblem(const GameCoreConfig& config);

}  // namespace hd
