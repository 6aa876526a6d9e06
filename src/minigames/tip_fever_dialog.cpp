// SPDX-License-Identifier: MIT
#include "minigames/tip_fever_dialog.h"

#include "gameplay/extend_tools.h"

namespace hd {

// Binds the exit button to a click sound followed by closing the dialog.
void TipFeverDialog::InitTouchListener() {
  AddButtonClick("Bg.exit", [this] {
    ExtendTools::PlaySound("通用点击按钮音效");
    Close();
  });
}

}  // namespace hd
