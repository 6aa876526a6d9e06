// SPDX-License-Identifier: MIT
#pragma once

// Small helpers shared by the HUD's source files (main_ui*.cpp); not for other screens.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/s_dialog_manager.h"
#include "framework/util.h"
#include "gameplay/extend_tools.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_image.h"
#include "sdk/ad_point_id.h"
#include "ui/main_ui.h"

namespace hd::hud {

// Gives null for a null root or a path that is not found, so lookups can be chained and tested
// once at the end.
template <typename T>
T* Find(GComponent* root, std::string_view path) {
  GObject* obj = root != nullptr ? root->GetChildByPath(path) : nullptr;
  return obj != nullptr ? obj->As<T>() : nullptr;
}

inline GObject* FindObj(GComponent* root, std::string_view path) {
  return root != nullptr ? root->GetChildByPath(path) : nullptr;
}

// Clamping lets callers pass raw ratios: 1.7 fills the image and -0.5 empties it. The image's own
// fill method is kept.
inline void SetFill(GImage* img, float amount) {
  if (img != nullptr) img->SetFill(img->fillMethod(), std::clamp(amount, 0.0f, 1.0f));
}

// A null component or a missing controller is skipped, so callers may pass buttons the layout
// lacks.
inline void SelectPage(GComponent* com, std::string_view controller, std::string_view page) {
  if (com == nullptr) return;
  if (Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// Screens are optional hooks. Calling an empty std::function would throw, so an unset one is only
// logged.
inline void CallScreen(const std::function<void()>& screen, std::string_view name) {
  if (screen) {
    screen();
  } else {
    Util::LogDebug("MainUI", "no screen installed for", name);
  }
}

inline void ClickSound() {
  ExtendTools::PlaySound(MainUI::kClickSound);
}

inline bool AnyDialog() {
  return SDialogManager::instance().hasAnyDialog();
}

// Light, and any value outside the enum, leaves the switch and gets the light point, so a valid
// reference is always returned.
inline const AdPointId& PointOf(HudProp prop) {
  switch (prop) {
    case HudProp::Enlarge:
      return AdPointId::VIDEO_ENLARGE;
    case HudProp::Clear:
      return AdPointId::VIDEO_CLEAR;
    case HudProp::Light:
      break;
  }
  return AdPointId::VIDEO_LIGHT;
}

/// prefix + number + suffix (also keeps GCC's -Wrestrict quiet about short literal joins).
inline std::string Numbered(std::string_view prefix, int64_t n, std::string_view suffix = {}) {
  // For example "Mul", 3 and "Icon" give "Mul3Icon".
  std::string out(prefix);
  out += std::to_string(n);
  out += suffix;
  return out;
}

/// `_txt` with {0}, {1}, {2} filled in.
inline std::string FormatTxt(std::string_view color, std::string_view size,
                             std::string_view value) {
  // The order here fixes the meaning of the placeholders: {0} is colour, {1} is size, {2} is
  // value.
  const std::string_view args[] = {color, size, value};
  const std::string_view format = MainUI::_txt;
  std::string out;
  out.reserve(format.size() + color.size() + size.size() + value.size());
  for (size_t i = 0; i < format.size(); ++i) {
    // The length test comes before the read at i + 2 and so keeps it in range. Anything but {0},
    // {1} or {2}, such as "{3}", is copied as it stands.
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
        format[i + 1] <= '2') {
      out.append(args[format[i + 1] - '0']);
      // Together with the loop's own step this passes all three characters of the placeholder.
      i += 2;
    } else {
      out.push_back(format[i]);
    }
  }
  return out;
}

}  // namespace hd::hud
