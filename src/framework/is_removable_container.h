// SPDX-License-Identifier: MIT
#pragma once

#include "platform/event_args.h"

namespace hd {

/// Something that holds callbacks by owner and can drop all of an owner's callbacks at once.
/// Every listener registry implements it, so the root can clear an owner from all of them.
class ISRemoveAbleContainer {
 public:
  virtual ~ISRemoveAbleContainer() = default;
  /// Drops every callback registered under `objKey`; unknown owners are ignored.
  virtual void Remove(ObjKey objKey) = 0;
};

}  // namespace hd
