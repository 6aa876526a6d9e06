#pragma once

#include <string_view>

#include "sdk/game_ad_delegate_helper.h"

namespace hd {

/// The button set an offer shows for today's allowance of its advert point.
enum class OfferPage {
  /// A free use is left: the free button, with a finger hint.
  Free,
  /// Nothing is left today: no button.
  None,
  /// Adverts only.
  Play,
  /// Adverts and diamonds.
  Both,
  /// Diamonds only.
  Coin,
};

/// The prop offers' rule: free first; then nothing left; then adverts (alone or with diamonds);
/// then diamonds. An allowance with uses left but none of any kind (which the counts never
/// give) shows no button, like an exhausted one.
OfferPage ChoosePropOfferPage(const ValidAdCountResult& uses);

/// The ball offer's rule: it has no free use and is opened only while it can be paid, so it
/// is adverts (alone or with diamonds) or diamonds.
OfferPage ChooseBallOfferPage(const ValidAdCountResult& uses);

/// "Free", "None", "Play", "Both", "Coin" (logs and tests).
std::string_view OfferPageName(OfferPage page);

}  // namespace hd
