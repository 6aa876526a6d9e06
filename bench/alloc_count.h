// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace hd::bench {

/// Heap allocations (every form of the global operator new) made by the benchmark binary's
/// main thread so far. bench/alloc_count.cpp replaces operator new to count them.
int64_t MainThreadAllocations();

}  // namespace hd::bench
