// SPDX-License-Identifier: MIT
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace hd::log {
namespace {

struct LogState {
  std::mutex mutex;  // SDK threads may log too
  Sink sink;
  Level minLevel = Level::Debug;
  // Mirrors minLevel, which is guarded by the mutex; SetMinLevel writes both.
  std::atomic<int> minLevelSeen{static_cast<int>(Level::Debug)};  // for Enabled, lock-free
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warn:
      return "warn";
    case Level::Error:
      return "error";
  }
  return "?";
}

void Write(Level level, std::string_view message) {
  LogState& state = State();
  // Held through the sink call, so lines from several threads come out one at a time. The mutex is
  // not recursive, so a sink must not call Write, SetSink or SetMinLevel.
  std::lock_guard lock(state.mutex);
  if (level < state.minLevel) return;
  if (state.sink) {
    state.sink(level, message);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null byte.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
               message.data());
}

void SetSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sink = std::move(sink);
}

void SetMinLevel(Level level) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.minLevel = level;
  // Relaxed order is enough: no other data is read on the strength of this value, and Write
  // compares the level again under the lock.
  state.minLevelSeen.store(static_cast<int>(level), std::memory_order_relaxed);
}

bool Enabled(Level level) {
  return static_cast<int>(level) >= State().minLevelSeen.load(std::memory_order_relaxed);
}

}  // namespace hd::log
