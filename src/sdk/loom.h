// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/scene/game_object.h"

namespace hd {

/// The main-thread queue. SDK callbacks arrive on SDK threads; they only record their values
/// and queue the real work here, so listeners, presenters and UI are touched on the main
/// thread only.
///
/// `QueueOnMainThread` may be called from any thread. `Update` runs on the main thread once per
/// frame: under the lock the queued actions are swapped into a working list, then, with the lock
/// released, they run in the order queued. An action queued while the working list runs waits
/// for the next frame. Both lists are persistent and cleared (not freed) after use, so once they
/// have grown to the busiest frame's size a drain allocates nothing.
class Loom {
 public:
  using Action = std::function<void()>;

  /// Created on first use; lives for the process.
  static Loom& Instance();

  /// Any thread. Appends `action` under the queue's lock. Empty actions are dropped.
  void QueueOnMainThread(Action action);

  /// Main thread, once per frame. Runs every action queued before the swap, in order. An action
  /// that throws is logged as an error and the rest still run. A nested call from inside an
  /// action does nothing (the outer drain is still running).
  void Update();

  /// Actions waiting for the next drain. Any thread.
  size_t PendingCount() const;

  /// How often the queue had to grow its storage; stops rising once both lists have reached
  /// the busiest frame's size. Any thread.
  size_t BufferGrowths() const;

  /// Drops every waiting action (tests and shutdown). Any thread.
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<Action> _queued;   // guarded by _mutex
  size_t _growths = 0;           // guarded by _mutex
  std::vector<Action> _running;  // main thread only
  bool _draining = false;        // main thread only
};

/// Drives `Loom` from the persistent object that carries the per-frame pump.
class LoomBehaviour : public Component {
 public:
  void Update() override { Loom::Instance().Update(); }
};

}  // namespace hd
