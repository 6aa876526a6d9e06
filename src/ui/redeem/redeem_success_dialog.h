// SPDX-License-Identifier: MIT
#pragma once

#include "redeem/redeem_types.h"
#include "ui/redeem/redeems_ui_dialog.h"

namespace hd {

/// The confirmation after an exchange went through; both buttons close it.
/// Arguments: [0] RedeemGameType.
class RedeemSuccessDialog : public RedeemsUIDialog {
 public:
  void InitData(const EventArgs& args) override;
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;

 private:
  RedeemGameType _redeemGameType = RedeemGameType::None;
};

/// The instructions page; its button opens the support e-mail composer.
class RedeemInfoDialog : public RedeemsUIDialog {
 public:
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
};

}  // namespace hd
