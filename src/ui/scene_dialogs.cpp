// SPDX-License-Identifier: MIT
#include "ui/scene_dialogs.h"

#include <algorithm>
#include <cmath>

#include "framework/screen_registry.h"
#include "game/player.h"
#include "gameplay/ball_data.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "ui/main_ui.h"

namespace hd {
namespace {

// Turns the scene's dialog requests and the HUD's screen slots into lookups by name in the
// ScreenRegistry. Install connects both sides: it registers the shared instance with GameUiPorts
// and fills the empty slots of MainUI::screens. Requests whose outcome the game depends on check
// the result of Open and finish the work themselves when it fails.
bool Open(std::string_view name, const EventArgs& args = NoArgs()) {
  return ScreenRegistry::instance().Open(name, args);
}

/// A HUD screen that opens the registered screen `name`; empty when the build has none, so
/// the HUD keeps its own stand-in (the redeem start-up's order).
std::function<void()> Screen(const char* name) {
  // The registry is asked when the slot is filled, not when the screen is opened, so screens must
  // be registered before Install runs. The returned function keeps only the pointer, so the name
  // must outlive it, as the string literals in Install do.
  if (!ScreenRegistry::instance().Has(name)) return {};
  return [name] { Open(name); };
}

const char* PropDialogOf(HudProp prop) {
  switch (prop) {
    case HudProp::Enlarge:
      return "TipEnlargeDialog";
    case HudProp::Clear:
      return "TipClearDialog";
    case HudProp::Light:
      return "TipLightDialog";
  }
  return "";
}

}  // namespace

SceneDialogs& SceneDialogs::instance() {
  static SceneDialogs dialogs;
  return dialogs;
}

void SceneDialogs::Install() {
  GameUiPorts::SetDialogs(&instance());
  // Only the screens nobody installed yet: a test (or a part) that put its own keeps it.
  MainUIScreens& s = MainUI::screens;
  auto fill = [](auto& slot, auto screen) {
    if (!slot) slot = std::move(screen);
  };
  fill(s.openSetting, Screen("SettingDialog"));
  fill(s.openRedeem, Screen("RedeemDialog"));
  fill(s.openTipFever, Screen("TipFeverDialog"));
  fill(s.openFeverReward, Screen("TipFeverRewardDialog"));
  fill(s.openGuide, Screen("GuideDialog"));
  fill(s.openTestPanel, Screen("TestPanel"));
  fill(s.startRedeemEntry, Screen("RedeemsInitMgr"));
  fill(s.startSkinChipEntry, Screen("SkinChipInitMgr"));
  fill(s.luckyStarEnter, Screen("LuckyStarEnterMain"));
  // This slot and bigTips are filled without asking the registry, so a missing screen shows up
  // only when the request is made.
  fill(s.openProp, [](HudProp prop) { Open(PropDialogOf(prop), {prop}); });
  fill(s.bigTips, [](ResultCode code) { Open("BigTips", {code}); });
}

void SceneDialogs::OpenNoBallBuy() {
  Open("TipNoBallBuyDialog");
}

void SceneDialogs::OpenNoBallCnt() {
  Open("TipNoBallCntDialog");
}

void SceneDialogs::OpenSkinChipReward(std::function<void()> onClose) {
  // The callback runs here only if the dialog didn't open; an empty one is skipped.
  if (!Open("SkinChipRewardDialog", {onClose}) && onClose) onClose();
}

void SceneDialogs::OpenBanditPrize(int32_t winId) {
  if (!Open("BanditPrizeDialog", {winId})) PayBanditPrizeWithoutDialog(winId);
}

void SceneDialogs::OpenTipSlot() {
  if (!Open("TipSlotDialog") && Player::game != nullptr) Player::game->OnSlotAgainShowFinish();
}

void SceneDialogs::OpenEvaluate(int32_t from) {
  Open("EvaluateDialog", {from});
}

void SceneDialogs::StartSkinChipGuide() {
  Open("SkinChipGuideDialog");
}

void SceneDialogs::BigTips(ResultCode code) {
  Open("BigTips", {code});
}

void SceneDialogs::PayBanditPrizeWithoutDialog(int32_t winId) {
  GamePresenter* game = Player::game;
  BasketManager* shooter = BasketManager::Instance();
  // Without a game there are no waiting counts to release, so nothing is dropped either.
  if (game == nullptr) return;
  const float nan = std::nanf("");
  const int32_t gold = GamePresenter::GoldBallsOf(winId);
  const int32_t blue = GamePresenter::BlueBallsOf(winId);
  if (shooter != nullptr && gold > 0) shooter->AddDrop(BallTypeEm::GoldBall, gold, nan, 0.1f, 0);
  if (shooter != nullptr && blue > 0) shooter->AddDrop(BallTypeEm::DollarBall, blue, nan, 0.1f, 0);
  // The counts are lowered even without a basket manager, and never below zero: 2 waiting minus a
  // prize of 3 leaves 0.
  game->SetWaitSlotGoldBall(std::max(0, game->waitSlotGoldBall() - gold));
  game->SetWaitSlotBlueBall(std::max(0, game->waitSlotBlueBall() - blue));
}

}  // namespace hd
