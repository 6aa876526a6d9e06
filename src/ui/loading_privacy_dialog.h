#pragma once

#include <functional>

#include "framework/s_dialog.h"

namespace hd {

/// Asks a player who tries to go on without the consent box ticked to accept the privacy
/// policy (content "确认界面" of package "Loading", centred): "m_btnYes" confirms, "m_btnNo"
/// declines, "n20.exit" just closes; "link1" and "link2" open the privacy policy and the
/// terms of use. Main thread only.
class LoadingPrivacyDialog : public SDialog {
 public:
  std::function<void()> onCancelEnter;
  std::function<void()> onConfirmEnter;

  void OnInit() override;
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override;
  /// The privacy terms need an answer: Esc does not dismiss them.
  bool closesOnBack() const override { return false; }
};

}  // namespace hd
