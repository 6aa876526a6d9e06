// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

#include "gameplay/game_ui_ports.h"

namespace hd {

/// The scene's dialogs in the shipped program (window and headless): every request opens the
/// screen registered under the dialog's class name (ScreenRegistry). A screen this build does
/// not have is logged once by the registry, and the request is finished without it, so the
/// game never waits for a dialog that cannot appear: a prize is paid as the prize dialog would
/// pay it, a closing callback runs, a spin-again offer counts as declined.
class SceneDialogs final : public ISceneDialogs {
 public:
  /// The shared instance installed by Install.
  static SceneDialogs& instance();
  /// Makes it the scene's dialogs (GameUiPorts) and fills the HUD's screens (MainUI::screens)
  /// that are still empty from the registry. Idempotent.
  static void Install();

  void OpenNoBallBuy() override;
  void OpenNoBallCnt() override;
  void OpenSkinChipReward(std::function<void()> onClose) override;
  void OpenBanditPrize(int32_t winId) override;
  void OpenTipSlot() override;
  void OpenEvaluate(int32_t from) override;
  void StartSkinChipGuide() override;
  void BigTips(ResultCode code) override;

  /// What the prize dialog does, without it: drops the prize balls of `winId` and releases the
  /// spin gate (the waiting slot-ball counts).
  static void PayBanditPrizeWithoutDialog(int32_t winId);

 private:
  SceneDialogs() = default;
};

}  // namespace hd
