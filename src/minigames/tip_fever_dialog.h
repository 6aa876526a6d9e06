// SPDX-License-Identifier: MIT
#pragma once

#include "framework/s_dialog.h"

namespace hd {

/// What fever is, opened from the HUD's fever button; "Bg.exit" closes it.
class TipFeverDialog : public SDialog {
 public:
  void OnInit() override { SetContentWith("Main", "TipFever"); }
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override;
};

}  // namespace hd
