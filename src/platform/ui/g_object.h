// SPDX-License-Identifier: MIT
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui/gear.h"
#include "platform/ui/ui_event.h"

namespace hd {

class GComponent;
class GGroup;
class Controller;
struct Relation;

/// Which class an object is; lets code switch on kinds without a dynamic_cast chain.
enum class ObjectKind : uint8_t {
  Object,
  Component,
  Graph,
  Image,
  TextField,
  RichTextField,
  TextInput,
  Button,
  Label,
  Loader,
  List,
  ComboBox,
  ProgressBar,
  Slider,
  Group,
  MovieClip,
};

const char* ObjectKindName(ObjectKind kind);

/// Which side of a target a relation follows. The constrained object keeps its offset to that
/// part of the target when the target moves or is resized.
enum class RelationType : uint8_t {
  Width,
  Height,
  Size,
  /// Horizontal centre of self follows the horizontal centre of the target.
  CenterCenter,
  /// Vertical centre of self follows the vertical centre of the target.
  MiddleMiddle,
  /// Both centres.
  Center,
  RightRight,
  BottomBottom,
};

/// 2D affine matrix: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// this ∘ o: applies `o` first.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine Inverse() const;
  bool IsAxisAligned() const { return b == 0 && c == 0; }
};

/// Base of every UI object: a rectangle in its parent's coordinates (y down, origin top-left)
/// with scale and rotation about a pivot, alpha, visibility, touchability and greying.
///
/// Objects are owned by std::shared_ptr; a container holds its children, so a raw pointer to a
/// child stays valid while the child is in the tree. Hold a `weak_ptr` (weak_from_this()) where
/// an object may go away under you. Main thread only.
///
/// Position: (x, y) is where the unscaled, unrotated top-left corner sits in the parent, unless
/// the pivot is used as anchor, in which case (x, y) is where the pivot sits.
class GObject : public std::enable_shared_from_this<GObject> {
 public:
  GObject();
  GObject(const GObject&) = delete;
  GObject& operator=(const GObject&) = delete;
  virtual ~GObject();

  virtual ObjectKind kind() const { return ObjectKind::Object; }

  // -- Identity ----------------------------------------------------------------------------
  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  /// The address of the package item this object was created from ("ui://Pkg/Item"), or empty.
  const std::string& resourceURL() const { return _resourceURL; }
  void SetResourceURL(std::string url) { _resourceURL = std::move(url); }
  /// Free slot for game code.
  std::any data;

  // -- Geometry ----------------------------------------------------------------------------
  float x() const { return _x; }
  float y() const { return _y; }
  Vec2 xy() const { return {_x, _y}; }
  void SetX(float x) { SetXY(x, _y); }
  void SetY(float y) { SetXY(_x, y); }
  void SetXY(float x, float y);
  void SetXY(Vec2 p) { SetXY(p.x, p.y); }
  void SetPosition(float x, float y) { SetXY(x, y); }

  float width() const { return _width; }
  float height() const { return _height; }
  Vec2 size() const { return {_width, _height}; }
  void SetWidth(float w) { SetSize(w, _height); }
  void SetHeight(float h) { SetSize(_width, h); }
  void SetSize(float w, float h);
  /// The size the object had when it was built from its package (relations are relative to it).
  float initWidth() const { return _initWidth; }
  float initHeight() const { return _initHeight; }

  float scaleX() const { return _scaleX; }
  float scaleY() const { return _scaleY; }
  void SetScale(float sx, float sy);
  void SetScale(float s) { SetScale(s, s); }
  void SetScaleX(float sx) { SetScale(sx, _scaleY); }
  void SetScaleY(float sy) { SetScale(_scaleX, sy); }

  /// Degrees, clockwise on screen.
  float rotation() const { return _rotation; }
  void SetRotation(float degrees);

  float pivotX() const { return _pivotX; }
  float pivotY() const { return _pivotY; }
  bool pivotAsAnchor() const { return _pivotAsAnchor; }
  /// Pivot as fractions of the size. Changing the pivot keeps the object where it is on screen.
  void SetPivot(float px, float py, bool asAnchor = false);

  /// Centres the object in its parent (or does nothing without one); `restraint` keeps it
  /// centred when the parent is resized.
  void Center(bool restraint = false);

