// SPDX-License-Identifier: MIT
#include "framework/tw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "platform/engine_random.h"
#include "platform/log.h"
#include "platform/ui/g_object.h"

namespace hd {

using tween::Accessor;
using tween::Tween;
using tween::TweenManager;

namespace {

// ---------------------------------------------------------------------------------------------
// Targets: the running animations of one UI object, and its leave-the-stage subscription.

struct Target {
  GObject* raw = nullptr;
  // Taken from weak_from_this; it stays empty for an object that no shared_ptr owns, and Alive
  // then relies on `raw`.
  std::weak_ptr<GObject> weak;
  bool shared = false;  // owned by a shared_ptr, so `weak` tells whether it still lives
  bool subscribed = false;
  bool pendingRelease = false;
  std::vector<Tween> tweens;   // library clock
  std::vector<Tween> tweensX;  // game clock

  // The object, when it still exists. Setters go through this, so an animation whose target
  // was destroyed without leaving the stage runs on without touching freed memory.
  GObject* Alive() const { return (!shared || !weak.expired()) ? raw : nullptr; }
  bool empty() const { return tweens.empty() && tweensX.empty(); }
};

// Everything the animations share. Tween closures hold plain Target pointers, so an entry must
// keep its address until its tweens are dead; hence the unique_ptr containers.
struct State {
  std::unordered_map<const GObject*, std::unique_ptr<Target>> targets;
  // Entries of destroyed objects whose address was reused, until their tweens are gone.
  std::vector<std::unique_ptr<Target>> orphans;
  // Repeats the handles of tweensX. Dead ones remain until UpdateTweenX or Reset drops them, so
  // readers must test IsActive.
  std::vector<Tween> gameClock;  // every game-clock animation, in start order
  std::vector<Target*> pendingRelease;
  std::vector<Tween> scratch;  // handles being stopped
  // Depth of nested Busy guards; Sweep frees a target at once only when it is zero.
  int busy = 0;
};

State& S() {
  static State state;
  return state;
}

void Release(Target* target);

// Re-entrant operations (stopping runs OnKill callbacks, which sweep) release targets only
// when the outermost one ends, so no Target is freed under a caller that still uses it.
struct Busy {
  Busy() { ++S().busy; }
  ~Busy() {
    State& s = S();
    if (--s.busy > 0) return;
    while (!s.pendingRelease.empty()) {
      Target* target = s.pendingRelease.back();
      s.pendingRelease.pop_back();
      target->pendingRelease = false;
      // A queued target may have gained a tween since, for example when its last animation ends
      // and a later callback of the same pass starts another; it then stays.
      if (target->empty()) Release(target);
    }
  }
};

// A tween of the target died: drop dead handles; forget the target once nothing runs.
void Sweep(Target* target) {
  auto dead = [](const Tween& t) { return !t.IsActive(); };
  std::erase_if(target->tweens, dead);
  std::erase_if(target->tweensX, dead);
  if (!target->empty()) return;
  State& s = S();
  if (s.busy > 0) {
    if (!target->pendingRelease) {
      target->pendingRelease = true;
      s.pendingRelease.push_back(target);
    }
    return;
  }
  Release(target);
}

// Kills the target's tweens on both clocks without completing them. The guard keeps the target
// valid until this function ends; a caller that needs it longer must hold a Busy of its own.
void StopTarget(Target* target) {
  State& s = S();
  Busy busy;
  const size_t mark = s.scratch.size();  // nested stops share the scratch list
  // Killing runs OnKill, which calls Sweep and erases from these same vectors, so the loop works
  // on copies of the handles.
  s.scratch.insert(s.scratch.end(), target->tweens.begin(), target->tweens.end());
  s.scratch.insert(s.scratch.end(), target->tweensX.begin(), target->tweensX.end());
  for (size_t i = mark; i < s.scratch.size(); ++i)
    s.scratch[i].Kill(false);
  // Cuts off just this call's handles: with two left by an outer stop, `mark` is 2 and those two
  // remain for the outer loop.
  s.scratch.resize(mark);
  target->tweens.clear();
  target->tweensX.clear();
  Sweep(target);
}

// Unsubscribes and frees the entry. Call it only for a target without live tweens, since their
// closures point to it.
void Release(Target* target) {
  State& s = S();
  if (target->subscribed) {
    if (GObject* object = target->Alive()) object->Off(UIEvent::RemovedFromStage, target);
  }
  auto it = s.targets.find(target->raw);
  // The address may by now belong to a newer entry, so identity decides between `targets` and
  // `orphans`.
  if (it != s.targets.end() && it->second.get() == target) {
    s.targets.erase(it);
    return;
  }
  std::erase_if(s.orphans, [target](const auto& orphan) { return orphan.get() == target; });
}

Target* Acquire(GObject* object) {
  State& s = S();
  auto it = s.targets.find(object);
  if (it != s.targets.end()) {
    Target* existing = it->second.get();
    if (existing->Alive() == object) return existing;
    // A destroyed object's address came back for a new one: the old entry is stale. It
    // moves aside until its tweens are gone; its object is no more, so nothing to unsubscribe.
    existing->subscribed = false;
    // The entry moves out before the stop, so Release, when it comes, finds it among the orphans
    // and the map slot is free for the new object.
    s.orphans.push_back(std::move(it->second));
    s.targets.erase(it);
    StopTarget(existing);
  }
  auto target = std::make_unique<Target>();
  target->raw = object;
  target->weak = object->weak_from_this();
  // Expired straight away means that no shared_ptr owns the object, so expiry says nothing about
  // its life and Alive ignores `weak`.
  target->shared = !target->weak.expired();
  Target* raw = target.get();
  s.targets.emplace(object, std::move(target));
  return raw;
}

void Subscribe(Target* target) {
  if (target->subscribed) return;
  target->subscribed = true;
  target->raw->On(UIEvent::RemovedFromStage, target, [target] {
    // Leaving the stage ends the target's animations; the subscription goes with the entry.
    StopTarget(target);
  });
}

// ---------------------------------------------------------------------------------------------
// Building the tween of an action

TweenManager& Lib() {
  return TweenManager::Default();
}

// Cubic Bézier point at `t`. `n` is `d` turned a quarter and equally long, so heights are
// fractions of the distance too. From (0, 0) to (100, 0) with lengths 0.2 and 0.8, heights 0.2 and
// dir -1, `n` is (0, -100), the control points are (20, -20) and (80, -20), and t = 0.5 gives (50,
// -15).
Vec2 Bezier(const float* p, float t) {
  const Vec2 s{p[0], p[1]};
  const Vec2 e{p[2], p[3]};
  const Vec2 d{e.x - s.x, e.y - s.y};
  const Vec2 n = p[8] >= 0 ? Vec2{-d.y, d.x} : Vec2{d.y, -d.x};
  const Vec2 c1{s.x + d.x * p[4] + n.x * p[5], s.y + d.y * p[4] + n.y * p[5]};
  const Vec2 c2{s.x + d.x * p[6] + n.x * p[7], s.y + d.y * p[6] + n.y * p[7]};
  const float u = 1 - t;
  const float a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, f = t * t * t;
  return {s.x * a + c1.x * b + c2.x * c + e.x * f, s.y * a + c1.y * b + c2.y * c + e.y * f};
}

// The shake's path: offsets of fading strength in random directions, ending where it began.
struct ShakePath {
  static constexpr int kVibrations = 10;
  Target* target = nullptr;
  Vec2 origin;
  std::array<Vec2, kVibrations + 1> points{};  // points[0] and points[kVibrations] are zero

