// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "ui/redeem/redeems_ui_dialog.h"

namespace hd {

class GObject;

/// The newcomer reward: shows the tuning's guideReward diamonds; closing the page (its
/// "btnClaim") grants them once, with the flying effect, and marks the reward as received.
class RedeemGuideRewardDialog : public RedeemsUIDialog {
 public:
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  void OnClose() override;

  int64_t guideRewardDiamondCount() const { return _guideRewardDiamondCount; }

 private:
  GObject* _valText = nullptr;
  int64_t _guideRewardDiamondCount = 0;
  bool _claimed = false;
};

}  // namespace hd
