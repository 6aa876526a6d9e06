// SPDX-License-Identifier: MIT
#include "framework/s_ui_extend.h"

#include "platform/ui/controller.h"
#include "platform/ui/g_component.h"

namespace hd {

// Stateless helpers for UI objects that switch controller pages, convert and set positions and
// create children; a missing object to work on gives an empty result or no change.
void SUIExtend::ApplyControllerPage(GObject* target, std::string_view controllerName,
                                    std::string_view pageName) {
  auto* com = target ? target->As<GComponent>() : nullptr;
  if (!com) return;
  if (Controller* c = com->GetController(controllerName)) c->SetSelectedPage(pageName);
}

Vec2 SUIExtend::ConvertToTargetXY(const GObject* self, const GObject* target, float pivotX,
                                  float pivotY) {
  if (!self) return {};
  return self->TransformPoint({self->width() * pivotX, self->height() * pivotY}, target);
}

void SUIExtend::SetLocalCenterXY(GObject* target, Vec2 centerXY) {
  if (!target) return;
  // The local matrix maps the centre into the parent, so scale counts. If it now lies at (50, 40)
  // and (60, 60) is asked for, the object moves by (10, 20).
  const Vec2 c = target->LocalMatrix().Apply({target->width() / 2, target->height() / 2});
  target->SetXY(target->x() + centerXY.x - c.x, target->y() + centerXY.y - c.y);
}

GObject* SUIExtend::AddChildWithURL(GComponent* target, std::string_view url,
                                    const ObjectCreator& userClass) {
  GObjectPtr obj = UIPackage::CreateObjectFromURL(url, userClass);
  if (!obj) return nullptr;
  if (!target) return nullptr;
  return target->AddChild(std::move(obj));
}

}  // namespace hd
