// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/util.h"

namespace hd {

/// The weighted draw of the chip draws, chip-amount texts and the skin-chip debug log.
/// Static, main thread only.
class SkinUtil {
 public:
  /// An index drawn with probability proportional to its weight: a uniform r in [1, total]
  /// picks the first index whose running sum reaches r. -1 (logged) when the total is not
  /// positive. Negative weights count as 0 (a tuning fault, logged).
  static int32_t GetRandomWeightIndex(std::span<const int32_t> weights, std::string_view logTag);
  /// The index a given draw `r` (1..total) picks; -1 when none does.
  static int32_t WeightIndexForDraw(std::span<const int32_t> weights, int64_t r);

  /// A chip amount in 1/10000 chips as text: thousandths of a chip shown with thousands
  /// separators and at most one decimal ("3", "0.5", "1.2", "1,000", "0").
  static std::string ToValueString(int64_t value);

  /// "SkinChip" + the values, while debug logging is on.
  template <typename... Ts>
  static void LogTag(const Ts&... values) {
    Log("SkinChip", values...);
  }
  template <typename... Ts>
  static void LogDebug(std::string_view tag, const Ts&... values) {
    Log(tag, values...);
  }
  /// `tag` + ": " + the values joined by ", " ("null" for a missing one), while debug
  /// logging is on.
  template <typename... Ts>
  static void Log(std::string_view tag, const Ts&... values) {
    if (!Util::IsLog) return;
    std::string out(tag);
    out.append(": ");
    bool first = true;
    ((first ? void(first = false) : void(out.append(", ")), detail::AppendLogValue(out, values)),
     ...);
    detail::WriteDebugLog(out);
  }
};

}  // namespace hd
