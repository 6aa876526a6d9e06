// SPDX-License-Identifier: MIT
#pragma once

namespace hd {

class ScreenRegistry;

/// Registers the mini-games' dialogs (BanditPrizeDialog, TipSlotDialog, TipFeverDialog,
/// TipFeverRewardDialog) by class name, and how the autoplay answers each of them
/// (BotDialogAnswers).
void AddMinigameScreens(ScreenRegistry& registry);

}  // namespace hd