  void Plan(float strength) {
    constexpr float kRandomness = 90;  // degrees a direction may turn from the opposite one
    float angle = EngineRandom::Value() * 360;
    for (int i = 1; i < kVibrations; ++i) {
      // Full strength at the first point, then a tenth of it less each time: strength 10 gives 10,
      // 9, 8 and so on down to 2 at points[9].
      const float fade = strength * (1 - static_cast<float>(i - 1) / kVibrations);
      // Heads roughly back each time: a half turn plus or minus up to 90 degrees, so the direction
      // turns by 90 to 270.
      if (i > 1) angle += 180 + (EngineRandom::Value() * 2 - 1) * kRandomness;
      const float rad = angle * std::numbers::pi_v<float> / 180;
      points[i] = {std::cos(rad) * fade, std::sin(rad) * fade};
    }
  }
  Vec2 At(float progress) const {
    const float scaled = std::clamp(progress, 0.0f, 1.0f) * kVibrations;
    // Progress 0.25 scales to 2.5, halfway from points[2] to points[3]. Progress 1 would give
    // index 10 and read past the end, so it becomes index 9 with f = 1, which is points[10].
    const int i = std::min(static_cast<int>(scaled), kVibrations - 1);
    const float f = scaled - static_cast<float>(i);
    const Vec2 a = points[i], b = points[i + 1];
    return {origin.x + a.x + (b.x - a.x) * f, origin.y + a.y + (b.y - a.y) * f};
  }
};

Tween Build(Target* target, const tw::TWAction& action);

// Turns an action into a library tween, leaving delay and loops to Build. Closures that touch the
// object capture its Target and ask Alive on each call; a getter whose object is gone returns a
// neutral value.
Tween BuildBody(Target* target, const tw::TWAction& a) {
  using Kind = tw::Kind;
  switch (a.kind) {
    case Kind::MoveTo:
    case Kind::MoveBy: {
      Tween t = Lib().To(Accessor<Vec2>{[target] {
                                          GObject* o = target->Alive();
                                          return o ? o->xy() : Vec2{};
                                        },
                                        [target](Vec2 v) {
                                          if (GObject* o = target->Alive()) o->SetXY(v);
                                        }},
                         Vec2{a._value.x, a._value.y}, a._duration);
      // The relative flag makes the value an offset from the start position: MoveBy (10, 0) from
      // (5, 5) ends at (15, 5).
      t.SetEase(a._ease).SetRelative(a.kind == Kind::MoveBy);
      return t;
    }
    case Kind::ScaleTo:
      return Lib()
          .To(Accessor<Vec2>{[target] {
                               GObject* o = target->Alive();
                               return o ? Vec2{o->scaleX(), o->scaleY()} : Vec2{1, 1};
                             },
                             [target](Vec2 v) {
                               if (GObject* o = target->Alive()) o->SetScale(v.x, v.y);
                             }},
              Vec2{a._value.x, a._value.y}, a._duration)
          .SetEase(a._ease);
    case Kind::RotateTo:
      return Lib()
          .To(Accessor<float>{[target] {
                                GObject* o = target->Alive();
                                return o ? o->rotation() : 0.0f;
                              },
                              [target](float v) {
                                if (GObject* o = target->Alive()) o->SetRotation(v);
                              }},
              a._value.x, a._duration)
          .SetEase(a._ease);
    case Kind::AlphaTo:
      // Fades are linear whatever the caller asked for.
      return Lib().To(Accessor<float>{[target] {
                                        GObject* o = target->Alive();
                                        return o ? o->alpha() : 1.0f;
                                      },
                                      [target](float v) {
                                        if (GObject* o = target->Alive()) o->SetAlpha(v);
                                      }},
                      a._value.x, a._duration);
    case Kind::Shake: {
      // Both closures share the path: the getter stores the origin that the setter reads. Planning
      // happens here, so each run of the same action draws new directions.
      auto path = std::make_shared<ShakePath>();
      path->target = target;
      path->Plan(a._value.x);
      Tween t = Lib().To(Accessor<float>{[path] {
                                           // Start of the shake: remember where it began.
                                           if (GObject* o = path->target->Alive()) {
                                             path->origin = o->xy();
                                           }
                                           return 0.0f;
                                         },
                                         [path](float p) {
                                           if (GObject* o = path->target->Alive()) {
                                             o->SetXY(path->At(p));
                                           }
                                         }},
                         1.0f, a._duration);
      t.SetEase(a._ease);
      return t;
    }
    case Kind::BezierFromTo: {
      // A copy for the closure, as the action may be gone before the tween ends.
      std::array<float, 9> p;
      std::copy(std::begin(a._path), std::end(a._path), p.begin());
      // Progress starts at 0, so the object is placed at the path's own start point, wherever it
      // was before.
      return Lib().To(Accessor<float>{[] { return 0.0f; },
                                      [target, p](float t) {
                                        if (GObject* o = target->Alive()) {
                                          o->SetXY(Bezier(p.data(), t));
                                        }
                                      }},
                      1.0f, a._duration);
    }
    case Kind::Delay:
      return Lib().Interval(a._duration);
    case Kind::Callback: {
      Tween t = Lib().Interval(a._duration);
      // Copied rather than moved, so the action can run again. A killed tween does not complete,
      // so stopping the target skips the callback.
      t.OnComplete(a._callback);
      return t;
    }
    case Kind::RemoveSelf: {
      Tween t = Lib().Interval(a._duration);
      t.OnComplete([target] {
        if (GObject* o = target->Alive()) o->Dispose();
      });
      return t;
    }
    case Kind::Sequence: {
      // Children go through Build, so each keeps its own delay and loops. The action's own ease
      // and duration are not read.
      tween::Sequence s = Lib().NewSequence();
      for (const tw::TWAction& child : a._actions)
        s.Append(Build(target, child));
      return s;
    }
  }
  // Reached only by a value outside the enum, as the cases above return for each kind.
  return Lib().Interval(0);
}

// Puts delay and loops around the finished body, so for a sequence they apply to the whole of it.
Tween Build(Target* target, const tw::TWAction& action) {
  Tween t = BuildBody(target, action);
  t.SetDelay(action._delay).SetLoops(action._loop);
  return t;
}

// Starts an action for both public run methods. Only the outermost tween is recorded, not the
// children of a sequence. A null or disposed object gives an empty handle and registers nothing.
Tween Run(GObject* object, const tw::TWAction& action, bool gameClock) {
  if (object == nullptr || object->isDisposed()) return {};
  // Postpones releases, so the target stays valid until the new tween is stored and the
  // subscription made.
  Busy busy;
  Target* target = Acquire(object);
  Tween t = Build(target, action);
  // Ties the tween's end to the bookkeeping: without it, dead handles and idle targets would stay
  // registered.
  t.SetId(object).OnKill([target] { Sweep(target); });
  if (gameClock) {
    t.SetManualUpdate();
    // Recorded twice: per target for stopping and counting, and in the global list for updates in
    // start order.
    target->tweensX.push_back(t);
    S().gameClock.push_back(t);
  } else {
    target->tweens.push_back(t);
  }
  Subscribe(target);
  return t;
}

}  // namespace

// -- Builders ---------------------------------------------------------------------------------

namespace {

tw::TWAction Make(tw::Kind kind, float duration, tw::Ease ease, Vec3 value = {}) {
  tw::TWAction a;
  a.kind = kind;
  a._duration = duration;
  a._ease = ease;
  a._value = value;
  return a;
}

}  // namespace

tw::TWAction tw::MoveTo(float duration, float x, float y, Ease ease) {
  return Make(Kind::MoveTo, duration, ease, {x, y, 0});
}
tw::TWAction tw::MoveTo(float duration, Vec2 pos, Ease ease) {
  return MoveTo(duration, pos.x, pos.y, ease);
}
tw::TWAction tw::MoveBy(float duration, float x, float y, Ease ease) {
  return Make(Kind::MoveBy, duration, ease, {x, y, 0});
}
tw::TWAction tw::ScaleTo(float duration, float scale, Ease ease) {
  return Make(Kind::ScaleTo, duration, ease, {scale, scale, scale});
}
tw::TWAction tw::ScaleTo(float duration, float scaleX, float scaleY, float scaleZ, Ease ease) {
  return Make(Kind::ScaleTo, duration, ease, {scaleX, scaleY, scaleZ});
}
tw::TWAction tw::RotateTo(float duration, float rotation, Ease ease) {
  return Make(Kind::RotateTo, duration, ease, {rotation, 0, 0});
}
tw::TWAction tw::AlphaTo(float duration, float alpha, Ease /*ease*/) {
  return Make(Kind::AlphaTo, duration, Ease::Linear, {alpha, 0, 0});
}
tw::TWAction tw::Shake(float duration, float strength, Ease ease) {
  return Make(Kind::Shake, duration, ease, {strength, 0, 0});
}
tw::TWAction tw::BezierFromTo(float duration, float fromX, float fromY, float toX, float toY,
                              float length1, float height1, float length2, float height2,
                              float dir) {
  TWAction a = Make(Kind::BezierFromTo, duration, Ease::Linear);
  // This is the index order that Bezier reads; change both together.
  const float p[9] = {fromX, fromY, toX, toY, length1, height1, length2, height2, dir};
  std::copy(std::begin(p), std::end(p), a._path);
  return a;
}
tw::TWAction tw::Delay(float duration) {
  return Make(Kind::Delay, duration, Ease::Linear);
}
tw::TWAction tw::Callback(std::function<void()> callback) {
  return Callback(0, std::move(callback));
}
tw::TWAction tw::Callback(float duration, std::function<void()> callback) {
  TWAction a = Make(Kind::Callback, duration, Ease::Linear);
  a._callback = std::move(callback);
  return a;
}
tw::TWAction tw::RemoveSelf(float duration) {
  return Make(Kind::RemoveSelf, duration, Ease::Linear);
}
tw::TWAction tw::Sequence(std::vector<TWAction> actions) {
  TWAction a = Make(Kind::Sequence, 0, Ease::Linear);
  a._actions = std::move(actions);
  return a;
}

// Uses the same formula as the running tween but needs no target. `t` is not clamped.
Vec2 tw::BezierPoint(const TWAction& bezier, float t) {
  return Bezier(bezier._path, t);
}

// -- Running ----------------------------------------------------------------------------------

Tween tw::RunTween(GObject* target, const TWAction& action) {
  return Run(target, action, false);
}

Tween tw::RunTweenX(GObject* target, const TWAction& action) {
  return Run(target, action, true);
}

void tw::StopAllTween(GObject* target) {
  State& s = S();
  // A null or idle target has no entry and is left alone.
  auto it = s.targets.find(target);
  if (it == s.targets.end()) return;
  StopTarget(it->second.get());
}

void tw::UpdateTweenX(float dt) {
  State& s = S();
  Busy busy;
  // Animations started by callbacks of this pass wait for the next one.
  const size_t count = s.gameClock.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy of the handle, since a callback may append to the list and move its storage.
    Tween t = s.gameClock[i];
    if (t.IsActive()) t.Update(dt);
  }
  // Pruned after the loop so that indexes do not shift while it runs.
  std::erase_if(s.gameClock, [](const Tween& t) { return !t.IsActive(); });
}

