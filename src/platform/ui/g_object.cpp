// SPDX-License-Identifier: MIT
#include "platform/ui/g_object.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controller.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_group.h"

namespace hd {

// Keeps the state shared by UI objects and spreads its changes. The position and size setters
// store the value, let a gear record it unless _gearLocked is set, call the subclass hook, pass
// the difference to the followers and then send the event. Relations are raw pointers kept on both
// ends, in _relations and the target's _followers, so both lists must change together. Matrices
// are not cached but built from the current fields on each request.
const char* ObjectKindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Object:
      return "object";
    case ObjectKind::Component:
      return "component";
    case ObjectKind::Graph:
      return "graph";
    case ObjectKind::Image:
      return "image";
    case ObjectKind::TextField:
      return "text";
    case ObjectKind::RichTextField:
      return "richtext";
    case ObjectKind::TextInput:
      return "input";
    case ObjectKind::Button:
      return "button";
    case ObjectKind::Label:
      return "label";
    case ObjectKind::Loader:
      return "loader";
    case ObjectKind::List:
      return "list";
    case ObjectKind::ComboBox:
      return "combobox";
    case ObjectKind::ProgressBar:
      return "progressbar";
    case ObjectKind::Slider:
      return "slider";
    case ObjectKind::Group:
      return "group";
    case ObjectKind::MovieClip:
      return "movieclip";
  }
  return "object";
}

// A zero determinant, as with a scale of 0, has no inverse; the all-zero result maps every point
// to (0, 0). Otherwise the translation is chosen so that (tx, ty) maps back to the origin: scale 2
// with tx 10 inverts to scale 0.5 with tx -5.
Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
  const float inv = 1.0f / det;
  Affine r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

GObject::GObject() = default;

// Covers objects destroyed without Dispose, whose targets and followers would otherwise keep
// dangling pointers.
GObject::~GObject() {
  UnlinkRelations();
}

// -- Geometry ---------------------------------------------------------------------------------

void GObject::SetXY(float x, float y) {
  if (x == _x && y == _y) return;
  const float dx = x - _x, dy = y - _y;
  _x = x;
  _y = y;
  // The fields are already updated here, so the gear, the hook and the followers all read the new
  // position.
  if (!_gearLocked) UpdateGear(GearType::XY);
  HandlePositionChanged();
  // Copy: a follower may drop its relation while being moved.
  auto followers = _followers;
  for (GObject* f : followers)
    f->ApplyRelationsForTarget(this, dx, dy, 0, 0);
  DispatchEvent(UIEvent::PositionChanged);
}

void GObject::SetSize(float w, float h) {
  // Clamped before the comparison, so a negative size on an object already at 0 counts as no
  // change.
  w = std::max(0.0f, w);
  h = std::max(0.0f, h);
  if (w == _width && h == _height) return;
  const float dw = w - _width, dh = h - _height;
  _width = w;
  _height = h;
  if (!_gearLocked) UpdateGear(GearType::Size);
  HandleSizeChanged();
  // Copied for the same reason as in SetXY.
  auto followers = _followers;
  for (GObject* f : followers)
    f->ApplyRelationsForTarget(this, 0, 0, dw, dh);
  DispatchEvent(UIEvent::SizeChanged);
}

void GObject::SetScale(float sx, float sy) {
  _scaleX = sx;
  _scaleY = sy;
}

void GObject::SetRotation(float degrees) {
  _rotation = degrees;
}

// Compares where the local corner (0, 0) lands before and after, and shifts the position by the
// difference. An unscaled 100 wide object at x 10 given pivot 0.5 as anchor ends with x 60, while
// its corner stays at 10. The fields are written directly, so no gear, follower or listener sees
// this as a move.
void GObject::SetPivot(float px, float py, bool asAnchor) {
  const Vec2 before = LocalMatrix().Apply({0, 0});
  _pivotX = px;
  _pivotY = py;
  _pivotAsAnchor = asAnchor;
  const Vec2 after = LocalMatrix().Apply({0, 0});
  _x += before.x - after.x;
  _y += before.y - after.y;
}

void GObject::Center(bool restraint) {
  GComponent* p = _parent;
  if (!p) return;
  // Centre the unscaled rectangle; with the pivot as anchor the position is the pivot itself.
  float x = (p->width() - _width) / 2, y = (p->height() - _height) / 2;
  // In a parent 200 wide, an object 50 wide goes to x 75, or to x 100 when a pivot of 0.5 is the
  // anchor.
  if (_pivotAsAnchor) x += _pivotX * _width, y += _pivotY * _height;
  SetXY(std::round(x), std::round(y));
  if (restraint) AddRelation(p, RelationType::Center);
}

// -- Look -------------------------------------------------------------------------------------

void GObject::SetAlpha(float alpha) {
  _alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Alpha, touchable and grayed share the Look gear, so setting one of them makes that gear record
  // its state.
  if (!_gearLocked) UpdateGear(GearType::Look);
}

void GObject::SetTouchable(bool touchable) {
  _touchable = touchable;
  if (!_gearLocked) UpdateGear(GearType::Look);
}

