// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace hd {

class GComponent;
class GObject;

/// Shared UI animations built from tw actions.
class TweenTool {
 public:
  /// Where flying effects are drawn: the layer above everything else. Until one is set (the
  /// top UI layer installs itself), the icon's own root is used.
  static void SetTopLayerProvider(std::function<GComponent*()> provider);

  /// Flies `iconObj` in a jump to `targetIcon`: the icon moves into the top layer at its
  /// current centre, settles to `normalScale`, swells and shrinks along a curved path to the
  /// target's centre (calling `onFinish` when the path ends), then fades, pops and is
  /// destroyed. Everything runs on the tween library's clock, so it finishes under dialogs.
  /// `onFinish` does not run when the icon leaves the stage before arriving.
  static void ShowIconFlyToEffect(GObject* iconObj, GObject* targetIcon, float normalScale,
                                  std::function<void()> onFinish);
};

}  // namespace hd
