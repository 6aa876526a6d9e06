// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/math.h"
#include "platform/tween/tween.h"

namespace hd {

class GObject;

/// UI animation as small action values: build them first, then run them on a UI object.
///
///     tw::RunTween(panel, tw::Sequence({tw::AlphaTo(0.2f, 1), tw::Delay(0.5f),
///                                       tw::Callback([this] { OnShown(); })}));
///
/// Every running animation is tied to its target: when the target leaves the stage, all of
/// its animations stop without completing (their callbacks never run). Two clocks:
/// - RunTween: the tween library's clock, which keeps running while a dialog pauses the game;
/// - RunTweenX: the game clock, advanced by the root (UpdateTweenX) only while the game runs,
///   so these animations freeze under a dialog and resume where they were.
/// Main thread only.
class tw {
 public:
  using Ease = tween::Ease;

  enum class Kind : uint8_t {
    MoveTo,
    MoveBy,
    ScaleTo,
    RotateTo,
    AlphaTo,
    Shake,
    BezierFromTo,
    Delay,
    Callback,
    RemoveSelf,
    Sequence,
  };

  /// One action. A plain value: it may be copied, kept, and run several times.
  struct TWAction {
    Kind kind = Kind::Delay;
    float _duration = 0;
    Ease _ease = Ease::Linear;
    /// Plays in total: 0 and 1 mean once, -1 until the target leaves the stage.
    int32_t _loop = 0;
    float _delay = 0;

    /// Move target or offset (x, y), scale (x, y, z), rotation in degrees or alpha (x),
    /// shake strength (x).
    Vec3 _value;
    /// Bézier path: from x, y, to x, y, length1, height1, length2, height2, dir.
    float _path[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::function<void()> _callback;
    std::vector<TWAction> _actions;

    TWAction& SetDelay(float delay) {
      _delay = delay;
      return *this;
    }
    TWAction& SetLoop(int32_t loop) {
      _loop = loop;
      return *this;
    }
  };

  // -- Builders ----------------------------------------------------------------------------
  static TWAction MoveTo(float duration, float x, float y, Ease ease = Ease::Linear);
  static TWAction MoveTo(float duration, Vec2 pos, Ease ease = Ease::Linear);
  static TWAction MoveBy(float duration, float x, float y, Ease ease = Ease::Linear);
  /// The same scale on both axes.
  static TWAction ScaleTo(float duration, float scale, Ease ease = Ease::Linear);
  /// UI objects are flat: `scaleZ` is kept in the action but not applied.
  static TWAction ScaleTo(float duration, float scaleX, float scaleY, float scaleZ,
                          Ease ease = Ease::Linear);
  static TWAction RotateTo(float duration, float rotation, Ease ease = Ease::Linear);
  /// Always linear: `ease` is accepted and ignored.
  static TWAction AlphaTo(float duration, float alpha, Ease ease = Ease::Linear);
  /// Shakes the position by up to `strength` units, 10 vibrations, fading out, back to the
  /// start at the end.
  static TWAction Shake(float duration, float strength, Ease ease = Ease::Linear);
  /// Moves along the cubic Bézier curve from (fromX, fromY) to (toX, toY); the control points
  /// lie at fractions `length` of the way and `height` of its length to the side (`dir` < 0
  /// mirrors the side).
  static TWAction BezierFromTo(float duration, float fromX, float fromY, float toX, float toY,
                               float length1, float height1, float length2, float height2,
                               float dir);
  static TWAction Delay(float duration);
  static TWAction Callback(std::function<void()> callback);
  static TWAction Callback(float duration, std::function<void()> callback);
  /// Disposes the target after `duration` seconds.
  static TWAction RemoveSelf(float duration);
  static TWAction Sequence(std::vector<TWAction> actions);
  static TWAction Sequence(std::initializer_list<TWAction> actions) {
    return Sequence(std::vector<TWAction>(actions));
  }

  // -- Running -----------------------------------------------------------------------------
  /// Starts `action` on `target` on the tween library's clock. Empty for a null or disposed
  /// target.
  static tween::Tween RunTween(GObject* target, const TWAction& action);
  /// Starts `action` on `target` on the game clock.
  static tween::Tween RunTweenX(GObject* target, const TWAction& action);
  /// Stops every animation of `target` on both clocks without completing them.
  static void StopAllTween(GObject* target);
  /// Advances the game clock; the root calls it every frame while the game runs.
  static void UpdateTweenX(float dt);

  /// Running animations of `target` on the library clock and on the game clock.
  static int CountTweens(const GObject* target);
  static int CountTweensX(const GObject* target);
  /// Game-clock animations in the shared ordered list.
  static int gameClockCount();
  /// Targets with running animations.
  static int targetCount();

  /// The point at progress `t` of the Bézier path of a BezierFromTo action.
  static Vec2 BezierPoint(const TWAction& bezier, float t);

  /// Stops everything and forgets every target (tests, shutdown).
  static void Reset();
};

}  // namespace hd
