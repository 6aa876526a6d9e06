#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace hd::app {

/// `hoopdrop sim`: many simulated players, each in its own process.
struct SimOptions {
  int64_t players = 0;
  int days = 1;
  std::string policy;
  /// A policies document to read instead of the shipped sim/policies.json.
  std::string policiesFile;
  uint64_t seed = 0;
  /// Every player's first start, Unix seconds.
  int64_t startTime = 1700049600;
  /// This run plays the players whose index modulo shardCount is shardIndex.
  int64_t shardIndex = 0;
  int64_t shardCount = 1;
  /// Worker processes at once; 0: one per core.
  int jobs = 0;
  std::string out;
};

/// `hoopdrop sim-merge DIR...`: shard outputs merged into one.
struct SimMergeOptions {
  std::vector<std::string> dirs;
  std::string out;
};

CLI::App* AddSimCommand(CLI::App& app, SimOptions& options);
CLI::App* AddSimMergeCommand(CLI::App& app, SimMergeOptions& options);

/// Runs the players (forking one child per player from this process, which must not have
/// started the game) and writes players.csv, timeline.csv and summary.json into options.out.
/// A progress line goes to stderr only when it is a terminal.
int RunSim(const SimOptions& options);

/// Reads every DIR's players.csv and timeline.csv, and writes the merged files and a summary
/// recomputed from the rows into options.out.
int RunSimMerge(const SimMergeOptions& options);

}  // namespace hd::app
