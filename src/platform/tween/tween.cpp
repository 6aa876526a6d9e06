// SPDX-License-Identifier: MIT
// The tween library's pool and stepping.
//
// Sections:
//   Node and pool      - slots, generations, deferred release
//   Stepping           - Goto (absolute time), tweeners, sequence timelines, loops
//   Kill               - with and without completing
//   TweenManager       - creation, clock, bulk kills
//   Tween / Sequence   - the handle API

#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/log.h"

namespace hd::tween {
namespace {

// Marks "no node": a timeline item without a child is a callback, and a node without a parent is a
// root.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Exceptions stop here, so a throwing callback can neither cut a stepping pass short nor skip the
// Leave that balances `depth`.
void SafeCall(const std::function<void()>& callback, const char* what) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    log::Error(std::string("tween: ") + what + " callback threw: " + e.what());
  } catch (...) {
    log::Error(std::string("tween: ") + what + " callback threw");
  }
}

// One entry of a sequence's timeline: a child tween or a callback.
struct Item {
  float start = 0;
  uint32_t child = kNone;
  std::function<void()> callback;
};

using Access = std::variant<std::monostate, Accessor<float>, Accessor<Vec2>, Accessor<Vec3>>;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Node and pool

struct TweenManager::Impl {
  struct Node {
    // Raised on each release, so a handle made for an earlier use of the slot no longer matches. 0
    // is reserved for "no tween".
    uint32_t generation = 1;
    bool isSequence = false;
    bool alive = false;
    bool killed = false;  // dead, slot waiting for release
    bool paused = false;
    // The manager's Update passes over the node; Tween::Update still steps it.
    bool manual = false;
    bool relative = false;
    bool started = false;  // start values captured, OnStart ran
    bool complete = false;
    bool locked = false;  // sequence timeline fixed
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0;  // one loop; for a sequence the timeline's length
    float delay = 0;
    float position = 0;  // 0 .. delay + duration × loops
    uint32_t parent = kNone;
    const void* id = nullptr;
    float from[3] = {0, 0, 0};
    float to[3] = {0, 0, 0};
    float end[3] = {0, 0, 0};  // as given; `to` is derived at start for relative tweens
    Access access;
    std::function<void()> onStart, onComplete, onKill;
    std::vector<Item> items;  // sequences only; capacity survives reuse
    // Start of the child added last, which is where Join places the next one. Callbacks and
    // intervals leave it alone.
    float lastStart = 0;
  };

  TweenManager* owner = nullptr;
  std::deque<Node> nodes;  // deque: references stay valid while the pool grows
  std::vector<uint32_t> freeTweeners, freeSequences;
  std::vector<uint32_t> active;  // roots and children, creation order; compacted lazily
  // Killed nodes whose slots go back to the free lists only when the outermost call leaves, so
  // references held further up the call stack still point at the same tween.
  std::vector<uint32_t> pendingRelease;
  // Slots built so far of each kind, free or in use. A slot keeps its kind for life.
  int tweenerPool = 0, sequencePool = 0;
  // Until SetCapacity says otherwise, the library's customary defaults; the pools fill up to
  // them on demand.
  int tweenerCapacity = 200, sequenceCapacity = 50;
  // The live counts fall on release, not on kill, so a node killed in a callback still counts
  // until the outermost Leave.
  int liveTweeners = 0, liveSequences = 0, peakTweeners = 0, peakSequences = 0;
  int depth = 0;  // > 0 while callbacks may be running
  // Set when a slot is freed or a tween gets a parent; both must drop out of `active`.
  bool activeDirty = false;

  // Turns a handle's index and generation into a node, or null when the slot has been released,
  // reused or killed in the meantime.
  Node* Get(uint32_t index, uint32_t generation) {
    if (generation == 0 || index >= nodes.size()) return nullptr;
    Node& n = nodes[index];
    return (n.generation == generation && n.alive && !n.killed) ? &n : nullptr;
  }

  void GrowPool(bool sequence) {
    const uint32_t index = static_cast<uint32_t>(nodes.size());
    nodes.emplace_back();
    nodes.back().isSequence = sequence;
    if (sequence) {
      nodes.back().items.reserve(8);
      freeSequences.push_back(index);
      ++sequencePool;
    } else {
      freeTweeners.push_back(index);
      ++tweenerPool;
    }
  }

