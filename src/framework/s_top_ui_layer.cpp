// SPDX-License-Identifier: MIT
#include "framework/s_top_ui_layer.h"

#include "platform/ui/g_root.h"

namespace hd {

STopUILayer& STopUILayer::instance() {
  static STopUILayer inst;
  inst.EnsureOnRoot();
  return inst;
}

void STopUILayer::EnsureOnRoot() {
  GRoot* root = GRoot::inst();
  // The layer is reused only while it is alive and still attached to the current root. Otherwise
  // the cached sub-layers go too, since they belong to the old layer.
  if (_layer && _layer->parent() == root && !_layer->isDisposed()) return;
  _layers.clear();
  _layer = std::make_shared<GComponent>();
  _layer->SetName("UITopLayer");
  _layer->SetOpaque(false);
  _layer->SetSortingOrder(kSortingOrder);
  _layer->SetSize(root->width(), root->height());
  root->AddChild(_layer);
  _layer->AddRelation(root, RelationType::Size);
}

GComponent* STopUILayer::GetLayer(std::string_view layerName) {
  auto it = _layers.find(layerName);
  // A cached sub-layer that was detached from the layer does not count; CreateLayer replaces its
  // entry.
  if (it != _layers.end() && it->second->parent() == _layer.get()) return it->second.get();
  return CreateLayer(layerName);
}

GComponent* STopUILayer::CreateLayer(std::string_view layerName) {
  auto sub = std::make_shared<GComponent>();
  sub->SetName(std::string(layerName));
  sub->SetOpaque(false);
  sub->SetSize(_layer->width(), _layer->height());
  _layer->AddChild(sub);
  sub->AddRelation(_layer.get(), RelationType::Size);
  // Taken before the move below empties sub; the map keeps the object alive.
  GComponent* raw = sub.get();
  _layers[std::string(layerName)] = std::move(sub);
  return raw;
}

void STopUILayer::SetLayerOrder(std::string_view layerName, int32_t order) {
  // Creates the sub-layer if needed, so an order can be set before its first use.
  GetLayer(layerName)->SetSortingOrder(order);
}

}  // namespace hd
