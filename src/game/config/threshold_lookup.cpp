// SPDX-License-Identifier: MIT
#include "game/config/threshold_lookup.h"

#include <algorithm>
#include <limits>

namespace hd {

std::vector<bool> ReachableThresholdRows(std::span<const double> thresholds, double lo, double hi) {
  const size_t n = thresholds.size();
  std::vector<bool> reachable(n, false);
  if (n == 0 || lo > hi) return reachable;
  // Row i wins for ratios r with thresholds[i] <= r < every later threshold.
  double laterMin = std::numeric_limits<double>::infinity();
  for (size_t k = n; k-- > 0;) {
    const double from = std::max(thresholds[k], lo);
    reachable[k] = from <= hi && from < laterMin;
    laterMin = std::min(laterMin, thresholds[k]);
  }
  // Ratios below every threshold fall back to the last row.
  if (laterMin > lo) reachable[n - 1] = true;
  return reachable;
}

}  // namespace hd
