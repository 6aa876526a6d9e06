#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "gameplay/game_ui_ports.h"

namespace hd {

/// Starting point of an autoplay run on a fresh save.
struct AutoplayOptions {
  /// The diamond balance set so that diamondRatio starts here (1/10000 of the target).
  std::optional<double> startDiamondRatio;
  /// Balls in stock at the start; without it the new-player gift is granted as the HUD does.
  std::optional<int32_t> startBalls;
};

/// A player for headless runs: taps whenever a shot is allowed, takes the out-of-balls
/// rewarded video while today's allowance lasts (and otherwise waits for the refill), lets
/// slot spins run for a while and finish, drops slot prizes and declines re-spin offers.
/// It stands in for the dialogs (ISceneDialogs) while installed. Main thread only.
class AutoplayBot final : public ISceneDialogs {
 public:
  /// How long a slot spin's reels run before they report their end, seconds.
  static constexpr float kSpinSeconds = 3.0f;

  /// Sets up the fresh save and installs the bot as the scene's dialogs. Call after the root's
  /// CheckInit and MainScene::Load.
  void Begin(const AutoplayOptions& options);
  /// Once per frame, after the frame ran.
  void Tick();
  /// From now on the bot throws no more balls; it still finishes slot spins and answers the
  /// dialogs (the end of a run, while what is in flight settles).
  void StopThrowing() { _throwing = false; }
  /// Uninstalls (also in the destructor).
  void End();
  /// How the bot taps the shoot button: BasketManager::Shoot by default; the window taps the
  /// HUD's shoot area through its mouse events instead.
  void SetShooter(std::function<void()> shoot) { _shoot = std::move(shoot); }
  ~AutoplayBot() override { End(); }

  int64_t spinsStarted() const { return _spinsStarted; }
  int64_t videoRefills() const { return _videoRefills; }
  int64_t taps() const { return _taps; }

  // ISceneDialogs
  void OpenNoBallBuy() override;
  void OpenNoBallCnt() override {}
  void OpenSkinChipReward(std::function<void()> onClose) override;
  void OpenBanditPrize(int32_t winId) override;
  void OpenTipSlot() override;
  void OpenEvaluate(int32_t /*from*/) override {}
  void StartSkinChipGuide() override {}
  void BigTips(ResultCode /*code*/) override {}

 private:
  void Shoot();

  std::function<void()> _shoot;
  bool _installed = false;
  bool _throwing = true;
  bool _videoPending = false;
  double _spinEndsAt = -1;
  int64_t _spinsStarted = 0;
  int64_t _videoRefills = 0;
  int64_t _taps = 0;
};

}  // namespace hd
