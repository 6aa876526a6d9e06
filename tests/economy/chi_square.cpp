// SPDX-License-Identifier: MIT
#include "economy/chi_square.h"

#include <stdexcept>

namespace hd::testing {

// Totals the draws and the positive weights first, since each expected count needs both, then adds
// (observed - expected)² / expected per category. Draws on categories without weight still count
// in the draw total. With observed {30, 70} and weights {1, 3}, 25 and 75 are expected, giving
// 25/25 + 25/75 = 1.333 at 1 degree of freedom.
ChiSquareResult PearsonChiSquare(const std::vector<int64_t>& observed,
                                 const std::vector<int32_t>& weights) {
  if (observed.size() != weights.size()) throw std::invalid_argument("size mismatch");
  ChiSquareResult result;
  int64_t draws = 0;
  int64_t totalWeight = 0;
  for (size_t i = 0; i < observed.size(); ++i) {
    draws += observed[i];
    if (weights[i] > 0) totalWeight += weights[i];
  }
  int categories = 0;
  for (size_t i = 0; i < observed.size(); ++i) {
    if (weights[i] <= 0) {
      result.impossibleDraws += observed[i];
      continue;
    }
    ++categories;
    const double expected =
        static_cast<double>(draws) * weights[i] / static_cast<double>(totalWeight);
    const double diff = static_cast<double>(observed[i]) - expected;
    result.statistic += diff * diff / expected;
  }
  result.degreesOfFreedom = categories - 1;
  return result;
}

double ChiSquareCritical001(int degreesOfFreedom) {
  static constexpr double kTable[] = {10.828, 13.816, 16.266, 18.467, 20.515,
                                      22.458, 24.322, 26.124, 27.877, 29.588};
  // The table starts at 1 degree of freedom, hence the shifted index below.
  if (degreesOfFreedom < 1 || degreesOfFreedom > 10) throw std::out_of_range("degrees of freedom");
  return kTable[degreesOfFreedom - 1];
}

}  // namespace hd::testing
