// SPDX-License-Identifier: MIT
#include "ui/redeem/redeem_input_dialog.h"

#include "framework/s_dialog_manager.h"
#include "framework/screen_registry.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_text_input.h"
#include "redeem/account_number.h"
#include "ui/redeem/redeem_success_dialog.h"

namespace hd {
namespace {

// Takes the account number for one catalogue entry and submits the exchange. The entry and game
// arrive through InitData, and the input's events keep isFocusIn current and repaint the box
// through CheckInputVal. The button and the keyboard's submit both end in SubmitEv, which
// validates, calls the presenter and swaps this dialog for the success page.
void SelectPage(GComponent* com, std::string_view controller, std::string_view page) {
  if (com == nullptr) return;
  if (Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

}  // namespace

void RedeemInputDialog::InitData(const EventArgs& args) {
  _showEntry = TryGetArgs<RedeemShowEntry>(args, 0, RedeemShowEntry{});
  _redeemGameType = TryGetArgs<RedeemGameType>(args, 1, RedeemGameType::None);
}

void RedeemInputDialog::OnInit() {
  SetContentWith("Redeems", "兑换-提交页面", FixMode::Center);
}

void RedeemInputDialog::OnEnter() {
  GComponent* content = contentPane();
  if (content == nullptr) return;
  _inputBox = content->GetChildAs<GComponent>("skinInput");
  _input = _inputBox != nullptr ? _inputBox->GetChildAs<GTextInput>("input") : nullptr;
  if (auto* icon = content->GetChildAs<GLoader>("skinIcon"))
    icon->SetURL("ui://Redeems/titleIcon_" + RedeemGameTypeName(_redeemGameType));
  if (_input != nullptr) {
    // Only the event names are logged: the typed text is the player's account number.
    _input->On(UIEvent::Changed, this, [this] {
      Util::LogDebug("_inputs", "ChangedEv");
      // Typing counts as having focus too, so the box looks focused after a change even if no
      // FocusIn came first.
      isFocusIn = true;
      CheckInputVal();
    });
    _input->On(UIEvent::FocusIn, this, [this] {
      Util::LogDebug("_inputs", "FocusInEv");
      isFocusIn = true;
      CheckInputVal();
    });
    _input->On(UIEvent::FocusOut, this, [this] {
      Util::LogDebug("_inputs", "FocusOutEv");
      isFocusIn = false;
      CheckInputVal();
    });
    _input->On(UIEvent::Submit, this, [this] {
      Util::LogDebug("_inputs", "SubmitEv");
      SubmitEv();
    });
  }
  CheckInputVal();
}

void RedeemInputDialog::InitTouchListener() {
  AddButtonClick("m_btnClose", [this] { Close(); });
  AddButtonClick("m_ok", [this] { SubmitEv(); });
}

// Repaints the box and also reports whether the text is a valid account number; the event handlers
// use only the repainting. Focus wins over content for the colour: pink while focused, otherwise
// gray when empty and white when filled.
bool RedeemInputDialog::CheckInputVal() {
  const std::string text = _input != nullptr ? _input->text() : std::string();
  SelectPage(_inputBox, "tabColor", isFocusIn ? "pink" : (text.empty() ? "gray" : "white"));
  SelectPage(_inputBox, "status", isFocusIn ? "focus" : "blur");
  return IsValidAccountNumber(text);
}

void RedeemInputDialog::SubmitEv() {
  // Clearing the flag first makes the check below draw the box as blurred, also when submitting
  // sends no FocusOut.
  isFocusIn = false;
  if (!CheckInputVal()) {
    ScreenRegistry::instance().Open("BigTips", {ResultCode::PleaseCheckTheFormat});
    return;
  }
  RedeemPresenter* redeem = Player::redeem;
  if (redeem == nullptr) return;
  const ResultCode r = redeem->DoRedeem(_showEntry.redeemId, _input->text());
  // A refused exchange shows its result code as a tip and leaves the dialog open, with the typed
  // number still in place for another try.
  if (r != ResultCode::Ok) {
    ScreenRegistry::instance().Open("BigTips", {r});
    return;
  }
  // The game is copied before Close so that opening the success page does not depend on this
  // dialog's members afterwards.
  const RedeemGameType game = _redeemGameType;
  Close();
  SDialogManager::instance().OpenDialog<RedeemSuccessDialog>(game);
}

}  // namespace hd
