#pragma once

#include "framework/s_data_manager.h"
#include "framework/s_presenter.h"
#include "game/data/redeem_data.h"

namespace hd {

/// Redeem progress, partner-game choice and local order records, saved under "RedeemData".
class RedeemPresenter : public SPresenter {
 public:
  void OnInit() override;
  std::string_view logTag() const override { return "RedeemPresenter"; }

  /// The bound record option and its live record; set in OnInit.
  SDataOption<RedeemData>* _option = nullptr;
  RedeemData* _data = nullptr;
};

}  // namespace hd
