// SPDX-License-Identifier: MIT
#pragma once

#include "sdk/i_share.h"

namespace hd {

/// The share component off the phone: both switches open, fixed reward values.
class ShareDefaultProxy final : public IShare {
 public:
  void OnGameInit() override {}
  void CheckShare() override {}
  /// Reports (RewardAnim, 2, 100.0, 1, true, true, 100.0) to the registered action.
  void EnterShare(int32_t from) override;
  void SetShareAppSwitch(bool) override {}
  /// Keeps the action and reports (StateChage, 2, 100.0, 1, true, true, 100.0) at once.
  void AddFissionAppListener(ShareAction action) override;
  void setMainGameAndBaseWithdrawThreshold(int32_t, double, double) override {}
  void setFissionGameWithIDs(const std::vector<int32_t>&) override {}
  std::string_view ProxyName() const override { return "default"; }

 private:
  ShareAction _action;
};

}  // namespace hd