  // Only raises capacities and builds the missing slots at once. With the defaults of 200 and 50,
  // a request for 100 and 80 leaves 200 tweeners and gives 80 sequences.
  void Reserve(int tweeners, int sequences) {
    tweenerCapacity = std::max(tweenerCapacity, tweeners);
    sequenceCapacity = std::max(sequenceCapacity, sequences);
    freeTweeners.reserve(tweenerCapacity);
    freeSequences.reserve(sequenceCapacity);
    active.reserve(tweenerCapacity + sequenceCapacity);
    pendingRelease.reserve(tweenerCapacity + sequenceCapacity);
    while (tweenerPool < tweenerCapacity)
      GrowPool(false);
    while (sequencePool < sequenceCapacity)
      GrowPool(true);
  }

  uint32_t Allocate(bool sequence) {
    auto& freeList = sequence ? freeSequences : freeTweeners;
    if (freeList.empty()) {
      int& capacity = sequence ? sequenceCapacity : tweenerCapacity;
      const int pool = sequence ? sequencePool : tweenerPool;
      if (pool >= capacity) {
        // Doubles the limit, for example 200 to 400, but GrowPool below builds just the one slot
        // needed now.
        const int grown = std::max(8, capacity * 2);
        log::Warn(std::string("tween: ") + (sequence ? "sequence" : "tweener") +
                  " pool outgrew its capacity of " + std::to_string(capacity) + ", raising it to " +
                  std::to_string(grown));
        capacity = grown;
        freeList.reserve(capacity);
        active.reserve(tweenerCapacity + sequenceCapacity);
        pendingRelease.reserve(tweenerCapacity + sequenceCapacity);
      }
      GrowPool(sequence);
    }
    const uint32_t index = freeList.back();
    freeList.pop_back();
    Node& n = nodes[index];
    n.alive = true;
    // May reallocate `active` while a pass walks it, which is why the passes go by index and not
    // by iterator.
    active.push_back(index);
    if (sequence) {
      peakSequences = std::max(peakSequences, ++liveSequences);
    } else {
      peakTweeners = std::max(peakTweeners, ++liveTweeners);
    }
    return index;
  }

  void Release(uint32_t index) {
    Node& n = nodes[index];
    if (!n.alive) return;
    const bool sequence = n.isSequence;
    // Invalidates the handles still out there. On wrap-around it skips 0, which Get rejects.
    if (++n.generation == 0) n.generation = 1;
    n.alive = n.killed = n.paused = n.manual = n.relative = false;
    n.started = n.complete = n.locked = false;
    n.ease = Ease::Linear;
    n.loopType = LoopType::Restart;
    n.loops = 1;
    n.duration = n.delay = n.position = n.lastStart = 0;
    n.parent = kNone;
    n.id = nullptr;
    // Drops the accessor and, below, the callbacks now, so whatever they captured is not held
    // until the slot is reused.
    n.access = std::monostate{};
    n.onStart = nullptr;
    n.onComplete = nullptr;
    n.onKill = nullptr;
    n.items.clear();
    if (sequence) {
      --liveSequences;
      freeSequences.push_back(index);
    } else {
      --liveTweeners;
      freeTweeners.push_back(index);
    }
    activeDirty = true;
  }

  // Call at the end of every public entry that may have run callbacks.
  void Leave() {
    // A Kill inside a callback of Update brings depth from 2 to 1 and returns here; the slot is
    // recycled when Update itself leaves.
    if (--depth > 0) return;
    // Releasing runs no callbacks, so nothing can be queued while this loop runs.
    for (uint32_t index : pendingRelease)
      Release(index);
    pendingRelease.clear();
    // Freed slots leave the list before anything can reuse them, so a reused slot is never
    // listed twice.
    CompactActive();
  }

  // Runs only while no pass is in progress, because erasing shifts the positions that a running
  // loop counts on.
  void CompactActive() {
    if (!activeDirty) return;
    std::erase_if(active, [this](uint32_t i) {
      const Node& n = nodes[i];
      return !n.alive || n.parent != kNone;
    });
    activeDirty = false;
  }

  // -------------------------------------------------------------------------------------------
  // Stepping

  static int LoopCount(const Node& n) {
    return n.loops == kInfiniteLoops ? std::numeric_limits<int>::max() : std::max(1, n.loops);
  }
  static float BodyLength(const Node& n) {
    // A zero-length body stays 0 even with infinite loops; otherwise the product would be infinity
    // times zero.
    if (n.loops == kInfiniteLoops) return n.duration > 0 ? kInfinity : 0;
    return n.duration * static_cast<float>(LoopCount(n));
  }
  static float FullLength(const Node& n) { return n.delay + BodyLength(n); }

