// SPDX-License-Identifier: MIT
#include "game/result_code.h"

#include <iterator>

namespace hd {

// Uses the enum value as an index into the table, so the names must stand in enum order from 0
// without gaps: NotEnough777 is 10 and finds the eleventh name. The returned pointer refers to a
// string literal and stays valid for the whole run.
const char* ResultCodeName(ResultCode code) {
  static constexpr const char* kNames[] = {"Ok",
                                           "Error",
                                           "NetworkError",
                                           "NotEnoughGold",
                                           "NotEnoughCash",
                                           "NotEnoughBundle",
                                           "NotEnoughBullion",
                                           "NotEnoughCups",
                                           "NotEnoughJersey",
                                           "NotEnoughBadge",
                                           "NotEnough777",
                                           "UnderReview",
                                           "TodayUsedUp",
                                           "NotEnoughDiamond",
                                           "PleaseCheckTheFormat",
                                           "NotEnoughSkinChop",
                                           "ContinueTomorrowTps",
                                           "WaitInfo",
                                           "RedeemSelectGameTps",
                                           "TargetNotReached"};
  const auto index = static_cast<int32_t>(code);
  // With 20 names, 0 to 19 are valid; -1 and 20 both give "Error", the same text as code 1. A new
  // member without a name here would also fall back to it.
  if (index < 0 || index >= static_cast<int32_t>(std::size(kNames))) return "Error";
  return kNames[index];
}

}  // namespace hd
