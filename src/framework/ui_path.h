// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hd {

class GComponent;
class GObject;
class SDialog;

/// Looks up UI objects the way scripts and the autoplay name them: dot-separated child names
/// from a root, where `#N` picks the N-th child (0-based) instead of a name
/// ("list.#0.btnRedeem"). Main thread only.
class UiPath {
 public:
  /// The object at `path` below `root` (the root itself for an empty path), or null.
  static GObject* Find(const GComponent* root, std::string_view path);
  /// True when `obj` and every parent up to the stage are visible and it is on the stage.
  static bool IsShown(const GObject* obj);
  /// The top-most open dialog on the stage, or null.
  static SDialog* TopOpenDialog();
};

}  // namespace hd
