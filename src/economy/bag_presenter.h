#pragma once

#include "framework/s_data_manager.h"
#include "framework/s_presenter.h"
#include "game/data/bag_data.h"

namespace hd {

/// Bag items and forbidden prizes, saved under "BagData".
class BagPresenter : public SPresenter {
 public:
  void OnInit() override;
  std::string_view logTag() const override { return "BagPresenter"; }

  /// The bound record option and its live record; set in OnInit.
  SDataOption<BagData>* _option = nullptr;
  BagData* _data = nullptr;
};

}  // namespace hd
