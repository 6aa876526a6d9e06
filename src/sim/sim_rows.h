#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd::sim {

/// When a simulated player first reached one redeem target.
struct TargetReach {
  /// Game minutes played until then.
  double playMinutes = 0;
  /// Calendar days since the player's first start.
  double calendarDays = 0;
};

/// One simulated player's outcome: one row of players.csv.
struct PlayerRow {
  int64_t player = 0;
  uint64_t seed = 0;
  /// Per redeem target, in the order of the run's target names; empty when never reached.
  std::vector<std::optional<TargetReach>> reached;
  double playSeconds = 0;
  double feverSeconds = 0;
  int64_t plays = 0;
  int64_t adverts = 0;
  int64_t advertsDeclined = 0;
  int64_t throws = 0;
  int64_t fevers = 0;
  int64_t spins = 0;
  int64_t chips = 0;
  int64_t redeems = 0;
  int64_t gold = 0;
  int64_t diamond = 0;
  int64_t balls = 0;
};

/// The CSV header for `targets` (the redeem targets' names, e.g. "diamond100000").
std::string PlayersCsvHeader(const std::vector<std::string>& targets);
/// One CSV line (without newline). Numbers are printed exactly the same on every machine.
std::string PlayersCsvLine(const PlayerRow& row);

/// A players.csv read back: its targets and rows, or an error naming the line.
struct PlayersCsv {
  std::vector<std::string> targets;
  std::vector<PlayerRow> rows;
  std::string error;
};
PlayersCsv ParsePlayersCsv(std::string_view text);

/// The value below which `share` (0..1) of `sorted` values lie: the nearest-rank percentile,
/// taken from the values themselves so merged shards give exactly the same figure.
double NearestRank(const std::vector<double>& sorted, double share);

/// summary.json from the rows: P10/P50/P90 time to each target (play minutes and calendar
/// days, over the players who reached it) and the share reaching it, adverts per redeem, fever
/// share of play time, spins per hour. `rows` may come in any order.
nlohmann::json Summarize(const std::vector<std::string>& targets, std::vector<PlayerRow> rows,
                         int days, const std::string& policy);

}  // namespace hd::sim
