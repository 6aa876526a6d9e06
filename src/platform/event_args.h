// SPDX-License-Identifier: MIT
#pragma once

#include <any>
#include <vector>

namespace hd {

/// The argument list of an event or a dialog: an array of objects of any type.
using EventArgs = std::vector<std::any>;

/// An owner key: the object that registered a callback (normally `this` of a UI object or
/// dialog). Callbacks are dropped together when their owner goes away.
using ObjKey = const void*;

/// A shared empty argument list, so emitting without arguments allocates nothing.
inline const EventArgs& NoArgs() {
  static const EventArgs empty;
  return empty;
}

}  // namespace hd
