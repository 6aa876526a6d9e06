// SPDX-License-Identifier: MIT
#pragma once

#include "framework/s_dialog.h"
#include "sdk/video_btn_statics.h"

namespace hd {

struct AdPointId;

/// The offer after a losing spin: watch a rewarded advert to spin once more for free
/// ("PlayBtn"), or decline ("thanksBtn", shown after 2 s). However it closes, the game
/// presenter learns that the offer is over, unless the advert bought the free spin.
class TipSlotDialog : public SDialog {
 public:
  static constexpr float kThanksDelay = 2.0f;

  TipSlotDialog();
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
  void OnClose() override;

 private:
  void OnVideoReward(const AdPointId* point);

  VideoBtnStatics _videoBtnStatics;
  const AdPointId* _adVideo;
  GObject* noThanksBtn = nullptr;
  bool _spinAgain = false;
};

}  // namespace hd