  // -- Look --------------------------------------------------------------------------------
  float alpha() const { return _alpha; }
  void SetAlpha(float alpha);
  bool visible() const { return _visible; }
  void SetVisible(bool visible);
  /// Visible itself, through its group and through the gears of its parent's controllers.
  bool internalVisible() const;
  bool touchable() const { return _touchable; }
  void SetTouchable(bool touchable);
  bool grayed() const { return _grayed; }
  virtual void SetGrayed(bool grayed);
  /// Whether drawing greys the object (a button with a "disabled" page shows that instead).
  virtual bool drawGrayed() const { return _grayed; }
  /// Drawing order among siblings: higher draws above; equal orders keep insertion order.
  int32_t sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int32_t order);

  /// Text and icon of objects that have one (text fields, buttons, labels, loaders); empty or
  /// ignored elsewhere.
  virtual std::string text() const { return {}; }
  virtual void SetText(std::string_view /*text*/) {}
  virtual std::string icon() const { return {}; }
  virtual void SetIcon(std::string_view /*url*/) {}

  // -- Tree --------------------------------------------------------------------------------
  GComponent* parent() const { return _parent; }
  /// Removes the object from its parent; it may be destroyed if nobody else holds it.
  void RemoveFromParent();
  /// On the stage: the root is one of its ancestors (or it is the root).
  bool onStage() const { return _onStage; }
  GGroup* group() const { return _group; }
  void SetGroup(GGroup* group);

  std::shared_ptr<GObject> shared() { return shared_from_this(); }

  /// Downcast helper: `obj->As<GButton>()` or null.
  template <typename T>
  T* As() {
    return dynamic_cast<T*>(this);
  }
  template <typename T>
  const T* As() const {
    return dynamic_cast<const T*>(this);
  }

  // -- Coordinates -------------------------------------------------------------------------
  /// Local coordinates to the parent's.
  Affine LocalMatrix() const;
  /// Local coordinates to the root's (the topmost ancestor's).
  Affine GlobalMatrix() const;
  Vec2 LocalToGlobal(Vec2 p) const { return GlobalMatrix().Apply(p); }
  Vec2 GlobalToLocal(Vec2 p) const { return GlobalMatrix().Inverse().Apply(p); }
  /// A point of this object in `target`'s local coordinates (null target: the root's).
  Vec2 TransformPoint(Vec2 p, const GObject* target) const;
  /// True when the local point lies inside the object's shape (its rectangle by default).
  virtual bool HitTestLocal(Vec2 p) const;

  // -- Events ------------------------------------------------------------------------------
  /// Subscribes `callback` to `type`; `owner` is the key to remove it with Off/OffAll.
  void On(UIEvent type, ObjKey owner, UICallback callback);
  void On(UIEvent type, ObjKey owner, std::function<void()> callback);
  void Off(UIEvent type, ObjKey owner);
  void OffAll(ObjKey owner);
  void OffType(UIEvent type);
  bool HasListener(UIEvent type) const;
  /// Shorthand for On(UIEvent::Click, ...).
  void OnClick(ObjKey owner, std::function<void()> callback) {
    On(UIEvent::Click, owner, std::move(callback));
  }
  /// Sends an event to this object only. Returns false if nobody listened.
  bool DispatchEvent(UIEvent type, int32_t intData = 0);
  /// Sends `ctx` to this object and then its ancestors until a listener stops it.
  void BubbleEvent(EventContext& ctx);

  // -- Relations and gears -----------------------------------------------------------------
  /// Keeps this object following `target` (its parent or a sibling) as `type` says.
  void AddRelation(GObject* target, RelationType type);
  void RemoveRelation(GObject* target, RelationType type);
  void ClearRelations();
  /// Attaches a gear: the controller's page decides one of this object's properties.
  void AddGear(std::unique_ptr<GearBase> gear);
  const std::vector<std::unique_ptr<GearBase>>& gears() const { return _gears; }
  /// The controller's page changed: re-apply gears that listen to it.
  void HandleControllerChanged(Controller* controller);

  // -- Lifetime ----------------------------------------------------------------------------
  /// Removes the object from its parent, drops its listeners and relations and disposes its
  /// children. Safe to call more than once; the object is freed when the last holder lets go.
  virtual void Dispose();
  bool isDisposed() const { return _disposed; }

 protected:
  virtual void HandleSizeChanged() {}
  virtual void HandlePositionChanged() {}
  virtual void HandleVisibleChanged() {}
  /// The stage flag changed; containers pass it on to their children.
  virtual void SetOnStage(bool onStage);
  /// Sets the size without running relations or handlers (used while building).
  void SetSizeDirect(float w, float h) { _width = w, _height = h; }
  void SetInitSize(float w, float h) { _initWidth = w, _initHeight = h; }
  /// A property a gear may own was set from outside: let that gear record it for its page.
  void UpdateGear(GearType type);
  /// True while gears are writing properties, so they do not record the values as their own.
  bool _gearLocked = false;

 private:
  friend class GComponent;
  friend class UIPackage;
  friend class PackageBuilder;
  friend class GearBase;
  void ApplyRelationsForTarget(GObject* target, float dx, float dy, float dw, float dh);
  void UnlinkRelations();

  std::string _name;
  std::string _resourceURL;
  float _x = 0, _y = 0;
  float _width = 0, _height = 0;
  float _initWidth = 0, _initHeight = 0;
  float _scaleX = 1, _scaleY = 1;
  float _rotation = 0;
  float _pivotX = 0, _pivotY = 0;
  bool _pivotAsAnchor = false;
  float _alpha = 1;
  bool _visible = true;
  bool _touchable = true;
  bool _grayed = false;
  bool _onStage = false;
  bool _disposed = false;
  int32_t _sortingOrder = 0;
  GComponent* _parent = nullptr;
  GGroup* _group = nullptr;
  std::unique_ptr<UIEventListeners> _listeners;
  std::vector<std::unique_ptr<GearBase>> _gears;
  struct RelationLink {
    GObject* target;
    RelationType type;
  };
  /// Relations where this object follows a target.
  std::vector<RelationLink> _relations;
  /// Objects that follow this one.
  std::vector<GObject*> _followers;
};

using GObjectPtr = std::shared_ptr<GObject>;

}  // namespace hd
