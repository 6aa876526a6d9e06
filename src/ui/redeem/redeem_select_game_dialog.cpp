// SPDX-License-Identifier: MIT
#include "ui/redeem/redeem_select_game_dialog.h"

#include <algorithm>

#include "framework/screen_registry.h"
#include "game/player.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_tween.h"
#include "redeem/diamond_icon_manager.h"
#include "sdk/event_track.h"
#include "ui/main_ui.h"
#include "ui/redeem/redeems_init_mgr.h"

namespace hd {
namespace {

/// Where the second phase puts the other tabs (centres on the 790 × 1080 board).
constexpr Vec2 kOptionalSlots[8] = {{92, 222},  {696, 221}, {93, 475},  {695, 473},
                                    {396, 352}, {92, 752},  {396, 672}, {696, 752}};
// Resting place of the main game's tab; the animation first stops 20 units off, at y 70, before
// settling here.
constexpr Vec2 kFirstPickTop{395, 50};

// A child the layout lacks is skipped, so the animation still runs without it.
void FadeTo(GComponent* content, const char* name, float alpha, float seconds) {
  if (GObject* obj = content->GetChild(name)) GTween::Alpha(obj, alpha, seconds);
}

}  // namespace

void RedeemSelectGameDialog::OnInit() {
  SetContentWith("Redeems", "选择游戏页面", FixMode::Center);
  // Fit the board to the screen.
  GRoot* root = GRoot::inst();
  // The smaller ratio wins so that the whole board fits: a root of 1580 × 1080 gives min(2, 1) =
  // 1, and one of 395 × 1080 gives 0.5.
  const float scale = std::min(root->width() / kBoardWidth, root->height() / kBoardHeight);
  SetScale(scale, scale);
}

// The phase is not kept in the dialog but read from the presenter at each call, so storing the
// first game changes what the later calls do. Without a presenter it counts as the first phase.
bool RedeemSelectGameDialog::isSelectFirst() const {
  return Player::redeem == nullptr || Player::redeem->selectGameCount() <= 0;
}

int32_t RedeemSelectGameDialog::firstSelectGameType() const {
  return Player::redeem != nullptr ? Player::redeem->firstSelectGameType() : 0;
}

// Counts the filled slots of the unsaved extra picks, where 0 means empty; the presenter's method
// of the same name counts stored games instead.
int32_t RedeemSelectGameDialog::selectGameCount() const {
  return static_cast<int32_t>(std::count_if(_selectGameList.begin(), _selectGameList.end(),
                                            [](int32_t g) { return g > 0; }));
}

void RedeemSelectGameDialog::OnEnter() {
  GComponent* content = contentPane();
  if (content == nullptr || Player::redeem == nullptr) return;
  auto* box = content->GetChildAs<GComponent>("tabBox");
  _btnSubmit = content->GetChild("btnSubmit");
  _noThanks = content->GetChild("noThanks");
  for (const GameShowEntry& entry : Player::redeem->GetAllGameShowList()) {
    auto* button = box != nullptr
                       ? box->GetChildAs<GButton>("tab_" + RedeemGameTypeName(entry.type))
                       : nullptr;
    if (button == nullptr) continue;
    // The button must not toggle itself on a tap; UpdateSelectedUI alone decides which tabs look
    // selected.
    button->SetChangeStateOnClick(false);
    button->SetSelected(false);
    _tabList.push_back({button, entry});
    const auto game = static_cast<int32_t>(entry.type);
    button->OnClick(this, [this, game] { OnTab(game); });
  }
  UpdateSelectedUI(0);
  // Has to follow the loop, because the animation walks _tabList. A page opened with a game
  // already stored starts directly in the second phase.
  if (!isSelectFirst()) ShowNextAnim();
  UpdateNoThanks();
  RedeemEventTrack::SChooseFirstGame();
}

void RedeemSelectGameDialog::InitTouchListener() {
  AddButtonClick("btnSubmit", [this] { Submit(); });
  AddButtonClick("noThanks", [this] { Skip(); });
}

// In the second phase the slots go, for taps on 3, 5, 3, 7 and 9: {3,0}, {3,5}, {0,5}, {7,5}, then
// the tip and {7,9}. Un-picking leaves a gap that the next pick fills.
void RedeemSelectGameDialog::OnTab(int32_t game) {
  if (isSelectFirst()) {
    _firstSelectGame = _firstSelectGame == game ? 0 : game;
  } else {
    auto picked = std::find(_selectGameList.begin(), _selectGameList.end(), game);
    auto empty = std::find(_selectGameList.begin(), _selectGameList.end(), 0);
    if (picked != _selectGameList.end()) {
      *picked = 0;
    } else if (empty != _selectGameList.end()) {
      *empty = game;
    } else {
      ScreenRegistry::instance().Open("BigTips", {ResultCode::RedeemSelectGameTps});
      _selectGameList[1] = game;
    }
  }
  UpdateSelectedUI(game);
}

// Stored games are drawn selected in both phases. `game` matters only in the first phase, where it
// is the tab just tapped; the second reads the slots, so callers pass 0 when no tap is involved.
void RedeemSelectGameDialog::UpdateSelectedUI(int32_t game) {
  RedeemPresenter* redeem = Player::redeem;
  const bool first = isSelectFirst();
  for (const TabMeta& tab : _tabList) {
    const auto type = static_cast<int32_t>(tab.entry.type);
    bool selected = false;
    if (redeem != nullptr && redeem->HasSelectGame(type)) {
      selected = true;
    } else if (first) {
      // Tapping the picked tab again has already set _firstSelectGame to 0, so the tab is cleared
      // even though its type equals `game`.
      selected = _firstSelectGame > 0 && type == game;
    } else {
      selected =
          std::find(_selectGameList.begin(), _selectGameList.end(), type) != _selectGameList.end();
    }
    tab.button->SetSelected(selected);
  }
  if (_btnSubmit != nullptr) {
    // Only the first phase needs a pick; in the second, confirming with both slots empty is
    // allowed.
    const bool blocked = first && _firstSelectGame == 0;
    _btnSubmit->SetGrayed(blocked);
    _btnSubmit->SetTouchable(!blocked);
  }
}

void RedeemSelectGameDialog::Submit() {
  RedeemPresenter* redeem = Player::redeem;
  if (redeem == nullptr) return;
  if (isSelectFirst()) {
    const int32_t game = _firstSelectGame;
    // Must come before the redraws below: they ask the presenter for the phase and the main game,
    // and draw the second phase only once this game is stored.
    redeem->SubmitSelection(game);
    UpdateSelectedUI(0);
    ShowNextAnim();
    UpdateNoThanks();
    RedeemEventTrack::ChooseFirstGame(game);
    // Only the main game sets the icon; the extra picks in the other branch leave it alone.
    DiamondIconManager::SetGameId(RedeemGameTypeName(static_cast<RedeemGameType>(game)), true);
  } else {
    // Empty picks store nothing.
    for (int32_t game : _selectGameList) {
      if (game > 0) redeem->SubmitSelection(game);
    }
    UpdateSelectedUI(0);
    Close();
    // Close goes first because this check returns early while the choice page is still open.
    RedeemsInitMgr::CheckRedeemGuideReward();
  }
  redeem->OnChooseGameChanges();
}

void RedeemSelectGameDialog::Skip() {
  Close();
  RedeemsInitMgr::CheckRedeemGuideReward();
}

void RedeemSelectGameDialog::OnClose() {
  // Reports the extra picks as they stand at closing, with 0 for an empty slot, whether the page
  // was confirmed or skipped.
  RedeemEventTrack::ChooseNextGame(_selectGameList[0], _selectGameList[1]);
  if (MainUI::Instance != nullptr) MainUI::Instance->UpdateShareRewardType();
}

// Hides the button first, then in the second phase lays it out fully transparent. It accepts taps
// after 0.3 s and is fully visible 0.2 s later, at 0.5 s.
void RedeemSelectGameDialog::UpdateNoThanks() {
  if (_noThanks == nullptr) return;
  _noThanks->SetVisible(false);
  _noThanks->SetAlpha(0);
  _noThanks->SetTouchable(false);
  if (isSelectFirst()) return;
  _noThanks->SetVisible(true);
  // A local copy lets the delayed calls capture the button rather than the dialog.
  GObject* noThanks = _noThanks;
  GTween::Delay(noThanks, 0.3f, [noThanks] {
    noThanks->SetTouchable(true);
    GTween::Alpha(noThanks, 1, 0.2f);
  });
}

void RedeemSelectGameDialog::ShowNextAnim() {
  GComponent* content = contentPane();
  if (content == nullptr) return;
  RedeemEventTrack::SChooseNextGame();
  const int32_t firstGame = firstSelectGameType();
  if (Controller* c = content->GetController("tab")) c->SetSelectedPage("optional");
  FadeTo(content, "bg", 0.3f, 0.1f);
  FadeTo(content, "m_title", 0.3f, 0.1f);
  FadeTo(content, "m_info", 0, 0.1f);
  // Counts only the tabs given a slot, so the main game leaves no hole: if it is third in the
  // list, the fourth tab takes slot 2.
  size_t k = 0;
  for (const TabMeta& tab : _tabList) {
    GButton* button = tab.button;
    if (static_cast<int32_t>(tab.entry.type) == firstGame) {
      // Keeps the stored main game out of OnTab, which would otherwise put it in an extra slot.
      button->SetTouchable(false);
      GTween::To(button, GTween::Prop::XY, {kFirstPickTop.x, kFirstPickTop.y + 20}, 0.3f);
      GTween::To(button, GTween::Prop::Scale, {1.2f, 1.2f}, 0.3f);
      GTween::Delay(button, 0.3f, [button] {
        GTween::To(button, GTween::Prop::Scale, {1, 1}, 0.2f);
        GTween::To(button, GTween::Prop::XY, kFirstPickTop, 0.3f);
      });
      GTween::Delay(content, 0.7f, [content] {
        FadeTo(content, "bg", 1, 0.1f);
        FadeTo(content, "m_title", 1, 0.1f);
      });
      continue;
    }
    // Tabs beyond the eighth slot stay where they are.
    if (k >= std::size(kOptionalSlots)) continue;
    const Vec2 slot = kOptionalSlots[k++];
    // The other tabs jump to one common point and fade out in 0.2 s; at 0.7 s they fly out to
    // their slots, arriving at 1 s.
    button->SetXY(397, 284);
    GTween::Alpha(button, 0, 0.2f);
    GTween::Delay(button, 0.7f, [button, slot] {
      GTween::To(button, GTween::Prop::XY, slot, 0.3f);
      GTween::To(button, GTween::Prop::Scale, {0.8f, 0.8f}, 0.3f);
      GTween::Alpha(button, 1, 0.3f);
    });
  }
}

}  // namespace hd
