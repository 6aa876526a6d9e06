// SPDX-License-Identifier: MIT
#pragma once

#include "app_options.h"

namespace hd::app {

/// Runs the game root without a window for a number of frames or game seconds on the fixed
/// frame step, then prints a summary (with --json, one JSON object as the last line).
/// Returns the process exit code.
int RunHeadless(const AppOptions& options);

}  // namespace hd::app
