// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string_view>

namespace hd::log {

enum class Level { Debug, Info, Warn, Error };

/// Receives every log line. The default sink writes to stderr; tests install a capturing one.
using Sink = std::function<void(Level, std::string_view)>;

void Write(Level level, std::string_view message);
inline void Debug(std::string_view message) {
  Write(Level::Debug, message);
}
inline void Info(std::string_view message) {
  Write(Level::Info, message);
}
inline void Warn(std::string_view message) {
  Write(Level::Warn, message);
}
inline void Error(std::string_view message) {
  Write(Level::Error, message);
}

/// Replaces the sink; an empty sink restores the stderr one. Main thread only.
void SetSink(Sink sink);

/// Lines below this level are dropped before they reach the sink (default Debug).
void SetMinLevel(Level level);
/// Whether a line of `level` would be written now: callers that build a message only to log
/// it check this first, so a dropped line costs no text.
bool Enabled(Level level);

const char* LevelName(Level level);

}  // namespace hd::log