void GObject::SetGrayed(bool grayed) {
  _grayed = grayed;
  if (!_gearLocked) UpdateGear(GearType::Look);
}

void GObject::SetVisible(bool visible) {
  if (_visible == visible) return;
  _visible = visible;
  HandleVisibleChanged();
}

// Checks the object's own flag, then its group, which checks its own group in turn, then the
// display gears; one disconnected gear is enough to hide the object. Ancestors in the tree are not
// consulted.
bool GObject::internalVisible() const {
  if (!_visible) return false;
  if (_group && !_group->internalVisible()) return false;
  for (const auto& g : _gears) {
    if (g->type() == GearType::Display && !static_cast<const GearDisplay*>(g.get())->connected())
      return false;
  }
  return true;
}

void GObject::SetSortingOrder(int32_t order) {
  if (_sortingOrder == order) return;
  _sortingOrder = order;
  if (_parent) _parent->SortChildren();
}

// -- Tree -------------------------------------------------------------------------------------

void GObject::RemoveFromParent() {
  if (_parent) _parent->RemoveChild(this);
}

void GObject::SetGroup(GGroup* group) {
  // A plain pointer that internalVisible follows, so it must be reset before the group is
  // destroyed.
  _group = group;
}

void GObject::SetOnStage(bool onStage) {
  if (_onStage == onStage) return;
  // Stored before the event so that listeners see the new value from onStage().
  _onStage = onStage;
  DispatchEvent(onStage ? UIEvent::AddedToStage : UIEvent::RemovedFromStage);
}

// -- Coordinates ------------------------------------------------------------------------------

Affine GObject::LocalMatrix() const {
  // Moves the pivot to the origin, scales, rotates, then moves the pivot to its place in the
  // parent. A 100 wide object at x 0 with scale 2 and pivot 0.5, not used as anchor, has origin.x
  // 50 and tx -50: it grows evenly about its middle.
  const Vec2 pivot{_pivotX * _width, _pivotY * _height};
  float cs = 1, sn = 0;
  if (_rotation != 0) {
    const float rad = _rotation * 3.14159265358979f / 180.0f;
    cs = std::cos(rad);
    sn = std::sin(rad);
  }
  Affine m;
  m.a = cs * _scaleX;
  m.b = sn * _scaleX;
  m.c = -sn * _scaleY;
  m.d = cs * _scaleY;
  const Vec2 origin = _pivotAsAnchor ? Vec2{_x, _y} : Vec2{_x + pivot.x, _y + pivot.y};
  m.tx = origin.x - (m.a * pivot.x + m.c * pivot.y);
  m.ty = origin.y - (m.b * pivot.x + m.d * pivot.y);
  return m;
}

Affine GObject::GlobalMatrix() const {
  Affine m = LocalMatrix();
  for (const GComponent* p = _parent; p; p = p->parent()) {
    const Vec2 s = p->scrollPos();
    // A child's position is in the parent's scrolled content, so the scroll offset comes off
    // before the parent's own matrix applies. With unscaled objects, a child at x 30 in a parent
    // at x 100 scrolled by 20 lands at 110.
    if (s.x != 0 || s.y != 0) m = Affine{1, 0, 0, 1, -s.x, -s.y} * m;
    m = p->LocalMatrix() * m;
  }
  return m;
}

Vec2 GObject::TransformPoint(Vec2 p, const GObject* target) const {
  const Vec2 global = LocalToGlobal(p);
  return target ? target->GlobalToLocal(global) : global;
}

bool GObject::HitTestLocal(Vec2 p) const {
  // The right and bottom edges are excluded, so neighbours that touch do not both claim the shared
  // edge and an empty rectangle is never hit.
  return p.x >= 0 && p.y >= 0 && p.x < _width && p.y < _height;
}

// -- Events -----------------------------------------------------------------------------------

void GObject::On(UIEvent type, ObjKey owner, UICallback callback) {
  if (_disposed) return;
  if (!_listeners) _listeners = std::make_unique<UIEventListeners>();
  _listeners->Add(type, owner, std::move(callback));
}

void GObject::On(UIEvent type, ObjKey owner, std::function<void()> callback) {
  // Must be tested before wrapping: the lambda is never empty, and calling an empty std::function
  // inside it would throw.
  if (!callback) return;
  On(type, owner, UICallback([cb = std::move(callback)](EventContext&) { cb(); }));
}

void GObject::Off(UIEvent type, ObjKey owner) {
  if (_listeners) _listeners->Remove(type, owner);
}

void GObject::OffAll(ObjKey owner) {
  if (_listeners) _listeners->RemoveOwner(owner);
}

void GObject::OffType(UIEvent type) {
  if (_listeners) _listeners->RemoveType(type);
}

bool GObject::HasListener(UIEvent type) const {
  return _listeners && _listeners->Has(type);
}

