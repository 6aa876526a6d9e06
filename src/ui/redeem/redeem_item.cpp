// SPDX-License-Identifier: MIT
#include "ui/redeem/redeem_item.h"

#include "economy/reward_presenter.h"
#include "framework/s_dialog_manager.h"
#include "framework/screen_registry.h"
#include "game/player.h"
#include "platform/log.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_progress_bar.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_manager.h"
#include "sdk/event_track.h"
#include "services/language_mgr.h"
#include "ui/redeem/redeem_input_dialog.h"

namespace hd {

// Draws one exchangeable reward as a progress bar, an icon, a face value and a button, and starts
// the exchange when the button is tapped. Create builds the component from the game's own package
// item, ConstructExtension looks up its children, and Init then supplies the entry that the
// drawing and the button work on. UpdateUi draws from the stored copy of that entry, while Refresh
// replaces the copy first. DoRedeem exchanges nothing itself: it asks the presenter for permission
// and passes the entry and the game on to the input page.
std::shared_ptr<RedeemItem> RedeemItem::Create(RedeemGameType game) {
  const std::string url = std::string(UI_URL) + RedeemGameTypeName(game);
  GObjectPtr obj =
      UIPackage::CreateObjectFromURL(url, [] { return std::make_shared<RedeemItem>(); });
  auto item = std::dynamic_pointer_cast<RedeemItem>(obj);
  if (!item) log::Error("RedeemItem: no item " + url);
  return item;
}

void RedeemItem::ConstructExtension() {
  GLabel::ConstructExtension();
  _btnRedeem = GetChild("btnRedeem");
  if (_btnRedeem != nullptr) _btnRedeem->OnClick(this, [this] { DoRedeem(); });
  _bar = GetChildAs<GProgressBar>("bar");
  _barTitle = _bar != nullptr ? _bar->GetChildAs<GTextField>("m_title") : nullptr;
}

void RedeemItem::Init(const RedeemShowEntry& showEntry, RedeemGameType game) {
  // The entry is copied, so its target and progress change only through Refresh, while the current
  // counts are read live from the presenters at each redraw.
  _showEntry = showEntry;
  _redeemGameType = game;
  UpdateUi();
  LanguageMgr::AddObserver(this, false);
  DiamondIconManager::Register(this);
}

void RedeemItem::Refresh() {
  if (Player::redeem == nullptr) return;
  // The entry is looked up again by its redeemId; when the presenter returns none, the old copy
  // stays and is redrawn.
  if (auto entry = Player::redeem->GetRedeemShowEntry(_showEntry.redeemId)) _showEntry = *entry;
  UpdateUi();
}

void RedeemItem::UpdateUi() {
  RedeemPresenter* redeem = Player::redeem;
  RewardPresenter* reward = Player::reward;
  // These stand when no case below matches; a known type whose presenter is null shows 0 against
  // its real target.
  std::string count = "0";
  std::string maxCount = "0";
  switch (_showEntry.outType) {
    case OutType::Task:
      count = std::to_string(redeem != nullptr ? redeem->TaskTargetVal() : 0);
      maxCount = std::to_string(_showEntry.collectTarget);
      break;
    case OutType::Diamond:
      count = reward != nullptr ? reward->diamondString() : "0";
      maxCount = RewardPresenter::ToDiamondString(_showEntry.collectTarget);
      break;
    case OutType::Gold:
      count = reward != nullptr ? reward->goldString() : "0";
      maxCount = RewardPresenter::ToGoldString(_showEntry.collectTarget);
      break;
  }
  if (_barTitle != nullptr)
    _barTitle->SetVar("count", count).SetVar("maxCount", maxCount).FlushVars();
  if (_bar != nullptr) {
    // progress is a fraction, so 0.25 sets the bar to 25 and 1 sets it to 100.
    _bar->SetValue(_showEntry.progress * 100);
    if (auto* icon = _bar->GetChildAs<GLoader>("icon")) {
      icon->SetURL(_showEntry.tabIcon);
      if (_showEntry.outType == OutType::Task) {
        icon->SetPivot(0.7f, 0.5f, true);
        icon->SetAlign(AlignType::Right, icon->verticalAlign());
        icon->SetScale(2, 2);
      }
    }
  }
  if (GObject* addText = GetChild("addText")) {
    std::string value = "+";
    value +=
        std::to_string(_showEntry.GetRewardValWithGameID(static_cast<int32_t>(_redeemGameType)));
    addText->SetText(value);
  }
  // The task reward can be taken once: once its order exists the item goes away.
  if (_showEntry.outType == OutType::Task && _showEntry.progress >= 1 && redeem != nullptr &&
      redeem->HasRedeemOut(OutType::Task)) {
    if (_btnRedeem != nullptr) _btnRedeem->SetVisible(false);
    SetVisible(false);
    SetTouchable(false);
    SetAlpha(0);
  }
}

void RedeemItem::DoRedeem() {
  RedeemPresenter* redeem = Player::redeem;
  if (redeem == nullptr) return;
  const ResultCode r = redeem->AllowDoRedeem(_showEntry.redeemId);
  const auto outType = static_cast<int32_t>(_showEntry.outType);
  // Both outcomes are tracked, with true marking a refusal; the presenter's code goes to BigTips
  // as the reason to show.
  if (r != ResultCode::Ok) {
    RedeemEventTrack::CRedeem(outType, true);
    ScreenRegistry::instance().Open("BigTips", {r});
    return;
  }
  RedeemEventTrack::CRedeem(outType, false);
  SDialogManager::instance().OpenDialog<RedeemInputDialog>(_showEntry, _redeemGameType);
}

}  // namespace hd
