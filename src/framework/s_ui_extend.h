// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/math.h"
#include "platform/ui/g_object.h"
#include "platform/ui/ui_package.h"

namespace hd {

class GComponent;

/// Shared operations on UI objects. Main thread only.
class SUIExtend {
 public:
  /// Selects `pageName` of the target's controller `controllerName`; nothing when the target
  /// or the controller is missing.
  static void ApplyControllerPage(GObject* target, std::string_view controllerName,
                                  std::string_view pageName);
  /// The point at (pivotX, pivotY) fractions of `self`'s size, in `target`'s local coordinates
  /// (through root coordinates; null target = the root).
  static Vec2 ConvertToTargetXY(const GObject* self, const GObject* target, float pivotX,
                                float pivotY);
  /// Moves `target` so that its centre, scale applied, lies at `centerXY` of its parent.
  static void SetLocalCenterXY(GObject* target, Vec2 centerXY);
  /// Creates the item at `url` (as `userClass` when given), adds it to `target` and returns it;
  /// null when it cannot be created.
  static GObject* AddChildWithURL(GComponent* target, std::string_view url,
                                  const ObjectCreator& userClass = {});
};

}  // namespace hd
