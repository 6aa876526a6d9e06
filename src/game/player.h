#pragma once

#include <cstdint>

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

/// The game's root: owns the seven presenters (registered in a fixed order before the root
/// exists), the shot counters, the SDK switches and the entry into the main scene.
/// Main thread only.
class Player : public SPlayer {
 public:
  /// The root, created on first use (after the presenters are registered).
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

  /// Shot results reported by the scene.
  void AddPerfect();
  void AddGood();
  void AddMiss();
  void AddError();
  /// Extends (true) or breaks (false) the run of perfect shots toward a dollar ball.
  void AddPerfectContinue(bool state);
  /// A drop ball fell into hole `index`: multiplier × the unit value (gold, or diamond atoms
  /// for a dollar ball) joins the fever totals during fever and flies to the balance through
  /// the HUD (GameUiPorts; without a HUD straight into the currency presenter's delayed add).
  void AddCurrency(bool isDollar, int32_t index);

  /// The main scene is shown: every presenter's EnterMainScene, in order.
  static void EnterMainScene();

  void OnInit() override;
  SDataManager* CreateDataManager() override;
  SJsonMeta* CreateJsonMeta() override;

  int32_t ball_perfect = 0;
  int32_t ball_good = 0;
  int32_t ball_miss = 0;
  int32_t ball_error = 0;
  int32_t ball_continue = 0;
  int32_t _prefectCnt = 0;

 protected:
  void AttachPersistentManagers(GameObject& persistent) override;

 private:
  Player() = default;
  void FeverCheck();
  /// Reports the dollar ball to analytics.
  void OnDollarBallGranted();
};

}  // namespace hd
