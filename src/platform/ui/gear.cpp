// SPDX-License-Identifier: MIT
#include "platform/ui/gear.h"

#include <algorithm>

#include "platform/ui/controller.h"
#include "platform/ui/g_object.h"

namespace hd {

template <typename F>
void GearBase::Locked(F&& f) {
  // Puts back the earlier value instead of false, so a nested call does not release the lock its
  // caller still holds.
  const bool was = _owner->_gearLocked;
  _owner->_gearLocked = true;
  f();
  _owner->_gearLocked = was;
}

std::string GearBase::CurrentPage() const {
  // Without a controller the page is the empty name, for which ValueFor gives the default unless a
  // value was stored under it.
  return _controller ? _controller->selectedPage() : "";
}

void GearDisplay::Apply() {
  // Visibility through a display gear is read by GObject::internalVisible; nothing to copy.
}

bool GearDisplay::connected() const {
  // No controller means shown, while an empty page list with a controller means hidden on each
  // page.
  if (!_controller) return true;
  const std::string& page = _controller->selectedPage();
  return std::find(_pages.begin(), _pages.end(), page) != _pages.end();
}

void GearXY::Apply() {
  const Vec2 v = ValueFor(CurrentPage());
  Locked([&] { _owner->SetXY(v.x, v.y); });
}

void GearXY::UpdateState() {
  SetValue(CurrentPage(), _owner->xy());
}

void GearSize::Apply() {
  const Vec2 v = ValueFor(CurrentPage());
  Locked([&] { _owner->SetSize(v.x, v.y); });
}

void GearSize::UpdateState() {
  SetValue(CurrentPage(), _owner->size());
}

void GearLook::Apply() {
  // Copied before the setters run. One lock spans all three, since an UpdateState after the first
  // would store the still old grayed and touchable for this page.
  const LookValue v = ValueFor(CurrentPage());
  Locked([&] {
    _owner->SetAlpha(v.alpha);
    _owner->SetGrayed(v.grayed);
    _owner->SetTouchable(v.touchable);
  });
}

void GearLook::UpdateState() {
  SetValue(CurrentPage(), LookValue{_owner->alpha(), _owner->grayed(), _owner->touchable()});
}

void GearColor::Apply() {
  // An owner without a colour is left alone here and in UpdateState.
  auto* colored = dynamic_cast<IColored*>(_owner);
  if (!colored) return;
  const Color v = ValueFor(CurrentPage());
  Locked([&] { colored->SetColor(v); });
}

void GearColor::UpdateState() {
  if (auto* colored = dynamic_cast<IColored*>(_owner)) SetValue(CurrentPage(), colored->color());
}

void GearText::Apply() {
  const std::string v = ValueFor(CurrentPage());
  Locked([&] { _owner->SetText(v); });
}

void GearText::UpdateState() {
  SetValue(CurrentPage(), _owner->text());
}

void GearIcon::Apply() {
  const std::string v = ValueFor(CurrentPage());
  Locked([&] { _owner->SetIcon(v); });
}

void GearIcon::UpdateState() {
  SetValue(CurrentPage(), _owner->icon());
}

}  // namespace hd
