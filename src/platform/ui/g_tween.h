#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/tween/ease.h"
#include "platform/ui/ui_clock.h"

namespace hd {

class GObject;

/// The UI package's own small tweens: alpha, scale, position or a plain delay on a UI object,
/// on the UI clock (GRoot::Update), so they run while the game is paused. A tween lives while
/// its target is on the stage; if the target leaves it first, the tween is dropped without
/// completing. Main thread only.
class GTween final : private UITicker {
 public:
  enum class Prop : uint8_t { Alpha, Scale, XY, None };
  using Id = uint32_t;

  /// Tweens `prop` of `target` from its value now to `to` (alpha uses `to.x`) over `duration`.
  static Id To(GObject* target, Prop prop, Vec2 to, float duration,
               tween::Ease ease = tween::Ease::Linear, std::function<void()> onComplete = {});
  static Id Alpha(GObject* target, float to, float duration,
                  std::function<void()> onComplete = {}) {
    return To(target, Prop::Alpha, {to, 0}, duration, tween::Ease::Linear, std::move(onComplete));
  }
  /// Calls `onComplete` after `seconds`, unless the target left the stage.
  static Id Delay(GObject* target, float seconds, std::function<void()> onComplete);
  /// Stops the target's tweens (their callbacks do not run).
  static void Kill(const GObject* target);
  static void Kill(Id id);
  static bool IsTweening(const GObject* target);
  static size_t Count();
  /// Drops every tween (tests, shutdown).
  static void Clear();

 private:
  struct Tween {
    Id id;
    std::weak_ptr<GObject> target;
    const GObject* raw;
    Prop prop;
    Vec2 from, to;
    float elapsed, duration;
    tween::Ease ease;
    std::function<void()> onComplete;
    bool dead;
  };
  static GTween& Runner();
  static Id Start(Tween t);
  void Tick(float dt) override;

  std::vector<Tween> _tweens;
  std::vector<Tween> _pending;
  bool _ticking = false;
  Id _nextId = 1;
};

}  // namespace hd
