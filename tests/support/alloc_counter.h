// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace hd::test {

/// Counts heap allocations made by the current thread while it is alive (scopes nest; each
/// sees the allocations made during its own lifetime). Backed by a replacement of every form
/// of the global operator new/delete linked into the test binary.
///
/// Under AddressSanitizer the replacement is compiled out (ASan owns operator new) and
/// `Enabled()` is false: tests that need the counter skip themselves there.
class AllocCounter {
 public:
  AllocCounter();
  ~AllocCounter();
  AllocCounter(const AllocCounter&) = delete;
  AllocCounter& operator=(const AllocCounter&) = delete;

  /// Allocations (operator new calls of any form) since this scope began.
  int64_t count() const;
  /// Bytes requested by those allocations.
  int64_t bytes() const;

  static bool Enabled();

 private:
  int64_t _startCount;
  int64_t _startBytes;
};

}  // namespace hd::test