  // Loop index and time inside that loop for a time past the delay. A time on a loop
  // boundary belongs to the later loop, except at the very end.
  static void Split(const Node& n, float body, int& loop, float& inLoop) {
    if (n.duration <= 0) {
      loop = 0;
      inLoop = 0;
      return;
    }
    const int count = LoopCount(n);
    // Divides in double, since a float quotient just below a whole number could round up into the
    // next loop.
    const double whole = std::floor(static_cast<double>(body) / n.duration);
    if (whole >= count) {
      loop = count - 1;
      inLoop = n.duration;
      return;
    }
    loop = static_cast<int>(whole);
    inLoop = std::clamp(body - static_cast<float>(whole) * n.duration, 0.0f, n.duration);
  }

  // Runs at the first step past the delay, not at creation, so the tween begins from whatever
  // value the target has by then. A missing getter counts as zero.
  void CaptureStart(Node& n) {
    std::visit(
        [&n](auto& a) {
          using A = std::decay_t<decltype(a)>;
          if constexpr (std::is_same_v<A, Accessor<float>>) {
            n.from[0] = a.get ? a.get() : 0;
          } else if constexpr (std::is_same_v<A, Accessor<Vec2>>) {
            const Vec2 v = a.get ? a.get() : Vec2{};
            n.from[0] = v.x;
            n.from[1] = v.y;
          } else if constexpr (std::is_same_v<A, Accessor<Vec3>>) {
            const Vec3 v = a.get ? a.get() : Vec3{};
            n.from[0] = v.x;
            n.from[1] = v.y;
            n.from[2] = v.z;
          }
        },
        n.access);
    // A relative tween from 3 with an end value of 2 goes to 5. For narrower types the surplus
    // components never reach the setter.
    for (int i = 0; i < 3; ++i)
      n.to[i] = n.relative ? n.from[i] + n.end[i] : n.end[i];
  }

  void ApplyValue(Node& n, float body) {
    if (std::holds_alternative<std::monostate>(n.access)) return;
    int loop = 0;
    float inLoop = 0;
    Split(n, body, loop, inLoop);
    // A zero-length tween jumps straight to its end value.
    float t = n.duration > 0 ? inLoop / n.duration : 1;
    // Odd loops run backwards: after 2 loops of 1 second, loop is 1 and t turns from 1 into 0, so
    // the value finishes where it began.
    if (n.loopType == LoopType::Yoyo && (loop % 2) == 1) t = 1 - t;
    const float e = Evaluate(n.ease, t);
    float v[3];
    // Back and Elastic take `e` outside 0 to 1, so setters can receive values beyond both ends.
    for (int i = 0; i < 3; ++i)
      v[i] = n.from[i] + (n.to[i] - n.from[i]) * e;
    std::visit(
        [&v](auto& a) {
          using A = std::decay_t<decltype(a)>;
          if constexpr (std::is_same_v<A, Accessor<float>>) {
            if (a.set) a.set(v[0]);
          } else if constexpr (std::is_same_v<A, Accessor<Vec2>>) {
            if (a.set) a.set(Vec2{v[0], v[1]});
          } else if constexpr (std::is_same_v<A, Accessor<Vec3>>) {
            if (a.set) a.set(Vec3{v[0], v[1], v[2]});
          }
        },
        n.access);
  }

  // Is `index` (or the sequence that holds it) dead? Callbacks can kill anything.
  bool Dead(uint32_t index) const {
    const Node& n = nodes[index];
    return !n.alive || n.killed;
  }

  // Local timeline time of a sequence for a time inside one loop, with its ease.
  static float EaseLocal(const Node& s, float inLoop) {
    if (s.ease == Ease::Linear || s.duration <= 0) return inLoop;
    return s.duration * Evaluate(s.ease, inLoop / s.duration);
  }

  // Plays a sequence's timeline from local time `from` to `to` (either direction). With
  // `fresh`, callbacks exactly at `from` run too (the start of a loop). False when the
  // sequence died on the way.
  bool PlayTimeline(uint32_t seqIndex, float from, float to, bool fresh) {
    Node& s = nodes[seqIndex];
    // Decided from the times themselves, because both a yoyo loop and the sequence's own ease can
    // turn time around.
    const bool forward = to >= from;
    const int count = static_cast<int>(s.items.size());
    for (int k = 0; k < count; ++k) {
      const int i = forward ? k : count - 1 - k;
      const Item& item = s.items[i];
      if (item.child == kNone) {
        const float c = item.start;
        // The start of a step is left out and its end included, so a callback at 0.5 runs once
        // when steps go 0 to 0.5 and then 0.5 to 1.
        const bool crossed = forward ? ((fresh ? c >= from : c > from) && c <= to)
                                     : ((fresh ? c <= from : c < from) && c >= to);
        if (crossed) {
          SafeCall(item.callback, "sequence");
          if (Dead(seqIndex)) return false;
        }
        continue;
      }
      Node& child = nodes[item.child];
      // A large step still lands a child on its exact end: with start 1, length 2 and `to` = 5,
      // the child goes to 2 and completes.
      const float childTime = std::clamp(to - item.start, 0.0f, FullLength(child));
      // Going backwards, a child that has not started has nothing to undo.
      const bool reached = forward ? to >= item.start : child.started;
      // A child resting at its end is not applied again, which would overwrite later children that
      // drive the same value.
      if (!reached || (child.started && childTime == child.position)) continue;
      Goto(item.child, childTime);
      // Children cannot be killed on their own, so the state of the sequence is what tells whether
      // to go on.
      if (Dead(seqIndex)) return false;
    }
    return true;
  }

