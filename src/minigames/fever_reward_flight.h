// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace hd {

/// The fever payout's flight, on the stage so it outlives the dialog that starts it: a black
/// layer fades in and out, ten coins and ten dollars burst from their labels and fly to the
/// HUD's balances, two numbers rise, and 1.7 s after the start the totals are credited with the
/// rolling counters. Animations run on the UI clock; the credit runs on the root's timer, so
/// it happens even when the pictures cannot be made.
class FeverRewardFlight {
 public:
  /// The name of the dimming layer.
  static constexpr const char* kModalName = "DialogModalLayer";
  static constexpr const char* kCreditKey = "FeverRewardFlight_credit";
  /// Seconds from the start to the credit.
  static constexpr float kCreditSeconds = 1.7f;

  /// Starts a flight from the coin and dollar labels (stage coordinates) paying `coin` gold and
  /// `atomDiamond` diamond atoms.
  static void Start(Vec2 coinStart, Vec2 dollarStart, int64_t coin, int64_t atomDiamond);
  /// Where the HUD's coin and dollar balances are on the stage (their buttons minus (8, 8)).
  static Vec2 CoinEnd();
  static Vec2 DollarEnd();
};

}  // namespace hd
