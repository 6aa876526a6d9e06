// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/s_timer.h"

namespace hd {

class GComponent;
class GObject;
class GTextField;

/// The HUD's two balance counters (gold, diamonds): they roll to a new balance instead of
/// jumping, and a burst of twenty spinning icons flies to them for larger rewards. Follows the
/// currency presenter's events and the root's per-frame update from construction to
/// destruction (the HUD owns it). Main thread only.
///
/// A counter with icons or a roll in flight (`flyCount` > 0) ignores the plain change event:
/// the arriving icons roll it instead, so it never jumps ahead of the animation.
class RewardRefreshAnimation {
 public:
  enum class AnimationType : int32_t { Gold = 0, Diamond = 1, MaxCount = 2 };
  static constexpr float kRollSeconds = 0.5f;
  static constexpr int32_t kFlyIcons = 20;

  struct AnimationEntry {
    int64_t curValue = 0;
    int64_t startValue = 0;
    int64_t targetValue = 0;
    int64_t deltaValue = 0;
    double passTime = 0;
    double duration = 0;
    bool running = false;
    bool isValueChange = false;
    int32_t flyCount = 0;
    bool isUpdateValueWith10000 = false;
  };

  /// Where the icons of the burst fly and which texts copy the counters while the redeem
  /// screen is open (set by that screen; empty: the HUD's own icons).
  struct RedeemMirror {
    std::function<GObject*(AnimationType)> targetIcon;
    std::function<void(const std::string& gold, const std::string& diamond)> copyTexts;
  };
  static inline RedeemMirror redeemMirror;

  RewardRefreshAnimation(GTextField* goldText, GTextField* diamondText, GObject* goldIcon,
                         GObject* diamondIcon);
  ~RewardRefreshAnimation();
  RewardRefreshAnimation(const RewardRefreshAnimation&) = delete;
  RewardRefreshAnimation& operator=(const RewardRefreshAnimation&) = delete;

  /// One frame: the private timer, the rolls, the texts.
  void Update(float dt);
  void ShowNumberRoll(AnimationType type);
  void ShowFlyEffect(AnimationType type);
  /// An icon or roll arrived: tick sound and vibration, roll to the balance.
  void OnFlyAnimationFinish(AnimationType type);

  const AnimationEntry& entry(AnimationType type) const { return _entries[Index(type)]; }
  /// What a counter shows for `value` (gold with separators, diamonds from atoms).
  static std::string Format(AnimationType type, int64_t value);
  /// The value a roll shows `passTime` into it.
  static int64_t RollValue(const AnimationEntry& e);

 private:
  static size_t Index(AnimationType type) { return static_cast<size_t>(type); }
  static int64_t Balance(AnimationType type);
  void OnBalanceChanged(AnimationType type);
  void SetText(AnimationType type);
  void LaunchIcon(AnimationType type, int32_t i);

  std::array<AnimationEntry, 2> _entries;
  std::array<GTextField*, 2> _texts{};
  std::array<GObject*, 2> _icons{};
  /// Holds the burst's icons in the top layer; disposed with the animation, which stops their
  /// flights before their callbacks could reach a destroyed animation.
  std::shared_ptr<GComponent> _flyLayer;
  STimer _timer;
};

}  // namespace hd
