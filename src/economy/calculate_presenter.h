#pragma once

#include "framework/s_presenter.h"

namespace hd {

/// Reward calculation from the tuning tables and the progress ratios. Keeps no record.
class CalculatePresenter : public SPresenter {
 public:
  void OnInit() override;
  std::string_view logTag() const override { return "CalculatePresenter"; }
};

}  // namespace hd
