// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdlib>

namespace hd {

/// The kind of a drop ball: a gold ball pays gold, a dollar ball pays diamond atoms.
enum class BallTypeEm : int32_t { GoldBall = 0, DollarBall = 1 };

/// Shot outcome codes as the reward calculation draws them.
enum ShotOutcome : int32_t { kShotMiss = 0, kShotPerfect = 1, kShotGood = 2 };

/// How a thrown ball was aimed (BasketBall::BallType): not the same order as ShotOutcome.
enum AimType : int32_t { kAimPerfect = 0, kAimGood = 1, kAimMiss = 2 };

/// One drop batch waiting to fall: `cnt` drop balls and `mysteryCnt` mystery balls.
struct BallData {
  BallData() = default;
  BallData(BallTypeEm type, int32_t count, int32_t mystery)
      : ballType(type), cnt(std::abs(count)), mysteryCnt(std::abs(mystery)) {}

  BallTypeEm ballType = BallTypeEm::GoldBall;
  int32_t cnt = 0;
  int32_t mysteryCnt = 0;
};

}  // namespace hd
