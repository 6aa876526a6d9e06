// SPDX-License-Identifier: MIT
#include "framework/s_timer.h"

#include <utility>

namespace hd {

STimer::~STimer() = default;

STimer::TimerNode* STimer::Find(std::string_view key) const {
  auto it = _timers.find(key);
  return it == _timers.end() ? nullptr : it->second;
}

STimer::TimerNode* STimer::AcquireNode() {
  // The node may be recycled, so its links, key and flags are reset here; SetTimer fills in the
  // callback, interval and counters. _armSerial is left to keep rising.
  TimerNode* node = _nodes.Acquire();
  node->_next = nullptr;
  node->_prev = nullptr;
  node->_key.clear();
  node->_hasKey = false;
  node->_disposed = false;
  node->_running = true;
  node->_tagToAdd = false;
  return node;
}

// Disposed nodes may still be reachable from a walk in progress (they keep their links until
// the walk has moved past them), so they are recycled only when no walk is running.
void STimer::ReleaseNode(TimerNode* node) {
  // The callback and whatever it captured are dropped now, even if the node itself has to stay
  // parked.
  node->_listener = nullptr;
  if (_walkDepth > 0) {
    _nodes.Park(node);
    return;
  }
  Unchain(node);
  _nodes.Release(node);
}

void STimer::Unchain(TimerNode* node) {
  node->_next = nullptr;
  node->_prev = nullptr;
}

// Erases the node's key entry only when the entry is this node: after a Clear during a step,
// a newer timer may own the same key.
void STimer::ForgetKey(TimerNode* node) {
  if (!node->_hasKey) return;
  auto it = _timers.find(std::string_view(node->_key));
  if (it != _timers.end() && it->second == node) {
    // Extracting keeps the map entry's allocation, which MapKey later refills with another key.
    _spareEntries.push_back(_timers.extract(it));
  }
}

void STimer::MapKey(TimerNode* node) {
  auto it = _timers.find(std::string_view(node->_key));
  if (it != _timers.end()) {
    // The key still has an entry, so the new node takes it over, and ForgetKey on the old node
    // will then leave it alone.
    it->second = node;
    return;
  }
  if (!_spareEntries.empty()) {
    KeyMap::node_type entry = std::move(_spareEntries.back());
    _spareEntries.pop_back();
    entry.key().assign(node->_key);
    entry.mapped() = node;
    _timers.insert(std::move(entry));
  } else {
    _timers.emplace(node->_key, node);
  }
}

void STimer::AppendToChain(TimerNode* node) {
  node->_next = nullptr;
  node->_prev = _tail;
  if (_tail) {
    _tail->_next = node;
  } else {
    _head = node;
  }
  _tail = node;
  ++_count;
}

void STimer::SetTimer(float interval, std::function<void()> callback,
                      std::optional<std::string_view> key, int32_t runCount) {
  TimerNode* node = key ? Find(*key) : nullptr;
  if (node && node->_disposed) node = nullptr;
  if (!node) {
    node = AcquireNode();
    if (key) {
      node->_key.assign(*key);
      node->_hasKey = true;
      MapKey(node);
    }
    // A timer created during a step waits in _delayAddList, so it receives none of that step's
    // delta.
    if (_isLocked) {
      node->_tagToAdd = true;
      _delayAddList.push_back(node);
    } else {
      AppendToChain(node);
    }
  }
  node->_disposed = false;
  node->_listener = std::move(callback);
  node->_interval = interval;
  node->_runIndex = 0;
  node->_runCount = runCount;
  node->_passTime = 0.0f;
  // A re-arm with an empty callback looks like an untouched node, so StepNode needs this serial to
  // tell them apart.
  ++node->_armSerial;
}

// Expects a node that is linked in the chain: for an unlinked one the null _prev would overwrite
// _head. During a walk the node keeps its own _next, so Update can continue from it.
void STimer::RemoveNode(TimerNode* node) {
  if (node->_disposed) return;
  node->_tagToAdd = false;
  if (node->_prev) {
    node->_prev->_next = node->_next;
  } else {
    _head = node->_next;
  }
  if (node->_next) {
    node->_next->_prev = node->_prev;
  } else {
    _tail = node->_prev;
  }
  ForgetKey(node);
  node->_disposed = true;
  --_count;
  ReleaseNode(node);
}

void STimer::RemoveTimer(std::string_view key) {
  TimerNode* node = Find(key);
  if (!node || node->_disposed) return;
  if (node->_tagToAdd) {
    // Still waiting to join: forget it; it was never counted.
    ForgetKey(node);
    // The node stays in _delayAddList; FinishStep skips it because it is disposed.
    node->_tagToAdd = false;
    node->_disposed = true;
    ReleaseNode(node);
    return;
  }
  RemoveNode(node);
}

void STimer::PauseTimerByKey(std::string_view key) {
  if (TimerNode* node = Find(key)) node->_running = false;
}

void STimer::ResumeTimerByKey(std::string_view key) {
  if (TimerNode* node = Find(key)) node->_running = true;
}

void STimer::ReClock(std::string_view key) {
  if (TimerNode* node = Find(key)) node->_passTime = 0.0f;
}

void STimer::SetInterval(std::string_view key, float interval) {
  if (TimerNode* node = Find(key)) node->_interval = interval;
}

void STimer::SetPassTime(std::string_view key, float passTime) {
  if (TimerNode* node = Find(key)) node->_passTime = passTime;
}

void STimer::CallTimer(std::string_view key) {
  if (TimerNode* node = Find(key)) node->_passTime = node->_interval;
}

int32_t STimer::GetRunIndex(std::string_view key) const {
  const TimerNode* node = Find(key);
  return node ? node->_runIndex : 0;
}

bool STimer::HasTimer(std::string_view key) const {
  const TimerNode* node = Find(key);
  return node && !node->_disposed;
}

void STimer::StepNode(TimerNode* node, float delta) {
  if (!node->_running || node->_disposed) return;
  const float before = node->_passTime;
  node->_passTime += delta;
  // The excess carries over. With interval 1 and steps of 0.4, the third step reaches about 1.2,
  // fires and leaves about 0.2. A step of 2.5 fires once and leaves 1.5, so the next step fires
  // again.
  if (node->_passTime < node->_interval) return;
  // With interval 0 and steps of 0.1, the first step starts from 0 and returns; the second starts
  // from 0.1 and fires.
  if (node->_interval <= 0.0f && before <= 0.0f) return;
  node->_passTime -= node->_interval;
  ++node->_runIndex;

  // The callback runs from a local so that it may remove, re-arm or clear its own timer (and
  // so that the run-count removal below, which drops the node's callback, still lets it run).
  std::function<void()> callback = std::move(node->_listener);
  node->_listener = nullptr;
  const uint32_t serial = node->_armSerial;
  // Removal comes before the call, so on its last run a callback finds its key free and may create
  // a new timer under it.
  if (node->_runCount >= 1 && node->_runIndex >= node->_runCount) RemoveNode(node);

  // Returning the callback in a destructor keeps a repeating timer usable even when the callback
  // throws. It is declared after the local callback, so it is destroyed first and its reference is
  // still valid.
  struct HandBack {
    TimerNode* node;
    std::function<void()>& callback;
    uint32_t serial;
    ~HandBack() {
      if (!node->_disposed && node->_armSerial == serial && !node->_listener) {
        node->_listener = std::move(callback);
      }
    }
  } handBack{node, callback, serial};
  if (callback) callback();
}

void STimer::FinishStep() noexcept {
  _isLocked = false;
  --_walkDepth;
  if (!_delayAddList.empty()) {
    // Waiting timers join in creation order. Parked nodes are recycled only below, after this list
    // has been read and cleared, because it may still point to them.
    for (TimerNode* node : _delayAddList) {
      if (!node->_disposed && node->_tagToAdd) {
        node->_tagToAdd = false;
        AppendToChain(node);
      }
    }
    _delayAddList.clear();
  }
  if (_walkDepth == 0) _nodes.ReleaseParked(&STimer::Unchain);
}

void STimer::Update(float delta) {
  if (_count < 1) return;
  _isLocked = true;
  ++_walkDepth;
  struct Finish {
    STimer* timer;
    ~Finish() { timer->FinishStep(); }
  } finish{this};

  TimerNode* node = _head;
  while (node) {
    StepNode(node, delta);
    // Read after the step so that changes made by the callback count. If a timer removes itself
    // and then its successor, the link still leads to the disposed successor, which StepNode
    // skips. After Clear the link is null and the walk ends.
    TimerNode* next = node->_next;
    if (node->_disposed) {
      node->_next = nullptr;
      node->_prev = nullptr;
    }
    node = next;
  }
}

void STimer::Clear() {
  TimerNode* node = _head;
  while (node) {
    // Saved first because the node's links are wiped and it may return to the pool within this
    // iteration.
    TimerNode* next = node->_next;
    ForgetKey(node);
    node->_tagToAdd = false;
    node->_disposed = true;
    node->_next = nullptr;
    node->_prev = nullptr;
    ReleaseNode(node);
    node = next;
  }
  _head = nullptr;
  _tail = nullptr;
  _count = 0;
}

}  // namespace hd
