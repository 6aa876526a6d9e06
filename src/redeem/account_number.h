// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace hd {

/// The partner-game account number a player types to receive an exchange: decimal digits only,
/// kMinAccountDigits to kMaxAccountDigits of them. Shared by the redeem and skin-chip exchange
/// screens. The number is outside input: callers never log it and never put it into a key, a
/// path or a format string; the only place it is kept is the order's centerText.
inline constexpr size_t kMinAccountDigits = 3;
inline constexpr size_t kMaxAccountDigits = 32;

/// True exactly when `text` is kMinAccountDigits to kMaxAccountDigits ASCII digits and nothing
/// else (no blanks, signs or other scripts' digits). Longer text is refused, never cut.
constexpr bool IsValidAccountNumber(std::string_view text) {
  if (text.size() < kMinAccountDigits || text.size() > kMaxAccountDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace hd
