// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/node_pool.h"

namespace hd {

/// A chain of timers advanced only by the deltas handed to `Update`; it never reads a clock.
/// Main thread only.
///
/// Timers fire in the order they joined the chain. Keyed timers can be paused, re-armed and
/// removed by key; anonymous ones end only by their run count or by `Clear`. Timers created,
/// re-armed or removed from inside a callback are safe: a timer created during a step joins
/// the chain after that step.
///
/// Memory: nodes come from a pool owned by the timer and key entries are recycled, so memory
/// only grows up to the most timers (live plus those removed or created within one step) the
/// timer has held; after that a step, re-arming a live key and re-creating a one-shot under its
/// key allocate nothing (beyond what std::function needs for a capture over 16 bytes). Durations
/// are 32-bit float seconds, accumulated in float on purpose: firing steps must match the game's
/// tuning exactly (1 s fed with 0.4 s steps fires on steps 3, 5, 8).
///
/// A callback that throws is not caught: the exception leaves `Update`, the timer stays
/// consistent and the remaining timers of that step are not stepped.
class STimer {
 public:
  STimer() = default;
  STimer(const STimer&) = delete;
  STimer& operator=(const STimer&) = delete;
  ~STimer();

  /// Creates a timer, or re-arms the live timer with this key (same place in the chain, paused
  /// stays paused; run index and accumulated time restart). `runCount` <= 0 repeats for ever.
  /// An interval <= 0 fires on every step except the first after arming.
  void SetTimer(float interval, std::function<void()> callback,
                std::optional<std::string_view> key = std::nullopt, int32_t runCount = 0);
  /// Stops and forgets the timer. One created earlier in the current step never joins.
  void RemoveTimer(std::string_view key);
  void PauseTimerByKey(std::string_view key);
  void ResumeTimerByKey(std::string_view key);
  /// Restarts the current period (accumulated time 0).
  void ReClock(std::string_view key);
  /// Changes the period and keeps the accumulated time.
  void SetInterval(std::string_view key, float interval);
  void SetPassTime(std::string_view key, float passTime);
  /// Makes the timer fire on the next step it runs in.
  void CallTimer(std::string_view key);
  /// Times fired; 0 for an unknown key.
  int32_t GetRunIndex(std::string_view key) const;
  bool HasTimer(std::string_view key) const;
  /// Timers in the chain (those created during the current step are not counted yet).
  int32_t Count() const { return _count; }

  /// One step: every running timer accumulates `delta` and fires at most once.
  void Update(float delta);
  /// Drops every chained timer. Timers created earlier in the current step survive and join.
  void Clear();

 private:
  class TimerNode {
   public:
    TimerNode* _next = nullptr;
    TimerNode* _prev = nullptr;
    float _interval = 0.0f;
    float _passTime = 0.0f;
    std::string _key;  // capacity kept across reuse
    bool _hasKey = false;
    int32_t _runIndex = 0;
    int32_t _runCount = 0;
    std::function<void()> _listener;
    bool _disposed = false;
    bool _running = true;
    bool _tagToAdd = false;
    // Bumped on every arming so a callback that re-armed its own timer is not overwritten
    // when the running callback is handed back to the node.
    uint32_t _armSerial = 0;
    // Free-list link while pooled, or the list of nodes released once the walk is over.
    TimerNode* _nextFree = nullptr;
  };

  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  using KeyMap = std::unordered_map<std::string, TimerNode*, KeyHash, std::equal_to<>>;

  TimerNode* Find(std::string_view key) const;
  TimerNode* AcquireNode();
  void ReleaseNode(TimerNode* node);
  static void Unchain(TimerNode* node);
  void ForgetKey(TimerNode* node);
  void MapKey(TimerNode* node);
  void AppendToChain(TimerNode* node);
  void RemoveNode(TimerNode* node);
  void StepNode(TimerNode* node, float delta);
  void FinishStep() noexcept;

  bool _isLocked = false;
  TimerNode* _head = nullptr;
  TimerNode* _tail = nullptr;
  KeyMap _timers;
  std::vector<TimerNode*> _delayAddList;
  int32_t _count = 0;

  // Walks in progress (a callback may run a nested Update); nodes disposed meanwhile are
  // parked in the pool and go back to its free list only when no walk can still reach them.
  int32_t _walkDepth = 0;
  NodePool<TimerNode, 64, &TimerNode::_nextFree> _nodes;
  std::vector<KeyMap::node_type> _spareEntries;
};

}  // namespace hd
