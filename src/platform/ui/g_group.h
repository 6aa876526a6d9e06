// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ui/g_object.h"

namespace hd {

/// A named set of siblings (members point at it with SetGroup). Hiding the group hides every
/// member; the group itself draws nothing and is never hit.
class GGroup : public GObject {
 public:
  ObjectKind kind() const override { return ObjectKind::Group; }
  bool HitTestLocal(Vec2) const override { return false; }
};

}  // namespace hd
