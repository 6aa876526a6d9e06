// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace hd {

/// The device's wall clock and time zone, injectable so tests and headless runs control time.
/// By default it reads the system clock and the system's local time zone.
class DeviceClock {
 public:
  /// Current Unix time in whole seconds (truncated).
  static int64_t NowSeconds();
  /// Current Unix time in milliseconds.
  static int64_t NowMilliseconds();

  /// Replaces the time source; an empty function restores the system clock.
  static void SetSource(std::function<int64_t()> nowMilliseconds);
  /// A fixed clock that only moves when told to (tests, fixed-step headless runs).
  static void SetManual(int64_t unixSeconds);
  static void AdvanceManual(double seconds);
  static bool IsManual();

  /// Offset of local time from UTC in seconds. Read from the system once, at first use,
  /// unless set explicitly.
  static int32_t UtcOffsetSeconds();
  static void SetUtcOffsetSeconds(int32_t offset);

  static void Reset();
};

}  // namespace hd
