#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/bot_policy.h"
#include "sim/sim_rows.h"

namespace hd::app {

/// What every simulated player of a run shares.
struct SimPlan {
  BotPolicy policy;
  int days = 1;
  uint64_t seed = 0;
  /// Device clock at every player's first start, Unix seconds.
  int64_t startTime = 0;
};

/// A redeem target the simulator watches: reached when the balance of its kind first holds
/// `amount` (whole diamonds or gold).
struct SimTarget {
  std::string name;
  bool diamond = true;
  int64_t amount = 0;
};

/// The redeem targets of the tuning in force, smallest first within each kind (diamonds
/// first). Loads the tuning if it was not yet.
std::vector<SimTarget> SimTargets();

/// One player's outcome, with the timeline lines (players.csv's timeline: one per play).
struct SimPlayerResult {
  sim::PlayerRow row;
  std::vector<std::string> timeline;
};

/// The timeline.csv header.
std::string TimelineCsvHeader();

/// Plays player `index` (seed plan.seed + index) through plan.days calendar days in this
/// process, on an in-memory save: each play runs frames for the policy's play length, and
/// between plays the app is paused, the device clock jumps to the next play and the app
/// resumes (no idle frames). Call in a fresh process: it sets the game's process-wide state.
SimPlayerResult RunSimPlayer(const SimPlan& plan, int64_t index,
                             const std::vector<SimTarget>& targets);

}  // namespace hd::app
