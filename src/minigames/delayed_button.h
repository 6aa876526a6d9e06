// SPDX-License-Identifier: MIT
#pragma once

namespace hd {

class GObject;

/// The "no thanks" pattern of the offer dialogs: the button starts invisible and untouchable,
/// fades in over 0.2 s after `delay` seconds on the UI clock (which runs while the dialog
/// pauses the game) and only then takes touches.
void ShowButtonAfter(GObject* button, float delay);

}  // namespace hd
