// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// What a redeem entry collects (and spends).
enum class OutType : int32_t {
  Gold = 1,
  Diamond = 2,
  /// Lifetime perfect shots; nothing is spent.
  Task = 3,
};

/// A partner game. The member name is its code: UI addresses, stored settings and skin-chip
/// counter keys are formed from it, so the names must not change.
enum class RedeemGameType : int32_t {
  None = 0,  ///< an empty slot
  ML = 1,
  FF = 2,
  RB = 3,
  LOL = 4,
  PM = 5,
  BS = 6,
  LM = 7,
  CC = 8,
  CD = 9,
};

/// The skin-chip side's name for a partner game: the same members and values, plus NO.
enum class GameOutType : int32_t {
  NO = -1,
  ML = 1,
  FF = 2,
  RB = 3,
  LOL = 4,
  PM = 5,
  BS = 6,
  LM = 7,
  CC = 8,
  CD = 9,
};

/// "Gold", "Diamond", "Task"; the decimal value for any other value (as an enum's text would).
std::string OutTypeName(OutType type);
/// "ML" … "CD"; the decimal value for 0 and for values outside the nine games.
std::string RedeemGameTypeName(RedeemGameType type);
/// "ML" … "CD", "NO"; the decimal value otherwise.
std::string GameOutTypeName(GameOutType type);
/// True for the nine partner games (1..9).
constexpr bool IsPartnerGame(int32_t value) {
  return value >= 1 && value <= 9;
}
/// The game whose code is `code` (upper case, exact); nullopt for anything else.
std::optional<RedeemGameType> RedeemGameTypeFromCode(std::string_view code);

}  // namespace hd