int tw::CountTweens(const GObject* target) {
  auto it = S().targets.find(target);
  if (it == S().targets.end()) return 0;
  // A sequence counts as one. A handle can outlast its tween until the next sweep, hence the
  // filter.
  return static_cast<int>(std::count_if(it->second->tweens.begin(), it->second->tweens.end(),
                                        [](const Tween& t) { return t.IsActive(); }));
}

int tw::CountTweensX(const GObject* target) {
  auto it = S().targets.find(target);
  if (it == S().targets.end()) return 0;
  return static_cast<int>(std::count_if(it->second->tweensX.begin(), it->second->tweensX.end(),
                                        [](const Tween& t) { return t.IsActive(); }));
}

int tw::gameClockCount() {
  return static_cast<int>(std::count_if(S().gameClock.begin(), S().gameClock.end(),
                                        [](const Tween& t) { return t.IsActive(); }));
}

int tw::targetCount() {
  // Counts the map only; stale entries moved to `orphans` are left out.
  return static_cast<int>(S().targets.size());
}

void tw::Reset() {
  State& s = S();
  {
    // The inner scope must close before the containers are cleared: the guard's destructor
    // releases queued targets and would otherwise meet pointers to freed ones.
    Busy busy;
    std::vector<Target*> all;
    for (auto& [object, target] : s.targets)
      all.push_back(target.get());
    for (Target* target : all)
      StopTarget(target);
  }
  s.targets.clear();
  s.orphans.clear();
  s.gameClock.clear();
  s.pendingRelease.clear();
}

}  // namespace hd