  // Puts the already started children back at their start, last first, without callbacks
  // (the start of a restarted loop).
  bool RewindChildren(uint32_t seqIndex) {
    Node& s = nodes[seqIndex];
    // With children going 0 to 1 and then 1 to 2 on one value, last-first order writes 1 and then
    // 0, leaving the true start of the loop.
    for (int i = static_cast<int>(s.items.size()) - 1; i >= 0; --i) {
      const Item& item = s.items[i];
      if (item.child == kNone || !nodes[item.child].started) continue;
      // `started` stays set, so the next loop replays the captured range and does not run OnStart
      // again.
      Goto(item.child, 0);
      if (Dead(seqIndex)) return false;
    }
    return true;
  }

  // Splits a span of body time into one timeline run per loop. With duration 2 and Restart, going
  // from 1.5 to 4.5 plays 1.5 to 2, rewinds, plays 0 to 2, rewinds, and plays 0 to 0.5.
  bool StepSequenceBody(uint32_t seqIndex, float oldBody, float newBody, bool fresh) {
    Node& s = nodes[seqIndex];
    if (s.duration <= 0) {  // only zero-time callbacks and zero-length children
      return PlayTimeline(seqIndex, 0, 0, fresh);
    }
    int loopOld = 0, loopNew = 0;
    float inOld = 0, inNew = 0;
    Split(s, oldBody, loopOld, inOld);
    Split(s, newBody, loopNew, inNew);
    const bool yoyo = s.loopType == LoopType::Yoyo;
    if (newBody < oldBody) {  // moved backwards by a parent: replay the current loop only
      const bool back = yoyo && (loopNew % 2) == 1;
      const float a = EaseLocal(s, back ? s.duration - inOld : inOld);
      const float b = EaseLocal(s, back ? s.duration - inNew : inNew);
      // Entering an earlier loop plays from the timeline's start up to the target and leaves out
      // the loops in between.
      if (loopNew != loopOld) return RewindChildren(seqIndex) && PlayTimeline(seqIndex, 0, b, true);
      return PlayTimeline(seqIndex, a, b, false);
    }
    for (int loop = loopOld; loop <= loopNew; ++loop) {
      const bool first = loop == loopOld;
      const float a = first ? inOld : 0;
      const float b = loop == loopNew ? inNew : s.duration;
      // With duration 2, moving from 0.5 to 1 inside an odd loop plays local time 1.5 down to 1.
      const bool back = yoyo && (loop % 2) == 1;
      bool loopFresh = first && fresh;
      // Yoyo needs no rewind, as each loop begins where the last one ended. Staying not fresh also
      // keeps a callback at the turning point from running twice.
      if (!first && !yoyo) {
        if (!RewindChildren(seqIndex)) return false;
        loopFresh = true;
      }
      const float from = EaseLocal(s, back ? s.duration - a : a);
      const float to = EaseLocal(s, back ? s.duration - b : b);
      if (!PlayTimeline(seqIndex, from, to, loopFresh)) return false;
    }
    return true;
  }

