// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace hd {

class GComponent;
class GObject;
class MainUI;

/// Connects the redeem goal to the HUD: owns its "btnRedeem" (shown exactly while real money
/// is shown; a tap opens the redeem page) and, whenever the HUD starts or the money switch
/// changes, opens the next introduction screen that is due: the partner-game choice, then the
/// newcomer reward, then the first tutorial step on the redeem button. With real money hidden
/// nothing opens. Main thread only.
class RedeemsInitMgr {
 public:
  /// The HUD's root component, or null once the HUD is gone.
  static GComponent* mainUiView();
  /// The HUD's "btnRedeem" (the tutorial's step 1001 points at it), or null.
  static GObject* BtnRedeem();

  /// Once per HUD, when it is built: binds the button, subscribes (owned by the HUD) and runs
  /// the introduction checks.
  static void InitRedeemButton(MainUI& mainUi);
  /// Shows or hides the button and refreshes the HUD's currency looks.
  static void UpdateRedeemUi();
  /// Opens the partner-game choice when due, else goes on to CheckRedeemGuideReward.
  static void CheckIsShowSelectGame();
  /// Opens the newcomer reward when due, else goes on to CheckNewPlayerRedeemGuide.
  static void CheckRedeemGuideReward();
  /// Opens the tutorial's first step when due; its close (or, when no step is due, this call)
  /// hands over to the HUD's shooting tutorial check.
  static void CheckNewPlayerRedeemGuide();

 private:
  // Weak: the HUD and its button go away with the main scene.
  static inline std::weak_ptr<GComponent> s_mainUiView;
  static inline std::weak_ptr<GObject> s_btnRedeem;
};

}  // namespace hd
