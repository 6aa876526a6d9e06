// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/g_component.h"

namespace hd {

class GGraph;
class GTextInput;

/// The top of the UI tree: the stage. Its size is the window's in design units: the window is
/// scaled to fit the design resolution of 540×960 (portrait), so the shorter side matches and the
/// other one grows. Holds popups, the keyboard focus and touch routing; everything works without
/// a window, so tests can click objects by path. Main thread only.
class GRoot : public GComponent {
 public:
  static constexpr float kDesignWidth = 540;
  static constexpr float kDesignHeight = 960;
  /// Drawing order of popups (combo box lists), above dialogs and the top layer.
  static constexpr int32_t kPopupSortingOrder = 2000;

  /// The root, created on first use with the design size as stage.
  static GRoot* inst();
  /// Null when the root was never created.
  static GRoot* instIfExists();
  /// Disposes the root and everything on it (tests, shutdown).
  static void Destroy();

  GRoot();
  ~GRoot() override;

  /// The window's size in pixels. Sets the content scale and the root's size.
  void SetStageSize(float pixelWidth, float pixelHeight);
  /// The stage is the part of a wider window at `origin` (window pixels): a letterboxed
  /// window keeps the UI on the same 9:16 area as the scene. SetStageSize puts it back at 0.
  void SetStageOrigin(Vec2 origin) { _origin = origin; }
  float contentScaleFactor() const { return _scale; }
  Vec2 stageSize() const { return _stage; }
  Vec2 stageOrigin() const { return _origin; }
  /// Window pixels to root coordinates.
  Vec2 StageToRoot(Vec2 pixels) const {
    return {(pixels.x - _origin.x) / _scale, (pixels.y - _origin.y) / _scale};
  }

  /// Advances the UI clock (transitions, movie clips, progress tweens). Unscaled seconds.
  void Update(float dt);

  // -- Popups and the modal layer -----------------------------------------------------------
  /// Shows `popup` on top of everything; below `target` when given. A touch outside every popup
  /// closes them.
  void ShowPopup(GObjectPtr popup, GObject* target = nullptr);
  /// Hides `popup`, or all popups when null.
  void HidePopup(GObject* popup = nullptr);
  bool hasAnyPopup() const { return !_popups.empty(); }
  /// A full-screen black layer at alpha 0.6, kept at the root's size.
  GGraph* modalLayer();
  /// Puts the modal layer right below `above` (on top when null).
  void ShowModalLayer(GObject* above = nullptr);
  void HideModalLayer();
  bool modalLayerShown() const;

  // -- Focus and touch ----------------------------------------------------------------------
  GTextInput* focus() const;
  void SetFocus(GTextInput* input);
  /// The topmost visible, touchable object under a point in root coordinates, or null.
  GObject* HitTest(Vec2 point) const;
  void TouchBegin(Vec2 point);
  void TouchMove(Vec2 point);
  void TouchEnd(Vec2 point);
  /// Called during a touch to stop it from ending in a click (lists do it while dragging).
  void CancelClick() { _clickCancelled = true; }
  /// Simulates a tap at the object's centre; returns true when the touch reached it (it or one
  /// of its children was hit). Modal layers, untouchable or hidden objects make it fail.
  bool Click(GObject* obj);
  /// Click on the object at a dotted path from the root ("Dialog.content.closeButton"); false
  /// when there is no such object.
  bool Click(std::string_view path);
  /// Typing into the focused text input.
  void InputText(std::string_view text);
  void InputBackspace();
  void InputEnter();

 protected:
  void SetOnStage(bool onStage) override { GComponent::SetOnStage(onStage); }

 private:
  GObject* HitTestObject(GObject* obj, Vec2 parentPoint) const;
  void ClosePopupsOutside(GObject* hit);

  float _scale = 1;
  Vec2 _stage{kDesignWidth, kDesignHeight};
  Vec2 _origin{0, 0};
  std::vector<std::weak_ptr<GObject>> _popups;
  std::shared_ptr<GGraph> _modalLayer;
  std::weak_ptr<GObject> _focus;
  std::weak_ptr<GObject> _touchTarget;
  bool _touching = false;
  bool _clickCancelled = false;

  static inline std::shared_ptr<GRoot> s_inst;
};

}  // namespace hd
