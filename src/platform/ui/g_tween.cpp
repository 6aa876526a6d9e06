/*
 * Advances property changes and delays on UI objects from one shared runner that the UI clock
 * ticks. To and Delay build an entry and Start queues it in _tweens, or in _pending while Tick is
 * looping, which Tick merges at its end. Kill and Clear mark entries dead rather than removing
 * them mid-loop, and Tick sweeps them out. The runner joins the clock on each Start and leaves it
 * once nothing is left to run.
 */
#include "platform/ui/g_tween.h"

#include <algorithm>

#include "platform/ui/g_object.h"

namespace hd {

GTween& GTween::Runner() {
  static GTween runner;
  return runner;
}

GTween::Id GTween::Start(Tween t) {
  GTween& r = Runner();
  t.id = r._nextId++;
  // Id 0 is what To and Delay return for a null target, so the counter skips it when it wraps.
  if (r._nextId == 0) r._nextId = 1;
  const Id id = t.id;
  // Tick holds a reference into _tweens, which a push_back could invalidate.
  if (r._ticking) {
    r._pending.push_back(std::move(t));
  } else {
    r._tweens.push_back(std::move(t));
  }
  UIClock::Add(&r);
  return id;
}

GTween::Id GTween::To(GObject* target, Prop prop, Vec2 to, float duration, tween::Ease ease,
                      std::function<void()> onComplete) {
  if (!target) return 0;
  Vec2 from{};
  switch (prop) {
    case Prop::Alpha:
      from = {target->alpha(), 0};
      break;
    case Prop::Scale:
      from = {target->scaleX(), target->scaleY()};
      break;
    case Prop::XY:
      from = target->xy();
      break;
    case Prop::None:
      break;
  }
  return Start({0, target->weak_from_this(), target, prop, from, to, 0, std::max(0.0f, duration),
                ease, std::move(onComplete), false});
}

GTween::Id GTween::Delay(GObject* target, float seconds, std::function<void()> onComplete) {
  if (!target) return 0;
  return Start({0,
                target->weak_from_this(),
                target,
                Prop::None,
                {},
                {},
                0,
                std::max(0.0f, seconds),
                tween::Ease::Linear,
                std::move(onComplete),
                false});
}

void GTween::Kill(const GObject* target) {
  GTween& r = Runner();
  for (auto* list : {&r._tweens, &r._pending}) {
    for (auto& t : *list) {
      if (t.raw == target) t.dead = true;
    }
  }
}

void GTween::Kill(Id id) {
  GTween& r = Runner();
  for (auto* list : {&r._tweens, &r._pending}) {
    for (auto& t : *list) {
      if (t.id == id) t.dead = true;
    }
  }
}

bool GTween::IsTweening(const GObject* target) {
  const GTween& r = Runner();
  for (const auto* list : {&r._tweens, &r._pending}) {
    for (const auto& t : *list) {
      if (t.raw == target && !t.dead) return true;
    }
  }
  return false;
}

size_t GTween::Count() {
  const GTween& r = Runner();
  size_t n = 0;
  for (const auto* list : {&r._tweens, &r._pending}) {
    n += static_cast<size_t>(
        std::count_if(list->begin(), list->end(), [](const Tween& t) { return !t.dead; }));
  }
  return n;
}

void GTween::Clear() {
  GTween& r = Runner();
  for (auto* list : {&r._tweens, &r._pending}) {
    for (auto& t : *list)
      t.dead = true;
  }
  if (!r._ticking) {
    r._tweens.clear();
    r._pending.clear();
  }
  UIClock::Remove(&r);
}

void GTween::Tick(float dt) {
  _ticking = true;
  // Index loop: callbacks may start tweens (they wait in _pending) or kill any.
  for (size_t i = 0; i < _tweens.size(); ++i) {
    Tween& t = _tweens[i];
    if (t.dead) continue;
    // The lock keeps the target alive through its setters and the callback below.
    auto target = t.target.lock();
    if (!target || target->isDisposed() || !target->onStage()) {
      t.dead = true;
      continue;
    }
    t.elapsed += dt;
    // Half a second into a two-second tween p is 0.25; a zero duration finishes on the first tick.
    const float p = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
    const float e = tween::Evaluate(t.ease, p);
    const Vec2 v{t.from.x + (t.to.x - t.from.x) * e, t.from.y + (t.to.y - t.from.y) * e};
    switch (t.prop) {
      case Prop::Alpha:
        target->SetAlpha(v.x);
        break;
      case Prop::Scale:
        target->SetScale(v.x, v.y);
        break;
      case Prop::XY:
        target->SetXY(v.x, v.y);
        break;
      case Prop::None:
        break;
    }
    // Reads the dead flag again because a setter above may have led to a Kill.
    if (p >= 1 && !_tweens[i].dead) {
      // Marked dead first, so IsTweening and Count no longer include it when the callback runs.
      _tweens[i].dead = true;
      auto cb = std::move(_tweens[i].onComplete);
      if (cb) cb();
    }
  }
  _ticking = false;
  std::erase_if(_tweens, [](const Tween& t) { return t.dead; });
  // Tweens started by callbacks join after the sweep and first advance on the next tick.
  for (auto& t : _pending) {
    if (!t.dead) _tweens.push_back(std::move(t));
  }
  _pending.clear();
  if (_tweens.empty()) UIClock::Remove(this);
}

}  // namespace hd
