// SPDX-License-Identifier: MIT
#include "platform/ui/g_component.h"

#include <algorithm>

#include "platform/ui/controller.h"
#include "platform/ui/transition.h"

namespace hd {

// Keeps a container's ordered children, controllers and transitions. Insertion goes through
// AddChildAt and the Remove methods through DetachChild, so parent link, order and stage state
// change together. Each insertion ends in SortChildren, which puts sortingOrder above the
// requested index. Stage changes run from the container down to its children, with transitions
// told first on leaving and last on entering. Scrolling is limited by ContentSize, which a
// subclass may compute in its own way.
GComponent::GComponent() = default;
GComponent::~GComponent() {
  // Children may still point at us through relations or their parent link.
  for (auto& c : _children)
    c->_parent = nullptr;
}

GObject* GComponent::AddChild(GObjectPtr child) {
  return AddChildAt(std::move(child), numChildren());
}

GObject* GComponent::AddChildAt(GObjectPtr child, int32_t index) {
  if (!child || child.get() == this || child->isDisposed()) return nullptr;
  GObject* raw = child.get();
  if (raw->_parent == this) {
    // Already a child here: only the order changes, and no stage change is sent.
    SetChildIndex(raw, index);
    return raw;
  }
  // Refuse cycles: the child must not be one of our ancestors.
  for (GComponent* p = _parent; p; p = p->parent()) {
    if (p == raw) return nullptr;
  }
  if (raw->_parent) {
    GComponent* old = raw->_parent;
    auto it = std::find(old->_children.begin(), old->_children.end(), child);
    // `child` still holds a reference, so the object survives leaving its old parent.
    if (it != old->_children.end()) old->DetachChild(it - old->_children.begin(), false);
  }
  // Clamped after the detach. With 3 children, index 3 or 9 appends and -1 inserts at the bottom.
  index = std::clamp(index, 0, numChildren());
  _children.insert(_children.begin() + index, std::move(child));
  raw->_parent = this;
  SortChildren();
  // Done last, so stage listeners find the parent and the position already set.
  if (onStage()) raw->SetOnStage(true);
  return raw;
}

void GComponent::RemoveChild(GObject* child, bool dispose) {
  const int32_t index = GetChildIndex(child);
  if (index >= 0) DetachChild(static_cast<size_t>(index), dispose);
}

void GComponent::RemoveChildAt(int32_t index, bool dispose) {
  if (index >= 0 && index < numChildren()) DetachChild(static_cast<size_t>(index), dispose);
}

void GComponent::RemoveChildren(bool dispose) {
  while (!_children.empty())
    DetachChild(_children.size() - 1, dispose);
}

void GComponent::DetachChild(size_t index, bool dispose) {
  // Keeps the object alive to the end of the function, since the list may have been its last
  // owner. The parent link is cleared before the stage change, so listeners see a detached child.
  GObjectPtr child = std::move(_children[index]);
  _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
  child->_parent = nullptr;
  if (child->onStage()) child->SetOnStage(false);
  if (dispose) child->Dispose();
}

GObject* GComponent::GetChildAt(int32_t index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return _children[static_cast<size_t>(index)].get();
}

int32_t GComponent::GetChildIndex(const GObject* child) const {
  for (size_t i = 0; i < _children.size(); ++i) {
    if (_children[i].get() == child) return static_cast<int32_t>(i);
  }
  return -1;
}

void GComponent::SetChildIndex(GObject* child, int32_t index) {
  const int32_t old = GetChildIndex(child);
  if (old < 0) return;
  index = std::clamp(index, 0, numChildren() - 1);
  if (old == index) return;
  GObjectPtr keep = std::move(_children[static_cast<size_t>(old)]);
  _children.erase(_children.begin() + old);
  // `index` is the final position because the child was taken out first: moving A to 2 in A,B,C,D
  // gives B,C,D and then B,C,A,D.
  _children.insert(_children.begin() + index, std::move(keep));
  SortChildren();
}

// The sort is stable, so children with equal sortingOrder keep the order they were inserted in; an
// index only has effect among such equals.
void GComponent::SortChildren() {
  std::stable_sort(_children.begin(), _children.end(),
                   [](const GObjectPtr& a, const GObjectPtr& b) {
                     return a->sortingOrder() < b->sortingOrder();
                   });
}

GObject* GComponent::GetChild(std::string_view name) const {
  for (const auto& c : _children) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

GObject* GComponent::GetChildByPath(std::string_view path) const {
  const GComponent* com = this;
  GObject* obj = nullptr;
  while (true) {
    const size_t dot = path.find('.');
    // Without a dot, substr takes the whole rest. "frame.closeButton" gives "frame" first, then
    // "closeButton" is looked up inside it, so a name that itself contains a dot cannot be
    // reached.
    const std::string_view step = path.substr(0, dot);
    obj = com->GetChild(step);
    if (!obj) return nullptr;
    if (dot == std::string_view::npos) return obj;
    com = obj->As<GComponent>();
    if (!com) return nullptr;
    path.remove_prefix(dot + 1);
  }
}

GObjectPtr GComponent::GetChildPtr(const GObject* child) const {
  for (const auto& c : _children) {
    if (c.get() == child) return c;
  }
  return nullptr;
}

Controller* GComponent::GetController(std::string_view name) const {
  for (const auto& c : _controllers) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

Controller* GComponent::GetControllerAt(int32_t index) const {
  if (index < 0 || index >= numControllers()) return nullptr;
  return _controllers[static_cast<size_t>(index)].get();
}

Controller* GComponent::AddController(std::unique_ptr<Controller> controller) {
  if (!controller) return nullptr;
  _controllers.push_back(std::move(controller));
  // The pointer stays valid when the vector grows, since only the unique_ptr moves and not the
  // controller.
  return _controllers.back().get();
}

void GComponent::ApplyController(Controller* controller) {
  // Copy: a gear may change visibility, which must not invalidate the loop.
  for (size_t i = 0; i < _children.size(); ++i) {
    auto child = _children[i];
    child->HandleControllerChanged(controller);
  }
  // Stays 0 when the controller is not one of ours.
  int32_t index = 0;
  for (size_t i = 0; i < _controllers.size(); ++i) {
    if (_controllers[i].get() == controller) index = static_cast<int32_t>(i);
  }
  DispatchEvent(UIEvent::ControllerChanged, index);
}

Transition* GComponent::GetTransition(std::string_view name) const {
  for (const auto& t : _transitions) {
    if (t->name() == name) return t.get();
  }
  return nullptr;
}

Transition* GComponent::AddTransition(std::unique_ptr<Transition> transition) {
  if (!transition) return nullptr;
  _transitions.push_back(std::move(transition));
  return _transitions.back().get();
}

void GComponent::SetScrollPos(Vec2 pos) {
  const Vec2 content = ContentSize();
  // The inner max keeps the upper limit at 0 when the content is smaller than the view. Content
  // 300 wide in a width of 200 scrolls from 0 to 100.
  pos.x = std::clamp(pos.x, 0.0f, std::max(0.0f, content.x - width()));
  pos.y = std::clamp(pos.y, 0.0f, std::max(0.0f, content.y - height()));
  _scroll = pos;
}

Vec2 GComponent::ContentSize() const {
  Vec2 size{};
  for (const auto& c : _children) {
    if (!c->internalVisible()) continue;
    // Only the right and bottom edges count, measured from the origin: x 10, width 50 and scale 2
    // reach 110. Hidden children add nothing.
    size.x = std::max(size.x, c->x() + c->width() * c->scaleX());
    size.y = std::max(size.y, c->y() + c->height() * c->scaleY());
  }
  return size;
}

bool GComponent::HitTestLocal(Vec2 p) const {
  return _opaque && GObject::HitTestLocal(p);
}

void GComponent::SetGrayed(bool grayed) {
  // Greying is drawn through the tree, so children need not be touched.
  GObject::SetGrayed(grayed);
}

void GComponent::SetOnStage(bool onStage) {
  if (this->onStage() == onStage) return;
  GObject::SetOnStage(onStage);
  if (!onStage) {
    for (auto& t : _transitions)
      t->OnOwnerRemovedFromStage();
  }
  // Copy: a stage listener may add or remove children.
  auto children = _children;
  for (auto& c : children) {
    // A listener may have removed or moved this child meanwhile; its stage state then follows from
    // its new place.
    if (c->_parent == this) c->SetOnStage(onStage);
  }
  if (onStage) {
    for (auto& t : _transitions)
      t->OnOwnerAddedToStage();
  }
}

void GComponent::HandleSizeChanged() {}

void GComponent::Dispose() {
  if (isDisposed()) return;
  // Leaving the parent can drop the last reference, so this one keeps the object alive until the
  // end.
  auto keep = weak_from_this().lock();
  RemoveFromParent();
  for (auto& t : _transitions)
    t->Stop(false, false);
  while (!_children.empty()) {
    GObjectPtr c = _children.back();
    // Taken out and unlinked before its Dispose, so the child's own RemoveFromParent does not
    // reach back into this list.
    _children.pop_back();
    c->_parent = nullptr;
    c->Dispose();
  }
  GObject::Dispose();
}

}  // namespace hd
