// SPDX-License-Identifier: MIT
#include "ui/loading_privacy_dialog.h"

#include "sdk/game_tag_helper.h"

namespace hd {

void LoadingPrivacyDialog::OnInit() {
  SetContentWith("Loading", "确认界面", FixMode::Center);
}

void LoadingPrivacyDialog::InitTouchListener() {
  // Neither callback runs here, so LoadingUI still has no answer and its next check asks again.
  AddButtonClick("n20.exit", [this] { Close(); });
  AddButtonClick("m_btnNo", [this] {
    // The callback runs while the dialog is still open; an unset one is skipped.
    if (onCancelEnter) onCancelEnter();
    Close();
  });
  AddButtonClick("m_btnYes", [this] {
    if (onConfirmEnter) onConfirmEnter();
    Close();
  });
  AddButtonClick("link1", [] { GameTagHelper::instance().Jump2PrivacyCenter(); });
  AddButtonClick("link2", [] { GameTagHelper::instance().Jump2TermsUseCenter(); });
}

}  // namespace hd
