// SPDX-License-Identifier: MIT
#include "minigames/delayed_button.h"

#include "framework/tw.h"
#include "platform/ui/g_object.h"

namespace hd {

// Chains the delay, the fade and a callback in one tween sequence, so touches return only after
// the fade; a null button is ignored.
void ShowButtonAfter(GObject* button, float delay) {
  if (button == nullptr) return;
  button->SetAlpha(0);
  button->SetTouchable(false);
  tw::RunTween(button, tw::Sequence({tw::Delay(delay), tw::AlphaTo(0.2f, 1),
                                     tw::Callback([button] { button->SetTouchable(true); })}));
}

}  // namespace hd
