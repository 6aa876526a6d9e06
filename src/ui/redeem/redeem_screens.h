// SPDX-License-Identifier: MIT
#pragma once

namespace hd {

class ScreenRegistry;

/// Registers the redeem screens (RedeemDialog, RedeemInputDialog, RedeemSuccessDialog,
/// RedeemInfoDialog, RedeemSelectGameDialog, RedeemGuideRewardDialog, RedeemGuideDialog and
/// the HUD's start-up RedeemsInitMgr) and the autoplay's answers to them.
void AddRedeemScreens(ScreenRegistry& registry);

/// The account number the autoplay types.
inline constexpr const char* kBotAccountNumber = "20240611";

}  // namespace hd
