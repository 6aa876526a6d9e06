// SPDX-License-Identifier: MIT
#include "platform/ui/g_root.h"

#include <algorithm>

#include "platform/ui/g_graph.h"
#include "platform/ui/g_text_input.h"
#include "platform/ui/ui_clock.h"

namespace hd {

// Owns the single stage object and routes touches, focus and typing into the tree below it.
// TouchBegin picks a target by hit test, closes popups and moves the focus; TouchMove and TouchEnd
// then go to that same target wherever the finger is, and TouchEnd finally works out who receives
// the click. Popups, focus and touch target are held as weak references, so each use has to lock
// them and cope with objects that are gone. The root is created on demand and lives until Destroy.
GRoot* GRoot::inst() {
  if (!s_inst) {
    s_inst = std::make_shared<GRoot>();
    s_inst->SetName("GRoot");
  }
  return s_inst.get();
}

GRoot* GRoot::instIfExists() {
  return s_inst.get();
}

void GRoot::Destroy() {
  if (!s_inst) return;
  // Moving the pointer out first makes instIfExists return null during disposal, while the local
  // keeps the root alive until it finishes. Calling inst in that time would create a new root.
  auto root = std::move(s_inst);
  root->Dispose();
}

GRoot::GRoot() {
  SetSizeDirect(kDesignWidth, kDesignHeight);
  SetInitSize(kDesignWidth, kDesignHeight);
  // The root is the stage itself.
  GComponent::SetOnStage(true);
}

GRoot::~GRoot() = default;

void GRoot::SetStageSize(float pixelWidth, float pixelHeight) {
  // A zero size would make the scale zero, and the division below would fail to give a usable
  // size.
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  _stage = {pixelWidth, pixelHeight};
  _origin = {0, 0};
  // The smaller ratio makes the design area fit. A 1080 by 2400 window gives min(2, 2.5) = 2 and a
  // root of 540 by 1200.
  _scale = std::min(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
  SetSize(pixelWidth / _scale, pixelHeight / _scale);
}

void GRoot::Update(float dt) {
  UIClock::Update(dt);
}

// -- Popups -----------------------------------------------------------------------------------

void GRoot::ShowPopup(GObjectPtr popup, GObject* target) {
  if (!popup) return;
  GObject* raw = popup.get();
  raw->SetSortingOrder(kPopupSortingOrder);
  AddChild(std::move(popup));
  if (target) {
    const Vec2 p = target->LocalToGlobal({0, target->height()});
    float x = p.x, y = p.y;
    // Keep it on screen: flip above the target when it would leave the bottom.
    if (y + raw->height() > height()) y = target->LocalToGlobal({0, 0}).y - raw->height();
    // The inner max keeps the upper bound at 0 or more when the popup is wider than the root.
    x = std::clamp(x, 0.0f, std::max(0.0f, width() - raw->width()));
    raw->SetXY(x, std::max(0.0f, y));
  }
  // Drops the popup's earlier entry along with dead ones, so showing it again does not list it
  // twice.
  std::erase_if(_popups, [raw](const auto& w) { return w.expired() || w.lock().get() == raw; });
  _popups.push_back(raw->weak_from_this());
}

void GRoot::HidePopup(GObject* popup) {
  // Copy: removing a popup may run listeners that show another.
  auto popups = _popups;
  for (auto& w : popups) {
    auto p = w.lock();
    if (!p || (popup && p.get() != popup)) continue;
    // The entry goes before the object leaves the tree, so listeners run by the removal no longer
    // find it listed.
    std::erase_if(_popups, [&](const auto& x) { return x.lock() == p; });
    p->RemoveFromParent();
  }
  std::erase_if(_popups, [](const auto& w) { return w.expired(); });
}

// Walks up from the hit object; reaching any open popup keeps them all open. A null hit closes
// them all.
void GRoot::ClosePopupsOutside(GObject* hit) {
  if (_popups.empty()) return;
  for (const auto& w : _popups) {
    auto p = w.lock();
    if (!p) continue;
    for (GObject* o = hit; o; o = o->parent()) {
      if (o == p.get()) return;
    }
  }
  HidePopup(nullptr);
}

GGraph* GRoot::modalLayer() {
  if (!_modalLayer) {
    _modalLayer = std::make_shared<GGraph>();
    _modalLayer->SetName("ModalLayer");
    _modalLayer->DrawRect(width(), height(), 0, Color::Black(0), Color::Black(255));
    _modalLayer->SetAlpha(0.6f);
    _modalLayer->AddRelation(this, RelationType::Size);
  }
  return _modalLayer.get();
}

void GRoot::ShowModalLayer(GObject* above) {
  GGraph* layer = modalLayer();
  layer->SetSize(width(), height());
  const int32_t index = above && above->parent() == this ? GetChildIndex(above) : numChildren();
  if (layer->parent() == this) {
    const int32_t cur = GetChildIndex(layer);
    // Taking the layer out moves later siblings down by one. With the layer at 1 and the target at
    // 4, index 3 puts it right below the target.
    SetChildIndex(layer, cur < index ? index - 1 : index);
  } else {
    AddChildAt(_modalLayer, index);
  }
}

void GRoot::HideModalLayer() {
  if (_modalLayer && _modalLayer->parent() == this) RemoveChild(_modalLayer.get());
}

bool GRoot::modalLayerShown() const {
  return _modalLayer && _modalLayer->parent() == this;
}

// -- Focus and touch --------------------------------------------------------------------------

GTextInput* GRoot::focus() const {
  auto f = _focus.lock();
  return f ? f->As<GTextInput>() : nullptr;
}

void GRoot::SetFocus(GTextInput* input) {
  GTextInput* old = focus();
  if (old == input) return;
  // Stored before the callbacks, so focus() already returns the new input while they run.
  _focus = input ? input->weak_from_this() : std::weak_ptr<GObject>();
  if (old) old->SetFocused(false);
  if (input) input->SetFocused(true);
}

GObject* GRoot::HitTestObject(GObject* obj, Vec2 parentPoint) const {
  if (!obj->internalVisible() || !obj->touchable() || obj->isDisposed()) return nullptr;
  const Affine inv = obj->LocalMatrix().Inverse();
  const Vec2 local = inv.Apply(parentPoint);
  if (auto* com = obj->As<GComponent>()) {
    const bool inside =
        local.x >= 0 && local.y >= 0 && local.x < com->width() && local.y < com->height();
    // Clipping hides children outside the bounds from touch; without it, a child sticking out of
    // its parent can still be hit.
    if (com->clipsChildren() && !inside) return nullptr;
    const Vec2 s = com->scrollPos();
    // Children are placed in scrolled content, so the scroll offset is added before testing them.
    const Vec2 content{local.x + s.x, local.y + s.y};
    const auto& children = com->children();
    // Goes backwards because later children lie on top; the object itself is tested only after all
    // its children miss.
    for (size_t i = children.size(); i-- > 0;) {
      if (GObject* hit = HitTestObject(children[i].get(), content)) return hit;
    }
  }
  return obj->HitTestLocal(local) ? obj : nullptr;
}

// Tests the children but not the root itself, so a touch on empty stage yields null.
GObject* GRoot::HitTest(Vec2 point) const {
  const auto& children = this->children();
  for (size_t i = children.size(); i-- > 0;) {
    if (GObject* hit = HitTestObject(children[i].get(), point)) return hit;
  }
  return nullptr;
}

void GRoot::TouchBegin(Vec2 point) {
  GObject* hit = HitTest(point);
  ClosePopupsOutside(hit);
  // Focus follows the touch: a text input (or one of its parents' inputs) takes it.
  GTextInput* input = nullptr;
  for (GObject* o = hit; o && !input; o = o->parent())
    input = o->As<GTextInput>();
  SetFocus(input && input->editable() ? input : nullptr);
  _touching = true;
  // Reset before the event is sent, so a CancelClick from a TouchBegin listener stays in effect.
  _clickCancelled = false;
  _touchTarget = hit ? hit->weak_from_this() : std::weak_ptr<GObject>();
  if (!hit) return;
  EventContext ctx;
  ctx.type = UIEvent::TouchBegin;
  ctx.position = point;
  ctx.initiator = hit;
  hit->BubbleEvent(ctx);
}

void GRoot::TouchMove(Vec2 point) {
  if (!_touching) return;
  auto target = _touchTarget.lock();
  if (!target) return;
  EventContext ctx;
  ctx.type = UIEvent::TouchMove;
  ctx.position = point;
  ctx.initiator = target.get();
  target->BubbleEvent(ctx);
}

void GRoot::TouchEnd(Vec2 point) {
  if (!_touching) return;
  _touching = false;
  auto target = _touchTarget.lock();
  _touchTarget.reset();
  if (!target || target->isDisposed()) return;
  {
    EventContext ctx;
    ctx.type = UIEvent::TouchEnd;
    ctx.position = point;
    ctx.initiator = target.get();
    target->BubbleEvent(ctx);
  }
  // Checked again because TouchEnd listeners may have disposed the target or taken it off the
  // stage.
  if (_clickCancelled || target->isDisposed() || !target->onStage()) return;
  // The click goes to the deepest object holding both where the touch began and where it ended.
  GObject* end = HitTest(point);
  GObject* clickTarget = nullptr;
  // The first match going up from the start is the deepest shared ancestor: pressing a button's
  // icon and releasing on its label clicks the button.
  for (GObject* a = target.get(); a && !clickTarget; a = a->parent()) {
    for (GObject* b = end; b; b = b->parent()) {
      if (a == b) {
        clickTarget = a;
        break;
      }
    }
  }
  if (!clickTarget || clickTarget == this) return;
  // Holds the object alive while its listeners run, even if one of them removes it.
  auto keep = clickTarget->weak_from_this().lock();
  EventContext ctx;
  ctx.type = UIEvent::Click;
  ctx.position = point;
  ctx.initiator = clickTarget;
  clickTarget->BubbleEvent(ctx);
}

bool GRoot::Click(GObject* obj) {
  if (!obj || !obj->onStage() || obj->isDisposed()) return false;
  const Vec2 p = obj->LocalToGlobal({obj->width() / 2, obj->height() / 2});
  GObject* hit = HitTest(p);
  bool reached = false;
  // Decided before the tap, as its listeners may change the tree. The tap is sent either way and
  // lands on whatever covers the object.
  for (GObject* o = hit; o; o = o->parent()) {
    if (o == obj) reached = true;
  }
  TouchBegin(p);
  TouchEnd(p);
  return reached;
}

bool GRoot::Click(std::string_view path) {
  return Click(GetChildByPath(path));
}

void GRoot::InputText(std::string_view text) {
  if (GTextInput* f = focus()) f->InsertText(text);
}

void GRoot::InputBackspace() {
  if (GTextInput* f = focus()) f->DeleteBackward();
}

void GRoot::InputEnter() {
  if (GTextInput* f = focus()) f->Submit();
}

}  // namespace hd
