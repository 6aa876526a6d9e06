#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/s_dialog.h"
#include "ui/dialogs/offer_dialog.h"

namespace hd {

/// The out-of-balls offer (content "TipNoBallBuy", advert point VIDEO_GET_BALL, controller
/// "c1": "Play", "All", "Dollar"; close "Bg.exit"), opened when a throw finds no ball and the
/// offer can still be paid today. It gives `adRewardBasketball` balls with the HUD's
/// flying-ball effect.
class TipNoBallBuyDialog final : public OfferDialog {
 public:
  TipNoBallBuyDialog();

 protected:
  OfferPage ChoosePage(const ValidAdCountResult& uses) const override {
    return ChooseBallOfferPage(uses);
  }
  void FillTexts(int32_t totalRemain) override;
  void Grant() override;
};

/// Nothing left to get today (content "TipNoBallCnt"): the time to the new day as "HH:mm:ss",
/// refreshed every second on the shared timer ("TipNoBallCntDialog_Cnt"); it closes itself
/// when two seconds or less remain. "Bg.exit" and "Got" close it.
class TipNoBallCntDialog final : public SDialog {
 public:
  static constexpr std::string_view kTimerKey = "TipNoBallCntDialog_Cnt";

  /// Seconds as "HH:mm:ss" (hours beyond 99 keep all their digits; negative reads 0).
  static std::string Clock(int64_t seconds);

  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void OnClose() override;
  void InitTouchListener() override;

 private:
  void Refresh();
};

}  // namespace hd
