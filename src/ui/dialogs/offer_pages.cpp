/*
 * Maps an allowance to a button set through ordered tests, where the first match wins, without
 * changing any state.
 */
#include "ui/dialogs/offer_pages.h"

namespace hd {

OfferPage ChoosePropOfferPage(const ValidAdCountResult& uses) {
  if (uses.validFreeCount > 0) return OfferPage::Free;
  if (uses.totalRemain <= 0) return OfferPage::None;
  // With no free use, 3 uses remaining and 2 adverts, a purchase count of 0 gives Play and 1 gives
  // Both.
  if (uses.validAdCount > 0) return uses.validBuyCount <= 0 ? OfferPage::Play : OfferPage::Both;
  if (uses.validBuyCount > 0) return OfferPage::Coin;
  return OfferPage::None;
}

OfferPage ChooseBallOfferPage(const ValidAdCountResult& uses) {
  if (uses.validAdCount > 0) return uses.validBuyCount <= 0 ? OfferPage::Play : OfferPage::Both;
  // Without adverts the answer is Coin, whatever the purchase count says.
  return OfferPage::Coin;
}

std::string_view OfferPageName(OfferPage page) {
  switch (page) {
    case OfferPage::Free:
      return "Free";
    case OfferPage::None:
      return "None";
    case OfferPage::Play:
      return "Play";
    case OfferPage::Both:
      return "Both";
    case OfferPage::Coin:
      return "Coin";
  }
  return "None";
}

}  // namespace hd
