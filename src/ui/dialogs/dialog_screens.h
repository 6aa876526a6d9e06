#pragma once

namespace hd {

class ScreenRegistry;

/// Registers the player's shell under its class names: the toast "BigTips" (argument 0 a
/// `ResultCode`, or the text itself as `std::string` or `const char*`), and the dialogs of
/// this folder; it also sets the autoplay's answers to them (BotDialogAnswers).
void AddDialogScreens(ScreenRegistry& registry);

}  // namespace hd
