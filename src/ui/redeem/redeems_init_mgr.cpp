// SPDX-License-Identifier: MIT
#include "ui/redeem/redeems_init_mgr.h"

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "game/player.h"
#include "platform/ui/g_component.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/diamond_text_replace.h"
#include "redeem/redeem_presenter.h"
#include "sdk/game_statistics_helper.h"
#include "ui/main_ui.h"
#include "ui/redeem/redeem_dialog.h"
#include "ui/redeem/redeem_guide_dialog.h"
#include "ui/redeem/redeem_guide_reward_dialog.h"
#include "ui/redeem/redeem_select_game_dialog.h"

namespace hd {
namespace {

// Ties the redeem button to the HUD and walks a new player through the introduction one screen at
// a time. InitRedeemButton binds the button and subscribes to game choice and money switch
// changes, then starts the chain: game choice, newcomer reward, first tutorial step, HUD check.
// Each check either opens its screen or passes control to the next, and closing a screen resumes
// the chain. The weak pointers to the HUD are the only state kept here; progress is read from the
// presenter.
constexpr int32_t kRedeemButtonIndex = 9;
constexpr int32_t kHudStep = 1001;

/// A choice of partner games is still owed to this player.
bool ChoiceDue() {
  RedeemPresenter* redeem = Player::redeem;
  return redeem != nullptr && !redeem->HasSelectGame() && redeem->IsShowSelectGame() &&
         !DiamondIconManager::IsAttributionUser();
}

void HudNewPlayerCheck() {
  if (MainUI::Instance != nullptr) MainUI::Instance->CheckNewPlayer();
}

}  // namespace

// The temporary shared pointer ends with the call, so the result is valid only while the HUD
// itself holds the component; use it at once and do not store it.
GComponent* RedeemsInitMgr::mainUiView() {
  return s_mainUiView.lock().get();
}

GObject* RedeemsInitMgr::BtnRedeem() {
  return s_btnRedeem.lock().get();
}

void RedeemsInitMgr::InitRedeemButton(MainUI& mainUi) {
  GComponent* view = mainUi.ui();
  GObject* button = view != nullptr ? view->GetChild("btnRedeem") : nullptr;
  // Cleared first, so a HUD without a view or button leaves null here instead of a pointer to an
  // earlier one.
  s_mainUiView.reset();
  s_btnRedeem.reset();
  if (view != nullptr) s_mainUiView = std::static_pointer_cast<GComponent>(view->shared());
  if (button != nullptr) {
    s_btnRedeem = button->shared();
    button->OnClick(&mainUi, [] {
      GameStatisticsHelper::instance().ClickMainSceneButton(kRedeemButtonIndex);
      SDialogManager::instance().OpenDialog<RedeemDialog>();
    });
  }
  if (Player::redeem != nullptr)
    Player::redeem->listener.OnChooseGameChanges(&mainUi, [] { UpdateRedeemUi(); });
  SPlayer::listener().OnMoneySwitchChange(&mainUi, [] {
    UpdateRedeemUi();
    CheckIsShowSelectGame();
  });
  UpdateRedeemUi();
  CheckIsShowSelectGame();
  CheckRedeemGuideReward();
}

void RedeemsInitMgr::UpdateRedeemUi() {
  if (GObject* button = BtnRedeem()) button->SetVisible(Player::isShowRealMoney());
  if (GComponent* view = mainUiView()) {
    DiamondIconManager::Register(view);
    DiamondTextReplace::RefreshText();
  }
}

void RedeemsInitMgr::CheckIsShowSelectGame() {
  if (!Player::isShowRealMoney()) return;
  if (!ChoiceDue()) {
    CheckRedeemGuideReward();
    return;
  }
  SDialogManager& dialogs = SDialogManager::instance();
  // The choice does not open over another dialog; it joins the wait list instead.
  if (dialogs.hasAnyDialog()) {
    dialogs.AddDialogToWaitList(
        [] { SDialogManager::instance().OpenDialog<RedeemSelectGameDialog>(); });
    return;
  }
  dialogs.OpenDialog<RedeemSelectGameDialog>();
}

void RedeemsInitMgr::CheckRedeemGuideReward() {
  RedeemPresenter* redeem = Player::redeem;
  if (!Player::isShowRealMoney() || redeem == nullptr) return;
  // ChoiceDue also covers a choice still on the wait list, when HasDialog does not find it yet.
  if (SDialogManager::instance().HasDialog<RedeemSelectGameDialog>() || ChoiceDue()) return;
  if (redeem->isReceiveGuideVal()) {
    CheckNewPlayerRedeemGuide();
    return;
  }
  // A repeated check finds the dialog open and adds nothing to it.
  SDialogManager& dialogs = SDialogManager::instance();
  if (dialogs.HasDialog<RedeemGuideRewardDialog>()) return;
  dialogs.OpenDialog<RedeemGuideRewardDialog>()->AddOnClose([] { CheckNewPlayerRedeemGuide(); });
}

void RedeemsInitMgr::CheckNewPlayerRedeemGuide() {
  const int32_t stored = Player::redeem != nullptr ? Player::redeem->guideId() : 0;
  // 0 means no step is stored and becomes 1001, which opens the guide; a stored 2004 or -1 goes
  // straight to the HUD check.
  const int32_t g = stored == 0 ? kHudStep : stored;
  if (g > kHudStep || g < 0) {
    // No step on the HUD: the shooting tutorial must not wait for one that never opens.
    HudNewPlayerCheck();
    return;
  }
  SDialogManager& dialogs = SDialogManager::instance();
  if (dialogs.HasDialog<RedeemGuideDialog>()) return;
  // The HUD check waits for the guide to close, so the two tutorials do not run together.
  dialogs.OpenDialog<RedeemGuideDialog>(g)->AddOnClose([] { HudNewPlayerCheck(); });
}

}  // namespace hd
