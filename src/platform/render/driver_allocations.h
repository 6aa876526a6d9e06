// SPDX-License-Identifier: MIT
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HD_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HD_LSAN 1
#endif
#ifdef HD_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace hd {

/// Put one on the stack around GL and window-system calls. Mesa and EGL keep allocations until
/// exit (in drivers they unload, so the reports cannot even be symbolised); allocations made
/// inside the driver are not ours to check for leaks.
struct DriverAllocations {
#ifdef HD_LSAN
  __lsan::ScopedDisabler disabler;
#endif
};

}  // namespace hd
