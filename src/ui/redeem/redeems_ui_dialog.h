// SPDX-License-Identifier: MIT
#pragma once

#include "framework/s_dialog.h"

namespace hd {

/// Base of the redeem goal's small pages (instructions, success, game choice, newcomer reward):
/// shown at once without the framework's opening animation, with empty lifecycle hooks that
/// a page overrides as it needs.
class RedeemsUIDialog : public SDialog {
 public:
  void OnInit() override {}
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
  void DoShowAnimation() override { OnShowAnimationFinish(); }
};

/// The same behaviour under the skin-chip side's name: the exchange input pages derive from it.
class SkinUIDialog : public SDialog {
 public:
  void OnInit() override {}
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
  void DoShowAnimation() override { OnShowAnimationFinish(); }
};

}  // namespace hd
