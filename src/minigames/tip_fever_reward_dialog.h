// SPDX-License-Identifier: MIT
#pragma once

#include "framework/s_dialog.h"
#include "sdk/video_btn_statics.h"

namespace hd {

class Controller;
struct AdPointId;

/// The end of a fever: shows what the fever paid (FeverCoin gold, FeverDiamond cash) and
/// offers to pay it once more, for one of the day's free uses ("FreeBtn", page "Free") or a
/// rewarded advert ("PlayBtn", page "Play"). Declining ("thanksBtn", shown after 2 s) closes it
/// with the fever interstitial, or with the rating prompt on the first fever reward. Once the
/// payout began every button is ignored; the dialog closes itself 2 s later.
class TipFeverRewardDialog : public SDialog {
 public:
  static constexpr float kThanksDelay = 2.0f;
  static constexpr float kClickInterval = 1.0f;
  /// From the payout's start to the flight, and to the dialog's close.
  static constexpr float kFlightDelay = 0.6f;
  static constexpr float kCloseDelay = 2.0f;
  /// The rating prompt opens this long after it was found due.
  static constexpr float kEvaluateDelay = 0.5f;

  TipFeverRewardDialog();
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

  bool payoutStarted() const { return _flyPar; }
  /// When the rating prompt is due for the first fever reward: marks it, opens it 0.5 s later
  /// and returns true.
  static bool CheckEvaluate();

 private:
  void Payout();

  VideoBtnStatics _videoBtnStatics;
  const AdPointId* _adVideo;
  GObject* noThanksBtn = nullptr;
  Controller* _btnCtrl = nullptr;
  GObject* _multipleText1 = nullptr;
  GObject* _multipleText2 = nullptr;
  bool _flyPar = false;
};

}  // namespace hd
