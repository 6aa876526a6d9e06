// SPDX-License-Identifier: MIT
#include "platform/device_clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <utility>

namespace hd {
namespace {

// One state behind all the static methods. NowMilliseconds() prefers the manual clock, then
// `source`, then the system clock.
struct ClockState {
  std::function<int64_t()> source;
  bool manual = false;
  // Kept as a double so that short frames add up: a 1/60 s step adds about 16.67 ms, and the
  // fraction is dropped only on reading.
  double manualMilliseconds = 0;
  std::optional<int32_t> utcOffset;
};

ClockState& State() {
  static ClockState state;
  return state;
}

int32_t SystemUtcOffset() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace

int64_t DeviceClock::NowMilliseconds() {
  ClockState& state = State();
  if (state.manual) return static_cast<int64_t>(std::floor(state.manualMilliseconds));
  if (state.source) return state.source();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t DeviceClock::NowSeconds() {
  int64_t ms = NowMilliseconds();
  // Rounds down on both sides of 1970, where plain division would round towards zero: -1 ms gives
  // -((1 + 999) / 1000) = -1, and -1000 ms also gives -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void DeviceClock::SetSource(std::function<int64_t()> nowMilliseconds) {
  ClockState& state = State();
  // Manual mode outranks a source, so it must be switched off for the new one to be read.
  state.manual = false;
  state.source = std::move(nowMilliseconds);
}

void DeviceClock::SetManual(int64_t unixSeconds) {
  ClockState& state = State();
  state.manual = true;
  state.manualMilliseconds = static_cast<double>(unixSeconds) * 1000.0;
}

void DeviceClock::AdvanceManual(double seconds) {
  State().manualMilliseconds += seconds * 1000.0;
}

bool DeviceClock::IsManual() {
  return State().manual;
}

int32_t DeviceClock::UtcOffsetSeconds() {
  ClockState& state = State();
  if (!state.utcOffset) state.utcOffset = SystemUtcOffset();
  return *state.utcOffset;
}

void DeviceClock::SetUtcOffsetSeconds(int32_t offset) {
  State().utcOffset = offset;
}

void DeviceClock::Reset() {
  // Also forgets the cached UTC offset, so the next request asks the system again.
  State() = ClockState{};
}

}  // namespace hd
