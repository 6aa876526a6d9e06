// SPDX-License-Identifier: MIT
#include "sdk/loom.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/log.h"

namespace hd {

Loom& Loom::Instance() {
  static Loom instance;
  return instance;
}

void Loom::QueueOnMainThread(Action action) {
  if (!action) return;
  std::lock_guard lock(_mutex);
  if (_queued.size() == _queued.capacity()) ++_growths;
  _queued.push_back(std::move(action));
}

void Loom::Update() {
  if (_draining) return;
  {
    std::lock_guard lock(_mutex);
    if (_queued.empty()) return;
    // _running is empty here with its capacity kept from earlier frames; after the swap the
    // queue reuses that capacity, so neither side reallocates in steady state.
    _running.swap(_queued);
  }
  _draining = true;
  for (Action& action : _running) {
    try {
      action();
    } catch (const std::exception& e) {
      log::Error(std::string("Loom: queued action failed: ") + e.what());
    } catch (...) {
      log::Error("Loom: queued action failed with an unknown exception");
    }
  }
  _running.clear();
  _draining = false;
}

size_t Loom::PendingCount() const {
  std::lock_guard lock(_mutex);
  return _queued.size();
}

size_t Loom::BufferGrowths() const {
  std::lock_guard lock(_mutex);
  return _growths;
}

void Loom::Clear() {
  std::vector<Action> dropped;
  {
    std::lock_guard lock(_mutex);
    dropped.swap(_queued);
  }
  // Destroyed outside the lock: a captured object's destructor may queue again.
}

}  // namespace hd
