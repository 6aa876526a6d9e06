// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "redeem/redeem_presenter.h"
#include "ui/redeem/redeems_ui_dialog.h"

namespace hd {

class GButton;
class GObject;

/// The partner-game choice, in two phases. First (no game stored yet): the player picks the
/// main game (tapping it again un-picks it; confirm stays grey until one is picked), which is
/// stored in the middle slot and becomes "SelectMainGameId". Second: the main game moves to
/// the top and the player picks up to two more (a third pick shows RedeemSelectGameTps and
/// replaces the second), confirms or skips; both close the page and go on to the newcomer
/// reward. The board is laid out at 790 × 1080 and scaled to the screen.
class RedeemSelectGameDialog : public RedeemsUIDialog {
 public:
  struct TabMeta {
    GButton* button = nullptr;
    GameShowEntry entry;
  };

  static constexpr float kBoardWidth = 790;
  static constexpr float kBoardHeight = 1080;

  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  void OnClose() override;

  /// A tap on the tab of `game`.
  void OnTab(int32_t game);
  void UpdateSelectedUI(int32_t game);
  void Submit();
  void Skip();
  void ShowNextAnim();
  void UpdateNoThanks();

  /// No game stored yet.
  bool isSelectFirst() const;
  int32_t firstSelectGameType() const;
  int32_t selectGameCount() const;
  int32_t firstSelectGame() const { return _firstSelectGame; }
  const std::array<int32_t, 2>& selectGameList() const { return _selectGameList; }
  const std::vector<TabMeta>& tabList() const { return _tabList; }

 private:
  std::vector<TabMeta> _tabList;
  int32_t _firstSelectGame = 0;
  std::array<int32_t, 2> _selectGameList{0, 0};
  GObject* _btnSubmit = nullptr;
  GObject* _noThanks = nullptr;
};

}  // namespace hd
