// SPDX-License-Identifier: MIT
#include "ui/redeem/redeem_success_dialog.h"

#include "sdk/event_track.h"
#include "sdk/game_tag_helper.h"

namespace hd {

// Two small popups: one confirms a finished exchange, the other gives instructions. InitData must
// run before OnEnter, which reports the stored game to tracking.
void RedeemSuccessDialog::InitData(const EventArgs& args) {
  _redeemGameType = TryGetArgs<RedeemGameType>(args, 0, RedeemGameType::None);
}

void RedeemSuccessDialog::OnInit() {
  SetContentWith("Redeems", "兑换成功页面", FixMode::Center);
}

void RedeemSuccessDialog::OnEnter() {
  RedeemEventTrack::DRedeemSus(static_cast<int32_t>(_redeemGameType));
}

void RedeemSuccessDialog::InitTouchListener() {
  AddButtonClick("m_btnClose", [this] { Close(); });
  AddButtonClick("m_ok", [this] { Close(); });
}

void RedeemInfoDialog::OnInit() {
  SetContentWith("Redeems", "兑换说明页面", FixMode::Center);
}

void RedeemInfoDialog::OnEnter() {
  RedeemEventTrack::SInstructions();
}

void RedeemInfoDialog::InitTouchListener() {
  AddButtonClick("m_btnClose", [this] { Close(); });
  // This handler does not call Close, unlike the confirmation's m_ok.
  AddButtonClick("m_ok", [] { GameTagHelper::instance().Jump2EmailForReal(); });
}

}  // namespace hd
