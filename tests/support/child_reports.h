// SPDX-License-Identifier: MIT
#pragma once

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace hd::test {

/// Reads the int32 progress reports a forked child writes to `fd` until `deadline` (or until
/// the first batch with `untilAny`, or until the child is gone); returns the last report seen,
/// or `last` when none came. `count` grows by the number of reports read. Crash tests use it
/// to know what the child had finished before it was killed.
inline int32_t DrainReports(int fd, std::chrono::steady_clock::time_point deadline, int32_t last,
                            int& count, bool untilAny = false) {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) return last;
    int32_t buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return last;  // the child is gone
    const auto reports = static_cast<size_t>(got) / sizeof(int32_t);
    if (reports > 0) last = buffer[reports - 1];
    count += static_cast<int>(reports);
    if (Clock::now() >= deadline || (untilAny && reports > 0)) return last;
  }
}

}  // namespace hd::test
