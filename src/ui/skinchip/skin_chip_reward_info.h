// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "redeem/redeem_types.h"
#include "skinchip/skin_chip_presenter.h"

namespace hd {

class GObject;

/// What a skin-chip reward shows and how it is taken: the argument of SkinChipRewardDialog.
struct SkinChipRewardInfo {
  /// GameOutType::NO draws over the three games of the redeem page.
  GameOutType gameType = GameOutType::NO;
  /// Claimed without a video.
  bool isFree = false;
  /// The cards stay face down until the reward is claimed.
  bool isWaitToOpenCard = false;
  /// A fixed amount (1/10000 chips) per card that replaces the drawn amounts when > 0.
  int64_t rewardCount = 0;
  /// The tutorial reward: skin 1 of `gameType`.
  bool isNewGuide = false;
  /// A per-skin video claim of `showEntry` (starts its cool-down and counts a video).
  bool isSingleClaim = false;
  SkinChipShowEntry showEntry;
  /// Where the chips fly; the HUD's skin-chip button when null.
  GObject* endNode = nullptr;
};

}  // namespace hd
