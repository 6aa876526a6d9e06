/*
 * Turns the results of simulated players into players.csv text, reads that text back, and
 * condenses the rows into the summary JSON. Writer and reader share one fixed column order,
 * followed by two columns per redeem target, so a row's `reached` list has to match the header's
 * targets in number and order. Parsing stops at the first bad line and hands back an error in
 * place of rows. The summary sorts its own copy of the rows and takes its percentiles from actual
 * values, so shards can be merged in any order.
 */
#include "sim/sim_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace hd::sim {
namespace {

// The order is the file format: PlayersCsvLine writes its values in this order and ParsePlayersCsv
// reads them by index, cells 0 to 3 for player, seed and the two times, cells 4 to 14 for the
// eleven counts. A new column means changing all three together.
constexpr const char* kFixedColumns[] = {
    "player", "seed",   "play_seconds", "fever_seconds", "plays",   "adverts", "adverts_declined",
    "throws", "fevers", "spins",        "chips",         "redeems", "gold",    "diamond",
    "balls"};
constexpr size_t kFixedCount = sizeof kFixedColumns / sizeof kFixedColumns[0];

/// Shortest text that reads back to the same double.
std::string Exact(double value) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal sign is a point on every machine.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Empty cells are kept, because an unreached target is written as two of them: "7,," gives "7", ""
// and "". The cells are views into `line`, whose text must outlive them. There is no quoting, so a
// target name must not contain a comma.
std::vector<std::string_view> SplitCommas(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

// The number has to fill the whole cell: "12x", " 12" and an empty cell all fail.
template <typename T>
bool ReadCell(std::string_view cell, T& out) {
  const auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out);
  return ec == std::errc() && ptr == cell.data() + cell.size();
}

// Sorts its own copy, since NearestRank needs ascending input. Without values the result is null,
// which keeps "nobody" apart from a time of zero.
nlohmann::json Bands(std::vector<double> values) {
  if (values.empty()) return nullptr;
  std::sort(values.begin(), values.end());
  return {{"p10", NearestRank(values, 0.1)},
          {"p50", NearestRank(values, 0.5)},
          {"p90", NearestRank(values, 0.9)}};
}

}  // namespace

std::string PlayersCsvHeader(const std::vector<std::string>& targets) {
  std::string out;
  for (size_t i = 0; i < kFixedCount; ++i) {
    if (i > 0) out.push_back(',');
    out.append(kFixedColumns[i]);
  }
  for (const std::string& target : targets) {
    out.append(",").append(target).append("_play_minutes,");
    out.append(target).append("_calendar_days");
  }
  return out;
}

std::string PlayersCsvLine(const PlayerRow& row) {
  std::string out = std::to_string(row.player);
  auto cell = [&out](const std::string& text) {
    out.push_back(',');
    out.append(text);
  };
  cell(std::to_string(row.seed));
  cell(Exact(row.playSeconds));
  cell(Exact(row.feverSeconds));
  for (int64_t value : {row.plays, row.adverts, row.advertsDeclined, row.throws, row.fevers,
                        row.spins, row.chips, row.redeems, row.gold, row.diamond, row.balls})
    cell(std::to_string(value));
  // An unreached target still writes its two empty cells; without them the later targets would
  // shift into the wrong columns.
  for (const std::optional<TargetReach>& reach : row.reached) {
    cell(reach ? Exact(reach->playMinutes) : std::string());
    cell(reach ? Exact(reach->calendarDays) : std::string());
  }
  return out;
}