  // Moves a node to `pos` seconds after it started (delay included), applying values and
  // running callbacks. False when the node died on the way.
  bool Goto(uint32_t index, float pos) {
    Node& n = nodes[index];
    const float full = FullLength(n);
    pos = std::clamp(pos, 0.0f, full);
    const float oldPos = n.position;
    const bool wasStarted = n.started;
    // Stored before any callback runs, so Elapsed read inside a callback already gives the new
    // time.
    n.position = pos;
    // Lets OnComplete run again when a looping parent plays this child to its end once more.
    if (pos < full) n.complete = false;
    if (pos < n.delay) {
      if (wasStarted) {  // a parent moved back into the delay: show the start
        if (n.isSequence)
          return StepSequenceBody(index, std::max(0.0f, oldPos - n.delay), 0, false);
        ApplyValue(n, 0);
      }
      return true;
    }
    if (!wasStarted) {
      n.started = true;
      // Set before OnStart, so that callback can no longer change the timeline.
      n.locked = true;
      // Comes before OnStart, so a value written by that callback is not taken for the start
      // value.
      CaptureStart(n);
      SafeCall(n.onStart, "start");
      if (Dead(index)) return false;
    }
    const float body = pos - n.delay;
    if (n.isSequence) {
      // A first step counts from 0, so timeline entries between 0 and `body` are played even when
      // the step overshoots the delay.
      const float oldBody = wasStarted ? std::max(0.0f, oldPos - n.delay) : 0;
      if (!StepSequenceBody(index, oldBody, body, !wasStarted)) return false;
    } else {
      ApplyValue(n, body);
    }
    // Infinite loops do not complete, and the flag keeps further steps at the end from repeating
    // OnComplete.
    if (n.loops != kInfiniteLoops && pos >= full && !n.complete) {
      n.complete = true;
      SafeCall(n.onComplete, "complete");
      if (Dead(index)) return false;
    }
    return true;
  }

  void StepRoot(uint32_t index, float dt) {
    Node& n = nodes[index];
    if (!(dt >= 0)) dt = 0;  // time never runs backwards here (also rejects NaN)
    if (!Goto(index, n.position + dt)) return;
    // Finished roots remove themselves, so OnKill follows OnComplete. If a callback already killed
    // the node, Goto returned false above.
    if (n.complete) KillNode(index, false);
  }

  // -------------------------------------------------------------------------------------------
  // Kill

  void KillChildren(uint32_t seqIndex) {
    Node& s = nodes[seqIndex];
    for (const Item& item : s.items) {
      if (item.child == kNone) continue;
      Node& child = nodes[item.child];
      if (!child.alive || child.killed) continue;
      // Marked before callbacks run, so a kill issued from one of them finds the node dead and
      // does nothing.
      child.killed = true;
      if (child.isSequence) KillChildren(item.child);
      SafeCall(child.onKill, "kill");
      pendingRelease.push_back(item.child);
    }
  }

  // Caller holds `depth`.
  void KillNode(uint32_t index, bool complete) {
    Node& n = nodes[index];
    if (!n.alive || n.killed) return;
    if (complete && !n.complete && n.loops != kInfiniteLoops) {
      // Plays the rest in one go, including OnStart if it has not run, skipped timeline callbacks
      // and OnComplete. If one of them kills the node, returning here avoids a second OnKill and a
      // second release entry.
      if (!Goto(index, FullLength(n))) return;
    }
    n.killed = true;
    if (n.isSequence) KillChildren(index);
    SafeCall(n.onKill, "kill");
    pendingRelease.push_back(index);
  }

  // Children are reached through their sequence only.
  bool IsRoot(uint32_t index) const {
    const Node& n = nodes[index];
    return n.alive && !n.killed && n.parent == kNone;
  }
};

using Node = TweenManager::Impl::Node;

// ---------------------------------------------------------------------------------------------
// TweenManager

TweenManager::TweenManager() : _impl(new Impl) {
  _impl->owner = this;
}
// Tweens still alive are dropped without OnComplete or OnKill.
TweenManager::~TweenManager() {
  delete _impl;
}

TweenManager& TweenManager::Default() {
  static TweenManager manager;
  return manager;
}

void TweenManager::SetCapacity(int tweeners, int sequences) {
  _impl->Reserve(std::max(0, tweeners), std::max(0, sequences));
}
int TweenManager::tweenerCapacity() const {
  return _impl->tweenerCapacity;
}
int TweenManager::sequenceCapacity() const {
  return _impl->sequenceCapacity;
}

namespace {

template <typename T>
void SetEnd(Node& n, T value) {
  if constexpr (std::is_same_v<T, float>) {
    n.end[0] = value;
  } else if constexpr (std::is_same_v<T, Vec2>) {
    n.end[0] = value.x;
    n.end[1] = value.y;
  } else {
    n.end[0] = value.x;
    n.end[1] = value.y;
    n.end[2] = value.z;
  }
}

template <typename T>
uint32_t MakeTweener(TweenManager::Impl& m, Accessor<T> access, T endValue, float duration) {
  const uint32_t index = m.Allocate(false);
  Node& n = m.nodes[index];
  n.access.emplace<Accessor<T>>(std::move(access));
  SetEnd(n, endValue);
  // The comparison also turns NaN into 0.
  n.duration = duration > 0 ? duration : 0;
  return index;
}

}  // namespace

