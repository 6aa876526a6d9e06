// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/s_timer.h"
#include "framework/tw.h"
#include "platform/ui/g_button.h"

namespace hd {

/// The lucky star: a bubble that floats around the main screen now and then. A click opens a
/// skin-chip reward over the three partner games (free the first time in a player's life, for a
/// rewarded video later); left alone for 10 s it disappears. The static part schedules the
/// stars: the first after StartShowInterval seconds of running game, the next one
/// AgainShowInterval seconds after a star was missed or its reward closed; at most one at a
/// time and kDailyLimit a day, none while real money is hidden, the SDK's
/// showSkinStarInterval is 0 or skin chips are off. Main thread only.
class SkinChipLuckyStar : public GButton {
 public:
  static constexpr int32_t kDailyLimit = 20;
  /// Screen units per second along the path.
  static constexpr float kSpeed = 300;
  static constexpr float kLifeSeconds = 10;
  static constexpr float kCheckEvery = 0.3f;
  static constexpr const char* kUrl = "ui://SkinChip/气泡钻石组件";

  /// The star on screen, or null.
  static SkinChipLuckyStar* CurrentStar;
  static int32_t StartShowInterval;
  static int32_t AgainShowInterval;

  /// The schedule's private timers, advanced every frame once EnterMainScene ran.
  static STimer& timer();
  /// Starts the schedule; stars are added to `parent` (the HUD's root component).
  static void EnterMainScene(GComponent* parent);
  /// A new star may be created now.
  static bool AllowAppear();
  /// A star may stay on screen and its reward may be opened.
  static bool AllowShow();
  /// Creates a star in `parent` when allowed.
  static void CheckShow(GComponent* parent);
  /// Starts the wait for the next star; nothing is created once `parent` is gone.
  static void CheckAgainShow(std::weak_ptr<GObject> parent);
  /// Forgets the schedule and any star (tests).
  static void ResetForTesting();

  /// One lap's time without the closing leg.
  float flyDuration() const;
  const std::array<Vec2, 6>& flyPointList() const { return _flyPointList; }
  bool isDisappear() const { return _isDisappear; }
  void OnClickStar();
  /// Removes the star: way 1 clicked, 0 missed or no longer allowed.
  void Disappear(int32_t way);

 private:
  void Build(GComponent* parent);
  void OnShow();
  /// Removes the star at the next 0.3 s check at which it is no longer allowed.
  void CheckAllowedLater();
  tw::TWAction Bounce();

  std::array<Vec2, 6> _flyPointList{};
  std::array<float, 6> _flyTime{};
  bool _isDisappear = false;
  bool _allowCollide = true;
  std::weak_ptr<GObject> _parent;
};

}  // namespace hd
