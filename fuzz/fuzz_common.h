#pragma once

// Shared by the fuzz targets: quiet logs and a hard stop when an invariant breaks.

#include <cstdlib>
#include <string_view>

#include "platform/log.h"

namespace hd::fuzz {

inline void Quiet() {
  log::SetMinLevel(log::Level::Error);
  log::SetSink([](log::Level, std::string_view) {});
}

inline void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace hd::fuzz
