#pragma once

#include "app_options.h"
#include "exit_codes.h"

namespace hd::app {

/// Opens the portrait window and plays until it is closed, or, with --frames, renders that many
/// frames on the fixed frame step (with --screenshot, the last one to a PNG) and exits.
/// --tap X,Y@FRAME taps in design coordinates, --autoplay taps the HUD's shoot area, --json
/// ends with the headless summary. Returns the process exit code.
int RunWindow(const AppOptions& options);

}  // namespace hd::app