PlayersCsv ParsePlayersCsv(std::string_view text) {
  PlayersCsv out;
  size_t lineNo = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (line.empty()) continue;
    const std::vector<std::string_view> cells = SplitCommas(line);
    // Drops the rows read so far, so a failed parse never passes for a shorter file; the targets
    // already read stay.
    auto fail = [&](const std::string& why) {
      out.error = "line " + std::to_string(lineNo) + ": " + why;
      out.rows.clear();
      return out;
    };
    if (lineNo == 1) {
      if (cells.size() < kFixedCount || (cells.size() - kFixedCount) % 2 != 0)
        return fail("not a players.csv header");
      for (size_t i = 0; i < kFixedCount; ++i)
        if (cells[i] != kFixedColumns[i])
          return fail("expected column " + std::string(kFixedColumns[i]));
      for (size_t i = kFixedCount; i < cells.size(); i += 2) {
        const std::string_view name = cells[i];
        const std::string_view suffix = "_play_minutes";
        // The `<=` also refuses a bare suffix, so a target name is never empty:
        // "gold500_play_minutes" gives "gold500".
        if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
          return fail("unexpected column " + std::string(name));
        out.targets.emplace_back(name.substr(0, name.size() - suffix.size()));
      }
      continue;
    }
    if (cells.size() != kFixedCount + 2 * out.targets.size())
      return fail("expected " + std::to_string(kFixedCount + 2 * out.targets.size()) + " cells");
    PlayerRow row;
    bool ok = ReadCell(cells[0], row.player) && ReadCell(cells[1], row.seed) &&
              ReadCell(cells[2], row.playSeconds) && ReadCell(cells[3], row.feverSeconds);
    int64_t* counts[] = {&row.plays, &row.adverts, &row.advertsDeclined, &row.throws, &row.fevers,
                         &row.spins, &row.chips,   &row.redeems,         &row.gold,   &row.diamond,
                         &row.balls};
    for (size_t i = 0; i < 11 && ok; ++i)
      ok = ReadCell(cells[4 + i], *counts[i]);
    for (size_t t = 0; t < out.targets.size() && ok; ++t) {
      const std::string_view minutes = cells[kFixedCount + 2 * t];
      const std::string_view days = cells[kFixedCount + 2 * t + 1];
      // Only a fully empty pair means never reached. A half-filled pair goes on to ReadCell, which
      // refuses the empty half and fails the line.
      if (minutes.empty() && days.empty()) {
        row.reached.emplace_back();
        continue;
      }
      TargetReach reach;
      ok = ReadCell(minutes, reach.playMinutes) && ReadCell(days, reach.calendarDays);
      row.reached.emplace_back(reach);
    }
    if (!ok) return fail("a cell is not a number");
    out.rows.push_back(std::move(row));
  }
  if (lineNo == 0) out.error = "empty file";
  return out;
}

// `sorted` must be ascending. With 5 values, share 0.5 gives ceil(2.5) = 3, the third value, and
// 0.9 gives ceil(4.5) = 5, the last. The clamp lifts share 0 from rank 0 to the first value.
double NearestRank(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

nlohmann::json Summarize(const std::vector<std::string>& targets, std::vector<PlayerRow> rows,
                         int days, const std::string& policy) {
  // Floating-point sums depend on the order of addition, so a fixed order by player keeps the
  // totals the same however the rows arrive.
  std::sort(rows.begin(), rows.end(),
            [](const PlayerRow& a, const PlayerRow& b) { return a.player < b.player; });
  nlohmann::json byTarget = nlohmann::json::object();
  for (size_t t = 0; t < targets.size(); ++t) {
    std::vector<double> minutes, calendar;
    for (const PlayerRow& row : rows) {
      if (t < row.reached.size() && row.reached[t]) {
        minutes.push_back(row.reached[t]->playMinutes);
        calendar.push_back(row.reached[t]->calendarDays);
      }
    }
    // The share is taken over all rows, while the bands cover only players who reached the target:
    // 10 of 40 gives 0.25 and bands over 10 values.
    const double share =
        rows.empty() ? 0 : static_cast<double>(minutes.size()) / static_cast<double>(rows.size());
    byTarget[targets[t]] = {{"reached", minutes.size()},
                            {"share", share},
                            {"playMinutes", Bands(minutes)},
                            {"calendarDays", Bands(calendar)}};
  }
  double play = 0, fever = 0;
  int64_t adverts = 0, redeems = 0, spins = 0;
  std::vector<double> advertCounts;
  for (const PlayerRow& row : rows) {
    play += row.playSeconds;
    fever += row.feverSeconds;
    adverts += row.adverts;
    redeems += row.redeems;
    spins += row.spins;
    advertCounts.push_back(static_cast<double>(row.adverts));
  }
  // A ratio without a base is not divided: no redeems gives null, no play time gives 0. For
  // example, 120 spins in 1800 seconds are 240 per hour.
  nlohmann::json summary = {
      {"players", rows.size()},
      {"days", days},
      {"policy", policy},
      {"targets", byTarget},
      {"firstTarget", targets.empty() ? nlohmann::json(nullptr) : nlohmann::json(targets[0])},
      {"adverts", Bands(advertCounts)},
      {"advertsPerRedeem",
       redeems > 0 ? nlohmann::json(static_cast<double>(adverts) / static_cast<double>(redeems))
                   : nlohmann::json(nullptr)},
      {"feverShareOfPlay", play > 0 ? fever / play : 0.0},
      {"spinsPerHour", play > 0 ? static_cast<double>(spins) * 3600.0 / play : 0.0},
      {"playHours", play / 3600.0},
  };
  return summary;
}

}  // namespace hd::sim