// Copies the slot's current generation, which is what lets the handle go stale once the slot is
// released.
Tween TweenManager::MakeHandle(uint32_t index) const {
  return Tween(const_cast<TweenManager*>(this), index, _impl->nodes[index].generation);
}

Tween TweenManager::To(Accessor<float> access, float endValue, float duration) {
  return MakeHandle(MakeTweener(*_impl, std::move(access), endValue, duration));
}
Tween TweenManager::To(Accessor<Vec2> access, Vec2 endValue, float duration) {
  return MakeHandle(MakeTweener(*_impl, std::move(access), endValue, duration));
}
Tween TweenManager::To(Accessor<Vec3> access, Vec3 endValue, float duration) {
  return MakeHandle(MakeTweener(*_impl, std::move(access), endValue, duration));
}
// The pointer overloads keep the raw address, so the target must outlive the tween or the tween
// must be killed first.
Tween TweenManager::To(float* target, float endValue, float duration) {
  return To(Accessor<float>{[target] { return *target; }, [target](float v) { *target = v; }},
            endValue, duration);
}
Tween TweenManager::To(Vec2* target, Vec2 endValue, float duration) {
  return To(Accessor<Vec2>{[target] { return *target; }, [target](Vec2 v) { *target = v; }},
            endValue, duration);
}
Tween TweenManager::To(Vec3* target, Vec3 endValue, float duration) {
  return To(Accessor<Vec3>{[target] { return *target; }, [target](Vec3 v) { *target = v; }},
            endValue, duration);
}

// Has no accessor, so stepping it only passes time and runs its callbacks.
Tween TweenManager::Interval(float duration) {
  const uint32_t index = _impl->Allocate(false);
  _impl->nodes[index].duration = duration > 0 ? duration : 0;
  return MakeHandle(index);
}

// A zero-length tween completes as soon as its delay is over: with 0.5 seconds and steps of 0.2,
// on the third update. Even a zero delay waits for a step and does not call back at once.
Tween TweenManager::DelayedCall(float delay, std::function<void()> callback) {
  Tween t = Interval(0);
  t.SetDelay(delay).OnComplete(std::move(callback));
  return t;
}

Sequence TweenManager::NewSequence() {
  const uint32_t index = _impl->Allocate(true);
  return Sequence(this, index, _impl->nodes[index].generation);
}

void TweenManager::Update(float dt) {
  Impl& m = *_impl;
  // Tweens that joined a sequence since the last pass leave the list here.
  if (m.depth == 0) m.CompactActive();
  ++m.depth;
  const size_t count = m.active.size();  // tweens created during the pass wait a frame
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = m.active[i];
    const Node& n = m.nodes[index];
    // Checked at each turn, because an earlier callback in the same pass may have killed, paused
    // or adopted the tween.
    if (!n.alive || n.killed || n.paused || n.manual || n.parent != kNone) continue;
    m.StepRoot(index, dt);
  }
  m.Leave();
}

// Matches roots only; children go with their sequence whatever their id. A null id matches the
// roots that have none set.
int TweenManager::Kill(const void* id, bool complete) {
  Impl& m = *_impl;
  ++m.depth;
  int killed = 0;
  // The size is read on each turn, so matching tweens created by callbacks during the loop are
  // killed too.
  for (size_t i = 0; i < m.active.size(); ++i) {
    const uint32_t index = m.active[i];
    if (!m.IsRoot(index) || m.nodes[index].id != id) continue;
    m.KillNode(index, complete);
    ++killed;
  }
  m.Leave();
  return killed;
}

// Paused and manually stepped roots are included.
int TweenManager::KillAll(bool complete) {
  Impl& m = *_impl;
  ++m.depth;
  int killed = 0;
  for (size_t i = 0; i < m.active.size(); ++i) {
    const uint32_t index = m.active[i];
    if (!m.IsRoot(index)) continue;
    m.KillNode(index, complete);
    ++killed;
  }
  m.Leave();
  return killed;
}

// Counts children of sequences and paused tweens as well.
int TweenManager::activeTweeners() const {
  return _impl->liveTweeners;
}
int TweenManager::activeSequences() const {
  return _impl->liveSequences;
}
int TweenManager::peakTweeners() const {
  return _impl->peakTweeners;
}
int TweenManager::peakSequences() const {
  return _impl->peakSequences;
}

// ---------------------------------------------------------------------------------------------
// Tween / Sequence handles

namespace {

Node* Resolve(TweenManager::Impl* impl, uint32_t index, uint32_t generation) {
  return impl ? impl->Get(index, generation) : nullptr;
}

}  // namespace

