#pragma once

#include <cstdint>

#include "game/player.h"

namespace hd {

/// The root's wiring: creates the seven presenters in their fixed order, attaches the
/// persistent managers (the SDK's main-thread queue, sound, vibration), starts the SDK on
/// init, and applies the shot rules that reach the gameplay and the HUD. Every room below
/// reaches it only as `Player`. Main thread only.
class GameRoot final : public Player {
 public:
  /// Installs the wiring into `Player` and registers every screen room's screens; call once at
  /// start-up before the first Player::Instance() (the executables and the test main do).
  /// Creates no presenter and no root yet.
  static void Wire();

  void OnInit() override;
  void AddPerfect() override;
  void AddGood() override;
  void AddPerfectContinue(bool state) override;
  void AddCurrency(bool isDollar, int32_t index) override;

 protected:
  void AttachPersistentManagers(GameObject& persistent) override;

 private:
  static void CreatePresenters();
  static void DestroyPresenters();
  void FeverCheck();
  /// Reports the dollar ball to analytics.
  void OnDollarBallGranted();
};

}  // namespace hd
