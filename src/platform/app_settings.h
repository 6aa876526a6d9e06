// SPDX-License-Identifier: MIT
#pragma once

namespace hd {

/// Screen and frame-rate settings of the engine. On desktop and headless they are recorded
/// and otherwise ignored: the driver owns the frame rate.
struct AppSettings {
  static inline int targetFrameRate = -1;
  static inline bool neverSleep = false;
  static inline bool stackTraceForLogs = true;
};

}  // namespace hd
