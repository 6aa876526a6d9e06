// SPDX-License-Identifier: MIT
#include "platform/ui/g_image.h"

#include <algorithm>

namespace hd {

// Stores the tint, updating its gear unless gears are locked, and a fill amount clamped to 0..1.
void GImage::SetColor(Color c) {
  _color = c;
  if (!_gearLocked) UpdateGear(GearType::Color);
}

void GImage::SetFill(FillMethod method, float amount) {
  _fillMethod = method;
  _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace hd
