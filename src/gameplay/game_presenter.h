#pragma once

#include "framework/s_data_manager.h"
#include "framework/s_presenter.h"
#include "game/data/game_data.h"

namespace hd {

/// Shooting state: ball stock, fever, props and the slot-spin state. Shares "GameData" with
/// RewardPresenter.
class GamePresenter : public SPresenter {
 public:
  void OnInit() override;
  std::string_view logTag() const override { return "GamePresenter"; }

  /// The bound record option and its live record; set in OnInit.
  SDataOption<GameData>* _option = nullptr;
  GameData* _data = nullptr;
};

}  // namespace hd
