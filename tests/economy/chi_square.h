// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace hd::testing {

/// Pearson's chi-square statistic of observed counts against draw weights.
struct ChiSquareResult {
  double statistic = 0;
  /// Categories with positive weight, minus one.
  int degreesOfFreedom = 0;
  /// Draws that fell on a category of weight 0 (must be 0 for a correct draw).
  int64_t impossibleDraws = 0;
};

/// Categories of weight 0 are left out of the statistic (their expected count is 0) and their
/// draws are counted in `impossibleDraws` instead.
ChiSquareResult PearsonChiSquare(const std::vector<int64_t>& observed,
                                 const std::vector<int32_t>& weights);

/// The upper-tail critical value of the chi-square distribution at p = 0.001 for 1 to 10
/// degrees of freedom (standard tables: 10.828, 13.816, 16.266, 18.467, 20.515, 22.458,
/// 24.322, 26.124, 27.877, 29.588; each checked against the regularised incomplete gamma
/// function to within 2e-7 of 0.001). A statistic above it rejects "the draws follow the
/// weights" at p < 0.001.
double ChiSquareCritical001(int degreesOfFreedom);

}  // namespace hd::testing
