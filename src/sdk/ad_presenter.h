#pragma once

#include "framework/s_data_manager.h"
#include "framework/s_presenter.h"
#include "game/data/ad_data.h"

namespace hd {

/// Advert counters and pacing, saved under "AdData".
class AdPresenter : public SPresenter {
 public:
  void OnInit() override;
  std::string_view logTag() const override { return "AdPresenter"; }

  /// The bound record option and its live record; set in OnInit.
  SDataOption<AdData>* _option = nullptr;
  AdData* _data = nullptr;
};

}  // namespace hd