// Declares `n` as the live node, or null for an empty or stale handle, so the methods below turn
// into no-ops or return zero values after the tween has died.
#define HD_TWEEN_NODE(n) \
  Node* n = _manager ? Resolve(TweenManager::ImplOf(_manager), _index, _generation) : nullptr

bool Tween::IsActive() const {
  HD_TWEEN_NODE(n);
  return n != nullptr;
}
// Reads only the pause flag: true during the delay and for manually stepped tweens as well.
bool Tween::IsPlaying() const {
  HD_TWEEN_NODE(n);
  return n && !n->paused;
}
bool Tween::IsInSequence() const {
  HD_TWEEN_NODE(n);
  return n && n->parent != kNone;
}
bool Tween::IsSequence() const {
  HD_TWEEN_NODE(n);
  return n && n->isSequence;
}
float Tween::Duration() const {
  HD_TWEEN_NODE(n);
  return n ? n->duration : 0;
}
// Includes the delay and earlier loops, unlike Duration, which is one loop.
float Tween::Elapsed() const {
  HD_TWEEN_NODE(n);
  return n ? n->position : 0;
}
float Tween::Delay() const {
  HD_TWEEN_NODE(n);
  return n ? n->delay : 0;
}
int Tween::Loops() const {
  HD_TWEEN_NODE(n);
  return n ? n->loops : 0;
}
int Tween::CompletedLoops() const {
  HD_TWEEN_NODE(n);
  if (!n || !n->started || n->duration <= 0) return 0;
  int loop = 0;
  float inLoop = 0;
  TweenManager::Impl::Split(*n, n->position - n->delay, loop, inLoop);
  // The loop index equals the number of finished loops except at the very end: with 3 loops of 2
  // seconds, 5 seconds gives 2, while 6 also splits to 2 but counts as 3.
  return n->complete ? TweenManager::Impl::LoopCount(*n) : loop;
}

Tween& Tween::SetEase(Ease ease) {
  HD_TWEEN_NODE(n);
  if (n) n->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  HD_TWEEN_NODE(n);
  // Refused once inside a sequence, whose length was worked out from this tween's delay and loops
  // when it was added.
  if (n && !n->started && n->parent == kNone) n->delay = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  HD_TWEEN_NODE(n);
  if (n && !n->started && n->parent == kNone) {
    // Negative counts mean infinite and 0 becomes 1.
    n->loops = loops < 0 ? kInfiniteLoops : std::max(1, loops);
    n->loopType = type;
  }
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  HD_TWEEN_NODE(n);
  // The end value is derived at the start, so a later change would have no effect. It does not
  // alter the length, so children may still use it.
  if (n && !n->started) n->relative = relative;
  return *this;
}
Tween& Tween::SetManualUpdate(bool manual) {
  HD_TWEEN_NODE(n);
  if (n) n->manual = manual;
  return *this;
}
Tween& Tween::SetId(const void* id) {
  HD_TWEEN_NODE(n);
  if (n) n->id = id;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
  HD_TWEEN_NODE(n);
  if (n) n->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  HD_TWEEN_NODE(n);
  if (n) n->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  HD_TWEEN_NODE(n);
  if (n) n->onKill = std::move(callback);
  return *this;
}
// Affects only the manager's pass over roots; a child is moved by its sequence regardless.
void Tween::Pause() {
  HD_TWEEN_NODE(n);
  if (n) n->paused = true;
}
void Tween::Play() {
  HD_TWEEN_NODE(n);
  if (n) n->paused = false;
}

// Steps a root even when it is paused or not set to manual. A child is refused because its time
// comes from its sequence.
void Tween::Update(float dt) {
  HD_TWEEN_NODE(n);
  if (!n || n->parent != kNone) return;
  TweenManager::Impl& m = *TweenManager::ImplOf(_manager);
  ++m.depth;
  m.StepRoot(_index, dt);
  m.Leave();
}

void Tween::Kill(bool complete) {
  HD_TWEEN_NODE(n);
  if (!n) return;
  if (n->parent != kNone) {
    log::Warn("tween: a tween inside a sequence dies with its sequence; Kill ignored");
    return;
  }
  TweenManager::Impl& m = *TweenManager::ImplOf(_manager);
  ++m.depth;
  m.KillNode(_index, complete);
  m.Leave();
}

