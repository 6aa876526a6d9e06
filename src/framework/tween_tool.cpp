// SPDX-License-Identifier: MIT
#include "framework/tween_tool.h"

#include <memory>

#include "framework/tw.h"
#include "platform/log.h"
#include "platform/ui/g_component.h"

namespace hd {
namespace {

// Flies an icon to a target by running several tw animations on it side by side. A static slot
// holds the optional layer provider; ShowIconFlyToEffect asks it for a layer, falls back to the
// icon's root, moves the icon there and starts the tweens, one of which disposes it.
std::function<GComponent*()>& TopLayerProvider() {
  static std::function<GComponent*()> provider;
  return provider;
}

GComponent* TopLayerFor(GObject* icon) {
  if (auto& provider = TopLayerProvider()) {
    if (GComponent* layer = provider()) return layer;
  }
  GComponent* root = icon->parent();
  while (root != nullptr && root->parent() != nullptr)
    root = root->parent();
  return root;
}

Vec2 CentreIn(const GObject* object, const GObject* space) {
  return object->TransformPoint({object->width() / 2, object->height() / 2}, space);
}

}  // namespace

void TweenTool::SetTopLayerProvider(std::function<GComponent*()> provider) {
  TopLayerProvider() = std::move(provider);
}

void TweenTool::ShowIconFlyToEffect(GObject* iconObj, GObject* targetIcon, float normalScale,
                                    std::function<void()> onFinish) {
  if (iconObj == nullptr || targetIcon == nullptr || iconObj->isDisposed()) return;
  GComponent* layer = TopLayerFor(iconObj);
  if (layer == nullptr) {
    log::Error("TweenTool: ShowIconFlyToEffect needs the icon on a UI tree or a top layer");
    return;
  }
  // Both centres are measured before AddChild gives the icon a new parent. The target's is read
  // once, so the flight does not follow it if it moves.
  const Vec2 from = CentreIn(iconObj, layer);
  const Vec2 to = CentreIn(targetIcon, layer);

  tw::StopAllTween(iconObj);
  layer->AddChild(iconObj->shared());
  iconObj->SetPivot(0.5f, 0.5f, true);
  iconObj->SetXY(from);
  iconObj->SetVisible(true);

  using Ease = tw::Ease;
  constexpr float kJumpStart = 0.32f;
  // The curve ends at 0.32 + 0.6 = 0.92 s, so fade and pop begin 0.05 s after arrival, at 0.97 s.
  // Disposal follows at 0.97 + 0.15 = 1.12 s.
  constexpr float kFadeStart = kJumpStart + 0.65f;
  tw::RunTween(iconObj, tw::ScaleTo(0.3f, normalScale));
  tw::RunTween(iconObj, tw::Sequence({tw::ScaleTo(0.4f, normalScale * 1.5f, Ease::InQuad),
                                      tw::ScaleTo(0.5f, normalScale * 0.7f, Ease::OutQuad)})
                            .SetDelay(kJumpStart));
  tw::RunTween(
      iconObj,
      tw::Sequence({tw::BezierFromTo(0.6f, from.x, from.y, to.x, to.y, 0.2f, 0.2f, 0.8f, 0.2f, -1),
                    tw::Callback(std::move(onFinish))})
          .SetDelay(kJumpStart));
  tw::RunTween(iconObj, tw::AlphaTo(0.25f, 0).SetDelay(kFadeStart));
  tw::RunTween(iconObj, tw::Sequence({tw::ScaleTo(0.15f, normalScale * 1.3f), tw::RemoveSelf(0)})
                            .SetDelay(kFadeStart));
}

}  // namespace hd
