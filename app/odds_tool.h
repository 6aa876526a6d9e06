// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>

namespace CLI {
class App;
}

namespace hd::app {

/// What `hoopdrop odds` evaluates: a progress (ratios in 1/10000) and the switches that pick
/// the tables.
struct OddsOptions {
  double diamondRatio = 0;
  double goldRatio = 0;
  bool showAddRedeem = false;
  int32_t historyPerfect = 0;
  bool skinChipOff = false;
  bool json = false;
};

/// Registers the `odds` subcommand on `app`, parsing into `options`.
CLI::App* AddOddsCommand(CLI::App& app, OddsOptions& options);

/// Loads the tuning in force as start-up does and writes what it pays at the given progress:
/// one JSON object with --json, else a readable table. Returns the process exit code.
int RunOdds(const OddsOptions& options, std::FILE* out);

}  // namespace hd::app
