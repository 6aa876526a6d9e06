// SPDX-License-Identifier: MIT
#include "ui/redeem/redeem_dialog.h"

#include <cmath>

#include "economy/reward_presenter.h"
#include "framework/s_dialog_manager.h"
#include "game/player.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_list.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/g_tween.h"
#include "sdk/event_track.h"
#include "ui/redeem/partner_game_names.h"
#include "ui/redeem/redeem_guide_dialog.h"
#include "ui/redeem/redeem_item.h"
#include "ui/redeem/redeem_success_dialog.h"

namespace hd {
namespace {

// Builds and runs the redeem page. OnInit fetches the game list, and OnEnter turns it into tabs,
// selects one and fills a box of items per game, so the list has to be there first. Each selection
// goes through SetTopItemGameId, which records the choice and lets UpdateTopListItem and
// DoSpecialEffect restyle the tabs. A delayed check then starts or resumes the tutorial, with the
// close and info buttons locked until it is up. The presenter's listener refreshes the items after
// a cash-out and is removed on exit.
constexpr float kGuideDelay = 0.75f;
// Stored steps up to and including this one count as unfinished; 2005 and 2006, which the guide
// dialog stores at its end, lie above it.
constexpr int32_t kLastPageGuideStep = 2004;

}  // namespace

RedeemDialog::~RedeemDialog() {
  // Also here: a page torn down with the UI never gets its OnExit.
  if (Player::redeem != nullptr) Player::redeem->listener.Remove(this);
  // A newer page may have taken over the pointer already, so it is cleared only while it still
  // names this one.
  if (instance == this) instance = nullptr;
}

void RedeemDialog::OnInit() {
  instance = this;
  if (Player::redeem != nullptr) _gameList = Player::redeem->GetGameShowList();
  SetContentWith("Redeems", "兑换首页", FixMode::Full);
}

void RedeemDialog::OnEnter() {
  GComponent* content = contentPane();
  if (content == nullptr) return;
  _topList = content->GetChildAs<GList>("topList");
  InitValUi();
  for (const GameShowEntry& game : _gameList) {
    GObject* obj =
        _topList != nullptr ? _topList->AddItemFromPool("ui://Redeems/兑换厂家-item") : nullptr;
    if (obj == nullptr) continue;
    obj->SetIcon("ui://Redeems/game-" + RedeemGameTypeName(game.type));
    obj->SetText(PartnerGameDisplayName(game.type));
    // The selected tab grows around its centre.
    obj->SetPivot(0.5f, 0.5f);
    // The index counts the tabs really created, not positions in _gameList, because a game whose
    // tab could not be made is skipped.
    _topItemList.push_back({game.type, static_cast<int32_t>(_topItemList.size()), obj});
    const RedeemGameType type = game.type;
    obj->OnClick(this, [this, type] { SetTopItemGameId(type); });
  }
  if (_topList != nullptr) _topList->ArrangeItems();
  // This has to wait until the loop is done: _selectedItem points into _topItemList, and a later
  // push_back could move the elements. With fewer than two tabs nothing is selected.
  if (_topItemList.size() > 1) SetTopItemGameId(_topItemList[1].redeemGameType);
  DoSpecialEffect();
  UpdateTopListItem();
  InitRedeemList();

  const auto guide =
      static_cast<uint32_t>(Player::redeem != nullptr ? Player::redeem->guideId() : 0);
  // The unsigned cast turns a negative id into a huge number (-1 becomes 4294967295), so the
  // buttons are not locked. CheckRedeemGuide returns early for such ids and would never unlock
  // them.
  if (guide <= kLastPageGuideStep) SetGuideButtonsTouchable(false);
  GTween::Delay(content, kGuideDelay, [this] { CheckRedeemGuide(); });
  RedeemEventTrack::SRedeem();
  if (Player::redeem != nullptr)
    Player::redeem->listener.OnCashOutOk(this, [this] { UpdateAllItem(); });
}

void RedeemDialog::OnExit() {
  if (Player::redeem != nullptr) Player::redeem->listener.Remove(this);
  if (instance == this) instance = nullptr;
}

void RedeemDialog::InitTouchListener() {
  AddButtonClick("blockClose", [this] { Close(); });
  AddButtonClick("redeemInfoBtn",
                 [] { SDialogManager::instance().OpenDialog<RedeemInfoDialog>(); });
}

void RedeemDialog::InitValUi() {
  GComponent* content = contentPane();
  _goldLabel = content->GetChild("goldLabel");
  _diamondLabel = content->GetChild("diamondLabel");
  // Looks up a child of a label and gives null when the label is missing or is not a component, so
  // the fields below may stay null.
  auto part = [](GObject* label, std::string_view name) -> GObject* {
    auto* com = label != nullptr ? label->As<GComponent>() : nullptr;
    return com != nullptr ? com->GetChild(name) : nullptr;
  };
  goldCoinIcon = part(_goldLabel, "icon");
  diamondIcon = part(_diamondLabel, "icon");
  goldTextField = dynamic_cast<GTextField*>(part(_goldLabel, "title"));
  diamondTextField = dynamic_cast<GTextField*>(part(_diamondLabel, "title"));
  if (RewardPresenter* reward = Player::reward) {
    if (goldTextField != nullptr) goldTextField->SetText(reward->goldString());
    if (diamondTextField != nullptr) diamondTextField->SetText(reward->diamondString());
  }
}

void RedeemDialog::SetTopItemGameId(RedeemGameType game) {
  _selectedRedeemGameId = game;
  for (const TopItem& item : _topItemList) {
    if (item.redeemGameType == game) _selectedItem = &item;
  }
  if (Controller* tabs = contentPane()->GetController("tabGame"))
    tabs->SetSelectedPage(IsPartnerGame(static_cast<int32_t>(game)) ? RedeemGameTypeName(game)
                                                                    : "");
  UpdateTopListItem();
}

void RedeemDialog::UpdateTopListItem() {
  for (const TopItem& item : _topItemList) {
    const bool selected = item.redeemGameType == _selectedRedeemGameId;
    if (auto* com = item.obj->As<GComponent>()) {
      if (Controller* c = com->GetController("tabActive"))
        c->SetSelectedPage(selected ? "show" : "hide");
    }
    const float scale = selected ? 1.2f : 1.0f;
    GTween::To(item.obj, GTween::Prop::Scale, {scale, scale}, 0.2f);
  }
  if (_topList != nullptr && _selectedItem != nullptr) {
    const int32_t index = _selectedItem->index;
    // The selected tab gets one tab to its left: index 2 scrolls to 358, index 3 to 716, while 0
    // and 1 both stay at the start.
    _topList->SetScrollPos({index >= 1 ? (index - 1) * kTabScrollStep : 0, 0});
    DoSpecialEffect();
  }
}

// Scales the selected tab by its distance from the middle of the visible part, from 1.3 at the
// centre down to 1 at one tab width away. A tab 300 wide and 75 off centre gets 1 + 0.3 * (1 -
// 0.25) = 1.225. Child positions are compared with TopItem::index, so the list must hold the tabs
// alone, in the order they were created.
void RedeemDialog::DoSpecialEffect() {
  if (_topList == nullptr) return;
  const int32_t selected = _selectedItem != nullptr ? _selectedItem->index : -1;
  const float centre = _topList->scrollPos().x + _topList->width() / 2;
  for (int32_t i = 0; i < _topList->numChildren(); ++i) {
    GObject* child = _topList->GetChildAt(i);
    const float w = child->width();
    const float c = std::fabs(centre - child->x() - w / 2);
    // The width test also keeps the division below from running with zero.
    if (c > w || i != selected || w <= 0) {
      child->SetScale(1, 1);
    } else {
      const float s = 1 + 0.3f * (1 - c / w);
      child->SetScale(s, s);
    }
  }
}

// Creates one item for every pair of catalogue entry and game. Entries form the outer loop, so
// each box receives them in catalogue order.
void RedeemDialog::InitRedeemList() {
  RedeemPresenter* redeem = Player::redeem;
  if (redeem == nullptr) return;
  const bool showAddRedeem = Player::gameSdkData().showAddRedeem;
  for (const RedeemShowEntry& entry : redeem->GetRedeemShowList()) {
    for (const GameShowEntry& game : _gameList) {
      // Turning the task entries on hides the catalogue from index 4 on.
      if (showAddRedeem && entry.index > 3) continue;
      auto* box = contentPane()->GetChildAs<GComponent>("listBox-" + RedeemGameTypeName(game.type));
      auto* list = box != nullptr ? box->GetChildAs<GList>("list") : nullptr;
      std::shared_ptr<RedeemItem> item = RedeemItem::Create(game.type);
      if (list == nullptr || !item) continue;
      list->AddChild(item);
      item->Init(entry, game.type);
      // The page keeps a shared reference of its own, which UpdateAllItem and ItemsOf work from.
      _itemList.push_back(std::move(item));
    }
  }
  // Layout runs once per box after everything has been added, instead of after each item.
  for (const GameShowEntry& game : _gameList) {
    auto* box = contentPane()->GetChildAs<GComponent>("listBox-" + RedeemGameTypeName(game.type));
    if (auto* list = box != nullptr ? box->GetChildAs<GList>("list") : nullptr)
      list->ArrangeItems();
  }
}

// A stored step of 0 starts at 2001, a step up to 2004 resumes where it was, and a negative or
// later one leaves the page alone.
void RedeemDialog::CheckRedeemGuide() {
  int32_t g = Player::redeem != nullptr ? Player::redeem->guideId() : 0;
  if (g == 0) {
    g = 2001;
  } else if (g > kLastPageGuideStep || g <= 0) {
    return;
  }
  if (GObject* guide2 = contentPane()->GetChild("guide2")) guide2->SetVisible(true);
  SDialogManager::instance().OpenDialog<RedeemGuideDialog>(g);
  // The buttons come back 0.75 s after the guide opens, about 1.5 s after the page did. They must,
  // because step 2003 waits for a tap on "blockClose".
  GTween::Delay(contentPane(), kGuideDelay, [this] { SetGuideButtonsTouchable(true); });
}

void RedeemDialog::UpdateAllItem() {
  for (const auto& item : _itemList)
    item->Refresh();
}

// The pointers are borrowed from _itemList and must not be kept beyond the page.
std::vector<RedeemItem*> RedeemDialog::ItemsOf(RedeemGameType game) const {
  std::vector<RedeemItem*> out;
  for (const auto& item : _itemList) {
    if (item->redeemGameType() == game) out.push_back(item.get());
  }
  return out;
}

void RedeemDialog::SetGuideButtonsTouchable(bool touchable) {
  for (const char* name : {"blockClose", "redeemInfoBtn"}) {
    if (GObject* obj = contentPane()->GetChild(name)) obj->SetTouchable(touchable);
  }
}

}  // namespace hd
