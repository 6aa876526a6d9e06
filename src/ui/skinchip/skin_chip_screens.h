// SPDX-License-Identifier: MIT
#pragma once

namespace hd {

class ScreenRegistry;

/// Registers the skin-chip screens (SkinChipRewardDialog, the lucky star's start
/// "LuckyStarEnterMain") and the autoplay's answers to them.
void AddSkinChipScreens(ScreenRegistry& registry);

}  // namespace hd
