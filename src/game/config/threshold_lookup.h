// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

namespace hd {

// Every tuning table is looked up by a progress ratio (1/10000): the thresholds are scanned
// from the last row down and the first one not above the ratio wins (a ratio equal to a
// threshold selects that row). The scan does not assume ascending thresholds, so an
// out-of-order table behaves the same as it always has: the highest-indexed qualifying row.

/// Index of the last row whose threshold is <= `ratio`, or -1 when none is.
template <typename Rows, typename Threshold>
int32_t FindThresholdDownward(const Rows& rows, double ratio, Threshold thresholdOf) {
  for (auto i = static_cast<int64_t>(std::size(rows)) - 1; i >= 0; --i) {
    if (std::invoke(thresholdOf, rows[static_cast<size_t>(i)]) <= ratio) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

inline int32_t FindThresholdDownward(std::span<const double> thresholds, double ratio) {
  return FindThresholdDownward(thresholds, ratio, [](double t) { return t; });
}

/// The table lookup: FindThresholdDownward, falling back to the last row when no threshold
/// qualifies (a ratio below the first threshold). -1 only for an empty table.
template <typename Rows, typename Threshold>
int32_t DownwardThresholdIndex(const Rows& rows, double ratio, Threshold thresholdOf) {
  const int32_t found = FindThresholdDownward(rows, ratio, thresholdOf);
  return found >= 0 ? found : static_cast<int32_t>(std::size(rows)) - 1;
}

inline int32_t DownwardThresholdIndex(std::span<const double> thresholds, double ratio) {
  return DownwardThresholdIndex(thresholds, ratio, [](double t) { return t; });
}

/// For each row, whether some ratio in [lo, hi] selects it through DownwardThresholdIndex.
/// Used to refuse tuning whose reachable weight columns cannot be drawn from.
std::vector<bool> ReachableThresholdRows(std::span<const double> thresholds, double lo = 0,
                                         double hi = 10000);

}  // namespace hd
