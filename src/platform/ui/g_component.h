// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/g_object.h"

namespace hd {

class Controller;
class Transition;

/// What a container does with children outside its rectangle.
enum class Overflow : uint8_t { Visible, Hidden, Scroll };

/// A container of child objects, with controllers and transitions. Children are drawn in order
/// (later above), sorted by sortingOrder; touches go to the topmost child that is hit.
class GComponent : public GObject {
 public:
  GComponent();
  ~GComponent() override;
  ObjectKind kind() const override { return ObjectKind::Component; }

  // -- Children ----------------------------------------------------------------------------
  /// Adds (or moves) `child` to the top; returns it. A child of another container is moved.
  GObject* AddChild(GObjectPtr child);
  GObject* AddChildAt(GObjectPtr child, int32_t index);
  /// Removes `child` (no-op if it is not a child). With `dispose`, the child is disposed too.
  void RemoveChild(GObject* child, bool dispose = false);
  void RemoveChildAt(int32_t index, bool dispose = false);
  void RemoveChildren(bool dispose = false);
  int32_t numChildren() const { return static_cast<int32_t>(_children.size()); }
  GObject* GetChildAt(int32_t index) const;
  int32_t GetChildIndex(const GObject* child) const;
  void SetChildIndex(GObject* child, int32_t index);
  /// First direct child with that name, or null.
  GObject* GetChild(std::string_view name) const;
  /// A descendant by dotted path ("frame.closeButton"), or null when a step is missing or
  /// passes through an object that is not a container.
  GObject* GetChildByPath(std::string_view path) const;
  /// The shared pointer that holds `child`, or null.
  GObjectPtr GetChildPtr(const GObject* child) const;
  const std::vector<GObjectPtr>& children() const { return _children; }

  template <typename T>
  T* GetChildAs(std::string_view name) const {
    GObject* c = GetChild(name);
    return c ? c->As<T>() : nullptr;
  }

  // -- Controllers and transitions ---------------------------------------------------------
  Controller* GetController(std::string_view name) const;
  Controller* GetControllerAt(int32_t index) const;
  int32_t numControllers() const { return static_cast<int32_t>(_controllers.size()); }
  Controller* AddController(std::unique_ptr<Controller> controller);
  /// Called by a controller when its page changed: children re-apply their gears, then the
  /// component sends ControllerChanged with `intData` = the controller's index.
  virtual void ApplyController(Controller* controller);

  Transition* GetTransition(std::string_view name) const;
  Transition* AddTransition(std::unique_ptr<Transition> transition);
  const std::vector<std::unique_ptr<Transition>>& transitions() const { return _transitions; }

  // -- Behaviour ---------------------------------------------------------------------------
  /// An opaque container is hit anywhere in its rectangle; a transparent one only through its
  /// children.
  bool opaque() const { return _opaque; }
  void SetOpaque(bool opaque) { _opaque = opaque; }
  Overflow overflow() const { return _overflow; }
  void SetOverflow(Overflow overflow) { _overflow = overflow; }
  /// Children are clipped to the rectangle (Hidden and Scroll overflow).
  bool clipsChildren() const { return _overflow != Overflow::Visible; }
  /// Offset of the content inside a scrolling container (children are drawn shifted by −scroll).
  Vec2 scrollPos() const { return _scroll; }
  virtual void SetScrollPos(Vec2 pos);
  /// Size of the content (the bounds of the children), for scrolling.
  virtual Vec2 ContentSize() const;

  /// Opaque containers are hit anywhere in their rectangle, others never by themselves.
  bool HitTestLocal(Vec2 p) const override;
  void SetGrayed(bool grayed) override;
  void Dispose() override;

  /// Runs once after the package has built the component's children, controllers and
  /// transitions; extensions look up their parts here.
  virtual void ConstructExtension() {}

 protected:
  void SetOnStage(bool onStage) override;
  void HandleSizeChanged() override;
  void SortChildren();
  friend class GObject;

 private:
  void DetachChild(size_t index, bool dispose);

  std::vector<GObjectPtr> _children;
  std::vector<std::unique_ptr<Controller>> _controllers;
  std::vector<std::unique_ptr<Transition>> _transitions;
  bool _opaque = false;
  Overflow _overflow = Overflow::Visible;
  Vec2 _scroll;
};

using GComponentPtr = std::shared_ptr<GComponent>;

}  // namespace hd
