// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace hd {

/// The result of a player action; a refusal is shown as a toast by its member name.
enum class ResultCode : int32_t {
  Ok = 0,
  Error = 1,
  NetworkError = 2,
  NotEnoughGold = 3,
  NotEnoughCash = 4,
  NotEnoughBundle = 5,
  NotEnoughBullion = 6,
  NotEnoughCups = 7,
  NotEnoughJersey = 8,
  NotEnoughBadge = 9,
  NotEnough777 = 10,
  UnderReview = 11,
  TodayUsedUp = 12,
  NotEnoughDiamond = 13,
  PleaseCheckTheFormat = 14,
  NotEnoughSkinChop = 15,
  ContinueTomorrowTps = 16,
  WaitInfo = 17,
  RedeemSelectGameTps = 18,
  TargetNotReached = 19,
};

/// The member name ("NotEnoughGold"), the key of the toast text; "Error" for unknown values.
const char* ResultCodeName(ResultCode code);

}  // namespace hd
