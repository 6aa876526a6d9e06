// SPDX-License-Identifier: MIT
#pragma once

union SDL_Event;

namespace hd {

class GRoot;

/// Feeds SDL input to the UI: the left mouse button and touch fingers become touches (window
/// pixels to root coordinates), typed text, Backspace and Enter go to the focused text input,
/// and a resized window resizes the stage. Returns true when the event was used.
bool HandleUIEvent(const SDL_Event& event, GRoot& root);

}  // namespace hd
