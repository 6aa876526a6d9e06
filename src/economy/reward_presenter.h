#pragma once

#include "framework/s_data_manager.h"
#include "framework/s_presenter.h"
#include "game/data/game_data.h"

namespace hd {

/// The currencies: gold, diamond and cash balances. Shares "GameData" with GamePresenter.
class RewardPresenter : public SPresenter {
 public:
  void OnInit() override;
  std::string_view logTag() const override { return "RewardPresenter"; }

  /// The bound record option and its live record; set in OnInit.
  SDataOption<GameData>* _option = nullptr;
  GameData* _data = nullptr;
};

}  // namespace hd
