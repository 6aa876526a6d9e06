// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace hd {

/// What the shooting scene did, for the headless summary and the fidelity tests: drawn and
/// confirmed shot outcomes, the pay-out each hole hit should credit, and how long balls were
/// in play. Counting only; nothing reads it to decide play. Main thread only.
struct PlayStats {
  /// Outcome codes 0 miss, 1 perfect, 2 good, as the reward calculation draws them.
  int64_t throws = 0;
  std::array<int64_t, 3> drawn{};
  std::array<int64_t, 3> confirmed{};
  /// confusion[drawn][confirmed].
  std::array<std::array<int64_t, 3>, 3> confusion{};

  // Hole hits and what they should credit: multiplier × unit value, summed.
  int64_t goldHoleHits = 0;
  int64_t dollarHoleHits = 0;
  int64_t mysteryHoleHits = 0;
  std::array<int64_t, 7> holeHits{};
  int64_t ledgerGold = 0;
  int64_t ledgerAtoms = 0;

  int64_t dropBallsSpawned = 0;
  int64_t dropBallsEnded = 0;
  int64_t mysteryBallsSpawned = 0;
  int64_t mysteryBallsEnded = 0;
  /// Balls the catch cubes took out of play (they end there instead of in a hole / the floor).
  int64_t thrownCaught = 0;
  int64_t dropCaught = 0;
  /// Balls ended by the scene's clean-up because they stayed in play too long.
  int64_t thrownTimedOut = 0;
  int64_t dropTimedOut = 0;
  /// Longest time a ball stayed in play, in simulated seconds.
  double maxThrownSeconds = 0;
  double maxDropSeconds = 0;

  int64_t fevers = 0;

  /// Slot spins that ended (the presenter's end of spin), and their results by SlotWinType
  /// value (0 a loss).
  int64_t spinsFinished = 0;
  std::array<int64_t, 11> slotWins{};
  /// Fever rewards offered (their dialog opened) and doubled (the x2 payout ran).
  int64_t feverRewardsPaid = 0;
  int64_t feverRewardsDoubled = 0;

  static PlayStats& Current() {
    static PlayStats stats;
    return stats;
  }
  static void Reset() { Current() = PlayStats{}; }
};

}  // namespace hd
