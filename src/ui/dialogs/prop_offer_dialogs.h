#pragma once

#include "ui/dialogs/offer_dialog.h"

namespace hd {

/// The clear-the-baffle offer (content "TipClear", advert point VIDEO_CLEAR, controller "c1":
/// "Free", "None", "Play", "Double", "Coin"; close "n1.exit"). Using it hides the baffle and
/// starts the baffle cooldown; it does not open while that cooldown runs.
class TipClearDialog final : public OfferDialog {
 public:
  TipClearDialog();

 protected:
  bool Refused() const override;
  void FillTexts(int32_t totalRemain) override;
  void Grant() override;
};

/// The bigger-basket offer (content "TipEnlarge", VIDEO_ENLARGE, controller "button_state":
/// "free", "no", "ad", "all", "buy"; close "Bg.exit"). Using it enlarges the basket and
/// starts the enlarge cooldown.
class TipEnlargeDialog final : public OfferDialog {
 public:
  TipEnlargeDialog();

 protected:
  bool Refused() const override;
  void FillTexts(int32_t totalRemain) override;
  void Grant() override;
};

/// The light-a-hole offer (content "TipLight", VIDEO_LIGHT, controller "c1" as the clear
/// offer; close "Bg.exit"). Using it starts the light cooldown and flies a light beam to an
/// unlit hole.
class TipLightDialog final : public OfferDialog {
 public:
  TipLightDialog();

 protected:
  bool Refused() const override;
  void FillTexts(int32_t totalRemain) override;
  void Grant() override;
};

}  // namespace hd
