// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

#include "platform/math.h"
#include "platform/tween/ease.h"

namespace hd::tween {

class TweenManager;

/// How a tween with more than one loop plays its later loops.
enum class LoopType : uint8_t {
  Restart,  ///< every loop plays from the start values to the end values
  Yoyo,     ///< odd loops play backwards, so the value swings back and forth
};

/// Loop count meaning "until killed".
inline constexpr int kInfiniteLoops = -1;

/// A handle to a tweener or a sequence living in a TweenManager's pool. Cheap to copy.
///
/// A handle goes stale when its tween is killed (completing kills it too); every call on a
/// stale or empty handle does nothing and every query answers as for a dead tween, so owners
/// may keep handles around without tracking the tween's life. Settings (ease, delay, loops,
/// callbacks) are meant to be given before the tween's first step. Main thread only.
class Tween {
 public:
  Tween() = default;

  /// Alive: created and not yet killed or completed.
  bool IsActive() const;
  bool IsPlaying() const;
  /// Still alive and placed inside a sequence, which drives it from then on.
  bool IsInSequence() const;
  bool IsSequence() const;
  /// Length of one loop, seconds, without the delay.
  float Duration() const;
  /// Time since the tween started, seconds, delay and finished loops included.
  float Elapsed() const;
  float Delay() const;
  int Loops() const;
  int CompletedLoops() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  /// `loops` plays in total; 0 and 1 both mean once, kInfiniteLoops never ends.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// The end value is read as an offset from the start value captured at the first step.
  Tween& SetRelative(bool relative = true);
  /// A manual tween is skipped by the library clock; its owner advances it with Update.
  Tween& SetManualUpdate(bool manual = true);
  /// An owner tag, so every tween of one owner can be killed at once (TweenManager::Kill).
  Tween& SetId(const void* id);

  /// Runs at the first step past the delay, after the start values were captured.
  Tween& OnStart(std::function<void()> callback);
  /// Runs once when the last loop ends (every time, for a tween inside a looping sequence).
  Tween& OnComplete(std::function<void()> callback);
  /// Runs when the tween dies, completed or not; the last thing the tween calls.
  Tween& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  /// Moves the tween's time forward by `dt` seconds (manual stepping). Ignored for a tween
  /// inside a sequence: its sequence moves it.
  void Update(float dt);
  /// Kills the tween. With `complete` it first jumps to its end, so end values are applied
  /// and the completion callbacks run; without, they never run. OnKill runs in both cases.
  void Kill(bool complete = false);
  /// Same as Kill(true).
  void Complete() { Kill(true); }

  bool operator==(const Tween&) const = default;
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(TweenManager* manager, uint32_t index, uint32_t generation)
      : _manager(manager), _index(index), _generation(generation) {}

  TweenManager* _manager = nullptr;
  uint32_t _index = 0;
  uint32_t _generation = 0;  // 0 never names a live tween
};

/// A tween that plays other tweens and callbacks on one timeline. Children must not have
/// started; once added, a child is driven only by the sequence (its own Update and the
/// library clock ignore it) and dies with it. The timeline is fixed at the sequence's first
/// step: adding afterwards is refused with an error log.
class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Places `tween` at the current end of the timeline; its delay becomes a gap before it.
  Sequence& Append(Tween tween);
  /// Places `tween` at the start time of the last appended or inserted tween.
  Sequence& Join(Tween tween);
  /// Places `tween` at `atTime` seconds; the timeline grows when it ends later.
  Sequence& Insert(float atTime, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);

 private:
  friend class TweenManager;
  Sequence(TweenManager* manager, uint32_t index, uint32_t generation)
      : Tween(manager, index, generation) {}
};

/// Accessors of the value a tweener drives: the getter is read once, at the first step
/// (start value), the setter is called at every step.
template <typename T>
struct Accessor {
  std::function<T()> get;
  std::function<void(T)> set;
};

/// The pool and the clock of the tween library.
///
/// Tweeners and sequences live in two pools that grow on demand (a warning is logged when a
/// pool outgrows its capacity); a killed tween's slot is reused, with its callbacks' storage,
/// so once the pools are warm neither creating tweens with small callbacks nor a frame of
/// Update allocates. Callbacks may create, step and kill tweens, including the one that is
/// calling: a slot is recycled only after the outermost step returns.
///
/// The library clock is `Update(dt)`, called by the driver once per frame with the unscaled
/// frame time, so library tweens keep running while the game is paused. Manual tweens are
/// stepped by whoever owns their clock. Main thread only.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The manager the game uses.
  static TweenManager& Default();

  /// Pre-allocates both pools. Never shrinks.
  void SetCapacity(int tweeners, int sequences);
  int tweenerCapacity() const;
  int sequenceCapacity() const;

  Tween To(Accessor<float> access, float endValue, float duration);
  Tween To(Accessor<Vec2> access, Vec2 endValue, float duration);
  Tween To(Accessor<Vec3> access, Vec3 endValue, float duration);
  /// Tweens a value the caller keeps alive for the tween's whole life.
  Tween To(float* target, float endValue, float duration);
  Tween To(Vec2* target, Vec2 endValue, float duration);
  Tween To(Vec3* target, Vec3 endValue, float duration);
  /// A tween that drives nothing: a pause, or a clock for OnComplete.
  Tween Interval(float duration);
  /// `callback` once after `delay` seconds.
  Tween DelayedCall(float delay, std::function<void()> callback);
  Sequence NewSequence();

  /// The library clock: steps every live, playing, non-manual tween not inside a sequence,
  /// in creation order. Tweens created during the call get their first step next time.
  void Update(float dt);

  /// Kills every tween whose id is `id`. Returns how many.
  int Kill(const void* id, bool complete = false);
  int KillAll(bool complete = false);

  /// Live tweeners and sequences, children of sequences included.
  int activeTweeners() const;
  int activeSequences() const;
  /// The most tweeners and sequences alive at once so far.
  int peakTweeners() const;
  int peakSequences() const;

  /// The pool's internals (tween.cpp only).
  struct Impl;

 private:
  friend class Tween;
  friend class Sequence;
  Tween MakeHandle(uint32_t index) const;
  static Impl* ImplOf(TweenManager* manager) { return manager->_impl; }

  Impl* _impl;
};

}  // namespace hd::tween
