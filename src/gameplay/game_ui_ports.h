// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "game/result_code.h"
#include "platform/math.h"

namespace hd {

/// The page of the floating result label shown once per throw.
enum class ShootResultPage { Miss, Good, Prefect };

/// What the shooting scene asks of the main HUD: the seven hole multipliers, the flying
/// numbers that credit a hole's pay-out, the item flight, and the result label.
/// Main thread only.
class IMainHud {
 public:
  static constexpr int32_t kHoleCount = 7;

  virtual ~IMainHud() = default;
  /// The current multiplier of hole `index` (0 for an index outside the list: a caller error,
  /// logged).
  virtual int32_t Multiplier(int32_t index) = 0;
  /// Redraws all seven multipliers when forced or when the dollar-ball state changed.
  virtual void RefreshAllMul(bool force, bool isDollarBall) = 0;
  /// Redraws one multiplier (indexes outside the list are ignored).
  virtual void RefreshMul(int32_t index, bool isDollarBall) = 0;
  /// Flies `value` gold (AddCoin) or diamond atoms (AddDollar) from hole `index` to its
  /// counter; the amount joins the delayed balance at once and is credited when it lands.
  virtual void AddCoin(int32_t index, int64_t value) = 0;
  virtual void AddDollar(int32_t index, int64_t value) = 0;
  /// Flies an item's picture to the bag button.
  virtual void FlyItem(int32_t itemId) = 0;
  /// The result label at the ball's world position; `streak` is shown on a perfect.
  virtual void ShowShootResult(ShootResultPage page, int32_t streak, Vec3 worldPosition) = 0;
  /// The HUD's fever effect over the holes.
  virtual void ShowFeverEffect(bool /*on*/) {}
};

/// The dialogs and toasts the scene opens. With none installed the requests are logged and
/// dropped (headless runs decide for themselves, see AutoplayBot).
class ISceneDialogs {
 public:
  virtual ~ISceneDialogs() = default;
  virtual void OpenNoBallBuy() = 0;
  virtual void OpenNoBallCnt() = 0;
  /// The free skin-chip reward of a slot win; `onClose` runs when the dialog closes.
  virtual void OpenSkinChipReward(std::function<void()> onClose) = 0;
  virtual void OpenBanditPrize(int32_t winId) = 0;
  virtual void OpenTipSlot() = 0;
  virtual void OpenEvaluate(int32_t from) = 0;
  /// The skin-chip guide for a player who has not seen it.
  virtual void StartSkinChipGuide() = 0;
  virtual void BigTips(ResultCode code) = 0;
};

/// Multipliers and credits without a HUD: the multipliers follow the HUD's rules (blue table
/// while a dollar drop ball is in play, gold otherwise) and the flying number's credit goes
/// straight to the currency presenter's delayed add. Used until a HUD installs itself.
class HeadlessHud final : public IMainHud {
 public:
  int32_t Multiplier(int32_t index) override;
  void RefreshAllMul(bool force, bool isDollarBall) override;
  void RefreshMul(int32_t index, bool isDollarBall) override;
  void AddCoin(int32_t index, int64_t value) override;
  void AddDollar(int32_t index, int64_t value) override;
  void FlyItem(int32_t /*itemId*/) override {}
  void ShowShootResult(ShootResultPage page, int32_t streak, Vec3 worldPosition) override;

  const std::array<int32_t, kHoleCount>& mulList() const { return _mulList; }
  /// Pages shown so far (tests).
  int64_t shownResults() const { return _shownResults; }

 private:
  void EnsureDrawn();
  static int32_t DrawOne();

  std::array<int32_t, kHoleCount> _mulList{};
  bool _drawn = false;
  bool _curDollarMul = false;
  int64_t _shownResults = 0;
};

/// Where the scene finds the HUD and the dialogs. The HUD slot falls back to a shared
/// HeadlessHud, so the credit path always exists; the dialog slot may be empty.
class GameUiPorts {
 public:
  static IMainHud& hud() { return s_hud != nullptr ? *s_hud : headlessHud(); }
  static ISceneDialogs* dialogs() { return s_dialogs; }
  static void SetHud(IMainHud* hud) { s_hud = hud; }
  static void SetDialogs(ISceneDialogs* dialogs) { s_dialogs = dialogs; }
  static HeadlessHud& headlessHud();

 private:
  static inline IMainHud* s_hud = nullptr;
  static inline ISceneDialogs* s_dialogs = nullptr;
};

}  // namespace hd
