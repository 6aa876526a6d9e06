#pragma once

#include "framework/s_data_manager.h"
#include "framework/s_presenter.h"
#include "game/data/skin_chip_data.h"

namespace hd {

/// Skin-chip collection per partner game and skin, saved under "SkinChipData".
class SkinChipPresenter : public SPresenter {
 public:
  void OnInit() override;
  std::string_view logTag() const override { return "SkinChipPresenter"; }

  /// The bound record option and its live record; set in OnInit.
  SDataOption<SkinChipData>* _option = nullptr;
  SkinChipData* _data = nullptr;
};

}  // namespace hd
