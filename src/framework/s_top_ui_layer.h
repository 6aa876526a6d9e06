// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/g_component.h"

namespace hd {

/// The full-screen layer above everything else, dialogs included, for toasts and flying
/// effects: a container named "UITopLayer" on the UI root, drawing order 1000, not opaque, kept
/// at the root's size, holding named sub-layers. Created on first use (again after the root was
/// destroyed). Main thread only.
class STopUILayer {
 public:
  static constexpr int32_t kSortingOrder = 1000;

  static STopUILayer& instance();

  /// The layer itself.
  GComponent* layer() const { return _layer.get(); }
  /// The named sub-layer, created on first use the size of the layer and kept at its size.
  GComponent* GetLayer(std::string_view layerName);
  GComponent* operator[](std::string_view layerName) { return GetLayer(layerName); }
  /// Drawing order of a sub-layer among the others.
  void SetLayerOrder(std::string_view layerName, int32_t order);

 private:
  STopUILayer() = default;
  void EnsureOnRoot();
  GComponent* CreateLayer(std::string_view layerName);

  std::shared_ptr<GComponent> _layer;
  std::map<std::string, std::shared_ptr<GComponent>, std::less<>> _layers;
};

}  // namespace hd
