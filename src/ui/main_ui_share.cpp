// MainUI: the share button over the share bridge, its reward burst and the partner games it
// is told about.

#include <cmath>
#include <string>
#include <vector>

#include "framework/s_dialog_manager.h"
#include "framework/s_player.h"
#include "framework/tw.h"
#include "framework/util.h"
#include "game/player.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_tween.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"
#include "redeem/redeem_presenter.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "sdk/share_mgr.h"
#include "ui/main_ui.h"
#include "ui/main_ui_parts.h"

namespace hd {

using namespace hud;

namespace {

constexpr const char* kTag = "Fission-Game";
// The icons start 0.02 s apart, so the twentieth begins 0.38 s after the first.
constexpr int32_t kBurstIcons = 20;

std::string BalanceText(double balance) {
  return Util::NumberToString(balance, 2, true);
}

}  // namespace

void MainUI::InitShare() {
  // With the switch closed the button stays hidden until a StateChage callback opens it.
  _fissionSwitchOpen = false;
  _withdrawBalance = 0;
  // Registered before CheckShare below, so that callbacks raised from then on reach
  // OnShareCallback.
  _shareAction = GameTagHelper::instance().AddShareListener(
      [this](ShareType type, int32_t rewardType, double rewardVal, int32_t animType, bool fission,
             bool cross, double balance) {
        OnShareCallback(type, rewardType, rewardVal, animType, fission, cross, balance);
      });
  UpdateShareRewardType();
  ShareMgr::Instance().CheckShare();
  SetFissionIds();
}

// Redraws the button from _fissionSwitchOpen, _withdrawBalance and the SDK data, so those two
// fields must be set before the call. The button shows only when both the fission switch and
// openMoney are on.
void MainUI::UpdateShareRewardType() {
  if (_shareBtn == nullptr) return;
  SelectPage(_shareBtn, "type", DiamondIconManager::isMainPushGameRB() ? "rb" : "diamond");
  const bool openMoney = Player::gameSdkData().openMoney;
  const bool show = _fissionSwitchOpen && openMoney;
  // Counts only the change from hidden to shown. It has to run before SetVisible below, after
  // which the old state is lost.
  if (!_shareBtn->visible() && show) {
    GameTagHelper::instance().Statics512("s_share_icon", std::nullopt, std::nullopt, nullptr);
  }
  GameTagHelper::instance().SetShareAppSwitch(openMoney);
  _shareBtn->SetVisible(show);
  // Both variants of the button get the balance, whichever page is selected, so a later change of
  // page does not bring up an old amount.
  for (const char* sub : {"diamond", "rbcoin"}) {
    if (GObject* text = FindObj(_shareBtn, std::string(sub) + ".tvCoin"))
      text->SetText(BalanceText(_withdrawBalance));
  }
}

void MainUI::OnShareCallback(ShareType shareType, int32_t rewardType, double rewardVal,
                             int32_t animType, bool fissionSwitchOpen, bool crossSwitchOpen,
                             double withdrawBalance) {
  Util::LogDebug(kTag, "OnShareCallback, shareType=" + std::to_string(static_cast<int>(shareType)) +
                           ", rewardType=" + std::to_string(rewardType) + ", rewardVal=" +
                           std::to_string(rewardVal) + ", animType=" + std::to_string(animType) +
                           ", fissionSwitchOpen=" + (fissionSwitchOpen ? "True" : "False") +
                           ", crossSwitchOpen=" + (crossSwitchOpen ? "True" : "False") +
                           ", withdrawBalance=" + std::to_string(withdrawBalance));
  // Only StateChage stores anything; the two animation types leave the switch and the balance
  // untouched. crossSwitchOpen and animType are used in the log line alone.
  switch (shareType) {
    case ShareType::StateChage:
      _fissionSwitchOpen = fissionSwitchOpen;
      _withdrawBalance = withdrawBalance;
      UpdateShareRewardType();
      break;
    case ShareType::CoinAnim:
      // The animation is opened on both variants, so the one on screen plays whichever page is
      // selected.
      for (const char* sub : {"diamond", "rbcoin"})
        SelectPage(Find<GComponent>(_shareBtn, sub), "anim", "open");
      break;
    case ShareType::RewardAnim:
      // The burst is tried at once. A false result means a dialog is in the way, so a timer tries
      // again until ShowFissionRewardEffect gets through and removes it.
      if (!ShowFissionRewardEffect()) {
        SPlayer::timer().SetTimer(
            2,
            [] {
              // Goes through the static Instance and tests it, because the timer belongs to
              // SPlayer and may fire when there is no MainUI.
              if (MainUI::Instance != nullptr) MainUI::Instance->ShowFissionRewardEffect();
            },
            kFissionEffectKey);
      }
      // Reward type 3 also enters the share page, on a timer separate from the burst's. While a
      // dialog is open the callback returns early and leaves its timer in place; once it has
      // entered, it removes the timer.
      if (rewardType == 3) {
        SPlayer::timer().SetTimer(
            2,
            [] {
              if (SDialogManager::instance().hasAnyDialog()) return;
              Util::LogDebug(kTag, "EnterShare222=============");
              GameTagHelper::instance().EnterShare(2);
              SPlayer::timer().RemoveTimer(kEnterShare2Key);
            },
            kEnterShare2Key);
      }
      break;
  }
}

// Returns false only while a dialog is open, which tells the caller to try again. True means the
// matter is settled, even if nothing was drawn.
bool MainUI::ShowFissionRewardEffect() {
  if (SDialogManager::instance().hasAnyDialog()) {
    Util::LogDebug(kTag, "ShowFissionRewardEffect waiting");
    return false;
  }
  Util::LogDebug(kTag, "ShowFissionRewardEffect finish");
  // Removed before the checks below, so a missing icon or button ends the retries too.
  SPlayer::timer().RemoveTimer(kFissionEffectKey);
  const std::string icon = DiamondIconManager::isMainPushGameRB() ? "ui://diamond_icon/钻石旋转_rb"
                                                                  : "ui://Common/美元旋转";
  GRoot* root = GRoot::inst();
  if (UIPackage::FindItemByURL(icon) == nullptr || _shareBtn == nullptr) return true;
  const Vec2 centre{root->width() / 2, root->height() / 2};
  const Vec2 target = HudCenterOf(_shareBtn);
  for (int32_t i = 0; i < kBurstIcons; ++i) {
    // Each icon starts later and flies outward a little more slowly than the one before: the first
    // has start 0.05 and d 0.1, the last 0.43 and 0.29.
    const float start = i * 0.02f + 0.05f;
    const float d = i * 0.01f + 0.1f;
    auto holder = std::make_shared<GComponent>();
    holder->SetTouchable(false);
    holder->SetOpaque(false);
    holder->SetSize(100, 100);
    holder->SetPivot(0.5f, 0.5f, true);
    holder->SetXY(centre);
    // Hidden until its own start time; otherwise all the icons would be seen stacked at the
    // centre.
    holder->SetVisible(false);
    auto coin = std::make_shared<GLoader>();
    coin->SetURL(icon);
    coin->SetSize(100, 100);
    coin->SetPivot(0.5f, 0.5f, true);
    coin->SetXY(50, 50);
    coin->SetRotation(10.0f * RandomUtil::Range(0, 36));
    holder->AddChild(coin);
    GComponent* raw = holder.get();
    GLoader* rawCoin = coin.get();
    root->AddChild(holder);
    // The direction is a random multiple of 20 degrees. The horizontal factor of 10 against 6
    // makes the burst wider than it is tall: a draw of 10 at angle 0 lands 100 to the right, give
    // or take the small random offset.
    const float a = 20.0f * RandomUtil::Range(0, 19) * 3.14159265f / 180.0f;
    const Vec2 spread{
        centre.x + std::cos(a) * RandomUtil::Range(8, 26) * 10 + RandomUtil::Range(-10, 11),
        centre.y + std::sin(a) * RandomUtil::Range(8, 26) * 6 + RandomUtil::Range(-2, 5)};
    // Each stage starts the next from its end callback: out to the spread point, 0.8 s to the
    // share button, then fading and growing. The lambdas hold a raw pointer, which relies on the
    // root keeping the holder until the last one disposes it after 0.3 s, when the growing ends.
    GTween::Delay(raw, start, [raw, spread, target, d] {
      raw->SetVisible(true);
      GTween::To(raw, GTween::Prop::XY, spread, d + 0.2f, tween::Ease::OutQuart, [raw, target] {
        GTween::To(raw, GTween::Prop::XY, target, 0.8f, tween::Ease::OutQuart, [raw] {
          GTween::Alpha(raw, 0, 0.2f);
          GTween::To(raw, GTween::Prop::Scale, {2, 2}, 0.3f);
          GTween::Delay(raw, 0.3f, [raw] { raw->Dispose(); });
        });
      });
    });
    // The delay adds up to the end of the outward flight, so the coin turns upright during the
    // first 0.3 s of its way to the button.
    tw::RunTween(rawCoin, tw::Sequence({tw::Delay(start + d + 0.2f), tw::RotateTo(0.3f, 0)}));
  }
  return true;
}

// Passes the partner games and thresholds to the share bridge. Until the presenter reports
// isReceiveGuideVal nothing is sent, and InitShare makes only one attempt.
void MainUI::SetFissionIds() {
  RedeemPresenter* redeem = Player::redeem;
  if (redeem == nullptr || !redeem->isReceiveGuideVal()) return;
  const auto games = redeem->GetGameList();
  std::vector<int32_t> ids;
  std::string idList;
  for (RedeemGameType game : games) {
    ids.push_back(static_cast<int32_t>(game));
    // A comma goes before every id but the first, as in "3,7,9". The string serves the log alone;
    // the bridge gets the vector.
    if (!idList.empty()) idList.push_back(',');
    idList.append(std::to_string(static_cast<int32_t>(game)));
  }
  const int32_t mainGame = static_cast<int32_t>(games[1]);
  const double targetCash = static_cast<double>(RedeemPresenter::minTargetCash());
  const double targetDiamond = static_cast<double>(RedeemPresenter::minTargetDiamond());
  Util::LogDebug(kTag, "idList=" + idList);
  Util::LogDebug(kTag, "mainGameId=" + std::to_string(mainGame));
  Util::LogDebug(kTag, "targetCash=" + std::to_string(targetCash));
  Util::LogDebug(kTag, "targetDiamond=" + std::to_string(targetDiamond));
  ShareMgr& share = ShareMgr::Instance();
  share.setFissionGameWithIDs(ids);
  // The last argument is diamonds per unit of cash: 500 diamonds against 10 cash gives 50. A cash
  // target of 0 passes 0, so nothing is divided by zero.
  share.setMainGameAndBaseWithdrawThreshold(mainGame, targetCash,
                                            targetCash > 0 ? targetDiamond / targetCash : 0);
}

}  // namespace hd
