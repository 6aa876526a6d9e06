// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "redeem/redeem_presenter.h"
#include "ui/redeem/redeems_ui_dialog.h"

namespace hd {

class GComponent;
class GTextInput;

/// The exchange's account page: the player types the partner-game account number and
/// confirms. The field shows its state through the "skinInput" controllers ("tabColor": pink
/// while focused, gray when empty, white otherwise; "status": focus or blur). Confirming a
/// number that is not 3 to 32 digits shows PleaseCheckTheFormat and keeps the page and the
/// text; a refused exchange shows its toast and keeps the page; an exchange that went through
/// closes the page and opens RedeemSuccessDialog. The number itself is never logged.
/// Arguments: [0] RedeemShowEntry, [1] RedeemGameType.
class RedeemInputDialog : public SkinUIDialog {
 public:
  void InitData(const EventArgs& args) override;
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;

  /// Redraws the field's pages; true when the text is a valid account number.
  bool CheckInputVal();
  /// Confirm (the button or the keyboard's Enter).
  void SubmitEv();

  bool isFocusIn = false;
  GTextInput* input() const { return _input; }
  GComponent* inputBox() const { return _inputBox; }
  const RedeemShowEntry& showEntry() const { return _showEntry; }

 private:
  GComponent* _inputBox = nullptr;
  GTextInput* _input = nullptr;
  RedeemShowEntry _showEntry;
  RedeemGameType _redeemGameType = RedeemGameType::None;
};

}  // namespace hd
