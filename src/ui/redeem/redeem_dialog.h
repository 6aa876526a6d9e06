// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include "framework/s_dialog.h"
#include "redeem/redeem_presenter.h"

namespace hd {

class GList;
class GObject;
class GTextField;
class RedeemItem;

/// The full-screen redeem page: the three partner-game tabs of the redeem presenter (the
/// middle one, the main game, selected on opening; the selected tab grows as it nears the
/// centre), one box of catalogue items per game, the balances, the instructions button, and
/// the second part of the redeem tutorial (steps 2001 to 2003), which starts 0.75 s after
/// opening while the tutorial is not finished. Items redraw after every exchange. Main thread
/// only.
class RedeemDialog : public SDialog {
 public:
  /// One game tab.
  struct TopItem {
    RedeemGameType redeemGameType = RedeemGameType::None;
    int32_t index = 0;
    GObject* obj = nullptr;
  };

  /// The page opened last (null once it is gone).
  static inline RedeemDialog* instance = nullptr;
  /// The tab list scrolls by this many units per tab.
  static constexpr float kTabScrollStep = 358;

  ~RedeemDialog() override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

  /// Selects the tab of `game` and shows its box.
  void SetTopItemGameId(RedeemGameType game);
  /// Tab looks: "tabActive", scale, scroll to the selected one.
  void UpdateTopListItem();
  /// The selected tab's size follows its distance to the list's centre.
  void DoSpecialEffect();
  void InitRedeemList();
  /// Starts the tutorial's page steps when they are due.
  void CheckRedeemGuide();
  /// Every item re-reads its entry (after an exchange).
  void UpdateAllItem();

  RedeemGameType selectedRedeemGameId() const { return _selectedRedeemGameId; }
  const std::vector<GameShowEntry>& gameList() const { return _gameList; }
  const std::vector<TopItem>& topItems() const { return _topItemList; }
  const std::vector<std::shared_ptr<RedeemItem>>& items() const { return _itemList; }
  /// The items of one game's box, in list order.
  std::vector<RedeemItem*> ItemsOf(RedeemGameType game) const;

  GObject* diamondIcon = nullptr;
  GObject* goldCoinIcon = nullptr;
  GTextField* diamondTextField = nullptr;
  GTextField* goldTextField = nullptr;

 private:
  void InitValUi();
  void SetGuideButtonsTouchable(bool touchable);

  std::vector<GameShowEntry> _gameList;
  GList* _topList = nullptr;
  std::vector<TopItem> _topItemList;
  std::vector<std::shared_ptr<RedeemItem>> _itemList;
  RedeemGameType _selectedRedeemGameId = RedeemGameType::None;
  const TopItem* _selectedItem = nullptr;
  GObject* _goldLabel = nullptr;
  GObject* _diamondLabel = nullptr;
};

}  // namespace hd