namespace {

// Adds `child` to the sequence's timeline at `start`; false (with a log) when refused.
bool AddChild(TweenManager::Impl& m, uint32_t seqIndex, Node& s, uint32_t childIndex, Node* c,
              float start) {
  if (!c) {
    log::Error("tween: Sequence got a dead or empty tween");
    return false;
  }
  if (s.locked) {
    log::Error("tween: a sequence's timeline is fixed once it has started");
    return false;
  }
  // A started tween already has captured values and a position of its own, which would not fit the
  // sequence's clock.
  if (childIndex == seqIndex || c->parent != kNone || c->started) {
    log::Error("tween: only a fresh tween outside any sequence can join a sequence");
    return false;
  }
  if (c->isSequence) {  // refuse cycles: `s` must not be inside `c`
    // Walks up from `s`: if A holds B, appending A to B meets A among B's parents and is refused.
    for (uint32_t p = s.parent; p != kNone; p = m.nodes[p].parent) {
      if (p == childIndex) {
        log::Error("tween: a sequence cannot contain itself");
        return false;
      }
    }
  }
  // An endless child would make the sequence's own length infinite.
  if (c->loops == kInfiniteLoops) {
    log::Warn("tween: infinite loops inside a sequence play once");
    c->loops = 1;
  }
  c->parent = seqIndex;
  // The child still sits in `active` from its creation; this has the next compaction remove it.
  m.activeDirty = true;
  start = std::max(0.0f, start);
  Item item;
  item.start = start;
  item.child = childIndex;
  // Keep the timeline ordered by start time; equal starts keep their insertion order.
  auto at = std::upper_bound(s.items.begin(), s.items.end(), start,
                             [](float t, const Item& it) { return t < it.start; });
  s.items.insert(at, std::move(item));
  // A 2 second tween at 0 followed by a 3 second one inserted at 1 gives max(2, 1 + 3) = 4.
  s.duration = std::max(s.duration, start + TweenManager::Impl::FullLength(*c));
  s.lastStart = start;
  return true;
}

bool AddCallback(Node& s, float at, std::function<void()> callback) {
  if (s.locked) {
    log::Error("tween: a sequence's timeline is fixed once it has started");
    return false;
  }
  at = std::max(0.0f, at);
  Item item;
  item.start = at;
  item.callback = std::move(callback);
  auto pos = std::upper_bound(s.items.begin(), s.items.end(), at,
                              [](float t, const Item& it) { return t < it.start; });
  s.items.insert(pos, std::move(item));
  // A callback beyond the end lengthens the sequence: placed at 5 in a 2 second timeline, it makes
  // the duration 5.
  s.duration = std::max(s.duration, at);
  return true;
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
  HD_TWEEN_NODE(s);
  if (!s) return *this;
  TweenManager::Impl& m = *TweenManager::ImplOf(_manager);
  // A tween from another manager counts as empty, since its index would refer to a different pool.
  // AddChild logs and refuses it.
  Node* c = tween._manager == _manager ? m.Get(tween._index, tween._generation) : nullptr;
  AddChild(m, _index, *s, tween._index, c, s->duration);
  return *this;
}
// Starts together with the child added last, even after an interval: append A, append a 1 second
// interval, join B, and B starts with A. Without earlier children it starts at 0.
Sequence& Sequence::Join(Tween tween) {
  HD_TWEEN_NODE(s);
  if (!s) return *this;
  TweenManager::Impl& m = *TweenManager::ImplOf(_manager);
  Node* c = tween._manager == _manager ? m.Get(tween._index, tween._generation) : nullptr;
  AddChild(m, _index, *s, tween._index, c, s->lastStart);
  return *this;
}
Sequence& Sequence::Insert(float atTime, Tween tween) {
  HD_TWEEN_NODE(s);
  if (!s) return *this;
  TweenManager::Impl& m = *TweenManager::ImplOf(_manager);
  Node* c = tween._manager == _manager ? m.Get(tween._index, tween._generation) : nullptr;
  AddChild(m, _index, *s, tween._index, c, atTime);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  HD_TWEEN_NODE(s);
  if (!s) return *this;
  if (s->locked) {
    log::Error("tween: a sequence's timeline is fixed once it has started");
  } else if (seconds > 0) {
    // Needs no timeline item; the longer duration moves the next Append and, at the end, adds a
    // pause to each loop.
    s->duration += seconds;
  }
  return *this;
}
// Placed at the current end, after entries with the same start time, so it runs once what was
// appended before has finished.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  HD_TWEEN_NODE(s);
  if (s) AddCallback(*s, s->duration, std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  HD_TWEEN_NODE(s);
  if (s) AddCallback(*s, atTime, std::move(callback));
  return *this;
}

#undef HD_TWEEN_NODE

}  // namespace hd::tween
