#pragma once

#include <functional>

namespace hd {

/// Off the phone in the window, an advert shows as a stand-in card (item "AdStandIn" of
/// package "Main") on the top UI layer for kSeconds, so a player sees where an advert would
/// run: "Advert", the seconds left and a close cross. Running to its end completes the advert
/// (a rewarded video pays); the cross closes it early, which pays nothing and says so with a
/// toast. Headless runs install nothing and their adverts complete at once. Main thread only.
class AdStandIn {
 public:
  static constexpr float kSeconds = 2.0f;

  /// Makes the card the off-device SDK's advert stage.
  static void Install();
  static void Uninstall();
  /// Shows one advert (what the stage does).
  static void Show(bool rewarded, std::function<void()> finished);
};

}  // namespace hd