bool GObject::DispatchEvent(UIEvent type, int32_t intData) {
  if (!_listeners || !_listeners->Has(type)) return false;
  // Holds the object in case a listener drops its last owner. Unlike shared_from_this(), lock()
  // gives null instead of throwing when no shared_ptr owns the object.
  auto keep = weak_from_this().lock();
  EventContext ctx;
  ctx.type = type;
  ctx.sender = this;
  ctx.initiator = this;
  ctx.intData = intData;
  _listeners->Dispatch(ctx);
  return true;
}

void GObject::BubbleEvent(EventContext& ctx) {
  if (!ctx.initiator) ctx.initiator = this;
  GObject* obj = this;
  while (obj) {
    auto keep = obj->weak_from_this().lock();
    if (obj->_listeners && obj->_listeners->Has(ctx.type)) {
      ctx.sender = obj;
      obj->_listeners->Dispatch(ctx);
      if (ctx.isPropagationStopped()) break;
    }
    // Read after the listeners ran, so a parent change they made decides where the event goes
    // next; `keep` still holds obj at this point.
    obj = obj->_parent;
  }
}

// -- Relations --------------------------------------------------------------------------------

void GObject::AddRelation(GObject* target, RelationType type) {
  if (!target || target == this) return;
  for (const auto& r : _relations) {
    if (r.target == target && r.type == type) return;
  }
  _relations.push_back({target, type});
  // The target lists a follower once however many relation types link the two. A second entry
  // would run ApplyRelationsForTarget twice and double the shift.
  if (std::find(target->_followers.begin(), target->_followers.end(), this) ==
      target->_followers.end()) {
    target->_followers.push_back(this);
  }
}

void GObject::RemoveRelation(GObject* target, RelationType type) {
  std::erase_if(_relations,
                [&](const RelationLink& r) { return r.target == target && r.type == type; });
  const bool stillFollows = std::any_of(_relations.begin(), _relations.end(),
                                        [&](const RelationLink& r) { return r.target == target; });
  // The back pointer must stay while a relation of another type still links to this target.
  if (!stillFollows && target) std::erase(target->_followers, this);
}

void GObject::ClearRelations() {
  for (const auto& r : _relations)
    std::erase(r.target->_followers, this);
  _relations.clear();
}

// Clears both directions: the links this object holds and those others hold to it.
void GObject::UnlinkRelations() {
  ClearRelations();
  for (GObject* f : _followers) {
    std::erase_if(f->_relations, [this](const RelationLink& r) { return r.target == this; });
  }
  _followers.clear();
}

// Sums the effect of all links to the target, then applies size and position once each. If the
// target widens by 40, Width adds 40 to w, Center adds 20 to x and RightRight adds 40. The setters
// then notify this object's own followers, so changes travel along chains.
void GObject::ApplyRelationsForTarget(GObject* target, float dx, float dy, float dw, float dh) {
  // A parent's own movement does not move its children in parent coordinates; a sibling's does.
  const bool isParent = target == _parent;
  const float mx = isParent ? 0 : dx, my = isParent ? 0 : dy;
  float x = _x, y = _y, w = _width, h = _height;
  for (const auto& r : _relations) {
    if (r.target != target) continue;
    switch (r.type) {
      case RelationType::Width:
        w += dw;
        break;
      case RelationType::Height:
        h += dh;
        break;
      case RelationType::Size:
        w += dw;
        h += dh;
        break;
      case RelationType::CenterCenter:
        x += mx + dw / 2;
        break;
      case RelationType::MiddleMiddle:
        y += my + dh / 2;
        break;
      case RelationType::Center:
        x += mx + dw / 2;
        y += my + dh / 2;
        break;
      case RelationType::RightRight:
        x += mx + dw;
        break;
      case RelationType::BottomBottom:
        y += my + dh;
        break;
    }
  }
  SetSize(w, h);
  SetXY(x, y);
}

// -- Gears ------------------------------------------------------------------------------------

void GObject::AddGear(std::unique_ptr<GearBase> gear) {
  if (!gear) return;
  // One gear per property kind: a later one replaces the earlier.
  std::erase_if(_gears, [&](const auto& g) { return g->type() == gear->type(); });
  // The move comes last because the predicate above still reads gear->type().
  _gears.push_back(std::move(gear));
}

void GObject::HandleControllerChanged(Controller* controller) {
  for (auto& g : _gears) {
    if (g->controller() == controller) g->Apply();
  }
}

void GObject::UpdateGear(GearType type) {
  for (auto& g : _gears) {
    if (g->type() == type) g->UpdateState();
  }
}

// -- Lifetime ---------------------------------------------------------------------------------

void GObject::Dispose() {
  if (_disposed) return;
  // Leaving the parent may drop the last reference, so this one keeps the object alive to the end
  // of the function.
  auto keep = weak_from_this().lock();
  // Leave the stage first so RemovedFromStage listeners still run.
  RemoveFromParent();
  // From here On() refuses new listeners, so none can be added while the rest is torn down.
  _disposed = true;
  UnlinkRelations();
  _gears.clear();
  // Emptied, not freed, since Dispose may be called by a listener while this list is still
  // dispatching.
  if (_listeners) _listeners->Clear();
}

}  // namespace hd
