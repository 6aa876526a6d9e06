// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/g_button.h"
#include "redeem/redeem_presenter.h"

namespace hd {

class GProgressBar;
class GTextField;

/// One catalogue entry in one partner game's box of the redeem page: the progress bar with
/// "count/maxCount", the out-type icon, the face value in that game ("addText") and the
/// button that starts the exchange. A taken task entry hides itself for good. Built from
/// "ui://Redeems/兑换-item-diamond-" + the game's code. Main thread only.
class RedeemItem : public GLabel {
 public:
  static constexpr std::string_view UI_URL = "ui://Redeems/兑换-item-diamond-";

  /// A new item of `game`'s look, or null when the package has no such item (logged).
  static std::shared_ptr<RedeemItem> Create(RedeemGameType game);

  void ConstructExtension() override;
  /// Shows `showEntry` for `game` and registers the item for language and region looks.
  void Init(const RedeemShowEntry& showEntry, RedeemGameType game);
  /// Redraws from the stored entry.
  void UpdateUi();
  /// Re-reads the entry from the presenter and redraws (after an exchange).
  void Refresh();
  /// The item's button: refused exchanges show their toast, allowed ones open the input.
  void DoRedeem();

  const RedeemShowEntry& showEntry() const { return _showEntry; }
  RedeemGameType redeemGameType() const { return _redeemGameType; }
  GObject* btnRedeem() const { return _btnRedeem; }

 private:
  RedeemShowEntry _showEntry;
  RedeemGameType _redeemGameType = RedeemGameType::None;
  GObject* _btnRedeem = nullptr;
  GProgressBar* _bar = nullptr;
  GTextField* _barTitle = nullptr;
};

}  // namespace hd
