// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "framework/s_dialog.h"

namespace hd {

/// The prize of a winning slot spin (any win but a skin chip): shows the result's symbol for a
/// second, then drops its prize balls into the scene (10 to 100 coin or dollar balls), asks for
/// the slot interstitial, closes itself and shortly after releases the spin gate (the game
/// presenter's waiting slot balls). No buttons. Argument 0: the SlotWinType value.
class BanditPrizeDialog : public SDialog {
 public:
  static constexpr const char* kDelayKey = "BanditPrizeDialog_delayKey";
  /// How long the prize shows before it is paid, seconds.
  static constexpr float kShowSeconds = 1.0f;

  void InitData(const EventArgs& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override {}

  int32_t winType() const { return _winType; }

  /// The payment, also when the dialog is gone by then: drops, interstitial, closing, and the
  /// gate's release n × 0.01 s later on the game presenter's timer.
  static void Pay(int32_t winType);

 private:
  int32_t _winType = 0;
};

}  // namespace hd
