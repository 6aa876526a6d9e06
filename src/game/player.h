#pragma once

#include <cstdint>
#include <memory>

#include "framework/s_player.h"
#include "game/game_sdk_data.h"

namespace hd {

class GamePresenter;
class RewardPresenter;
class AdPresenter;
class RedeemPresenter;
class BagPresenter;
class CalculatePresenter;
class SkinChipPresenter;

/// The game's root as every room sees it: the seven presenters (registered in a fixed order
/// before the root exists), the shot counters, the SDK switches and the entry into the main
/// scene. What reaches the rooms above the records (creating the presenters, attaching the
/// managers, the shot rules) is the root's wiring, `GameRoot` in `src/root/`, installed once
/// at start-up through InstallWiring. Main thread only.
class Player : public SPlayer {
 public:
  /// How the root is made; `GameRoot::Wire()` installs it.
  struct Wiring {
    /// Creates and registers the seven presenters in their fixed order and sets the pointers.
    void (*createPresenters)() = nullptr;
    /// Creates the root object.
    std::unique_ptr<Player> (*createRoot)() = nullptr;
    /// Destroys the seven presenters, last registered first (tests).
    void (*destroyPresenters)() = nullptr;
  };
  /// Installs the wiring; Instance() and EnsurePresenters() use it from then on.
  static void InstallWiring(const Wiring& wiring);

  /// The root, created on first use (after the presenters are registered). The wiring must be
  /// installed first.
  static Player& Instance();
  /// True once Instance() has created the root.
  static bool HasInstance();
  /// Destroys the root and the seven presenters and forgets the SDK switches (tests); the next
  /// Instance() builds them afresh. The framework's presenter list is cleared separately
  /// (SPlayer::ResetForTests), after this.
  static void ResetForTests();

  // The presenters, created and registered in this order when the type is first used.
  static GamePresenter* game;
  static RewardPresenter* reward;
  static AdPresenter* ad;
  static RedeemPresenter* redeem;
  static BagPresenter* bag;
  static CalculatePresenter* calc;
  static SkinChipPresenter* skinChip;
  /// Creates and registers the seven presenters once; Instance() calls it first.
  static void EnsurePresenters();

  /// The current SDK switches; a default record until the first sync.
  static GameSdkData& gameSdkData();
  static bool isShowRealMoney() { return gameSdkData().openMoney; }
  /// Replaces the switches; ignored before initialisation. Emits OnMoneySwitchChange when
  /// `openMoney` changes.
  void UpdateGameSDKData(const GameSdkData& data);

  /// Shot results reported by the scene. A perfect or good shot also counts toward fever.
  virtual void AddPerfect() = 0;
  virtual void AddGood() = 0;
  void AddMiss();
  void AddError();
  /// Extends (true) or breaks (false) the run of perfect shots toward a dollar ball.
  virtual void AddPerfectContinue(bool state) = 0;
  /// A drop ball fell into hole `index`: multiplier × the unit value (gold, or diamond atoms
  /// for a dollar ball) joins the fever totals during fever and flies to the balance through
  /// the HUD (GameUiPorts; without a HUD straight into the currency presenter's delayed add).
  virtual void AddCurrency(bool isDollar, int32_t index) = 0;

  /// The main scene is shown: every presenter's EnterMainScene, in order.
  static void EnterMainScene();

  SDataManager* CreateDataManager() override;
  SJsonMeta* CreateJsonMeta() override;

  int32_t ball_perfect = 0;
  int32_t ball_good = 0;
  int32_t ball_miss = 0;
  int32_t ball_error = 0;
  int32_t ball_continue = 0;
  int32_t _prefectCnt = 0;

 protected:
  Player() = default;
};

}  // namespace hd
