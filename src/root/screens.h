// SPDX-License-Identifier: MIT
#pragma once

namespace hd {

class ScreenRegistry;

/// Registers every screen room's dialogs and start-up routines in `registry`, room by room
/// (each room's `Add...Screens`). A room that builds screens adds its line in screens.cpp.
void AddAllScreens(ScreenRegistry& registry);

}  // namespace hd
