// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>

#include "framework/s_dialog.h"
#include "framework/s_timer.h"

namespace hd {

class GComponent;
class GObject;

/// The redeem tutorial's overlay: a dim mask with a highlighted hole over the step's target, a
/// finger and a speech bubble ("tips", one "guide" page per step). A tap on the target itself
/// goes through the hole to the target and advances the tutorial (at most once per 0.5 s);
/// the mask never advances it. Steps: 1001 the HUD's redeem button, 2001 the redeem page's
/// game tabs, 2002 its first item box ("guide2"), 2003 its close button; each step is stored
/// in the redeem presenter's guideId as it shows (2005 once finished through the close
/// button, 2006 when ended through step 0). Lies above the other dialogs.
/// Arguments: [0] the first step (0 or absent: 1001).
class RedeemGuideDialog : public SDialog {
 public:
  static constexpr float kClickInterval = 0.5f;

  ~RedeemGuideDialog() override;
  float modalLayerAlpha() const override { return 0; }
  void InitData(const EventArgs& args) override;
  void ShowModelLayer() override;
  void DoShowAnimation() override;
  void DoHideAnimation() override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override {}

  /// Shows step `id` (0 ends the tutorial).
  void ShowGuide(int32_t id);
  int32_t guideId() const { return _guideId; }
  /// The object step `id` points at (null when it is not on the screen).
  GObject* TargetOf(int32_t id) const;
  /// The current step's target, or null.
  GObject* currentTarget() const { return _targetRef.lock().get(); }

 private:
  void ClickToNextGuide(GObject* sender);
  void HideMask();
  void PlaceMask(float x, float y, float w, float h);
  void Detach();

  GObject* _maskLayer = nullptr;
  GObject* _maskSprite = nullptr;
  GObject* _finger = nullptr;
  GComponent* _tips = nullptr;
  GObject* _target = nullptr;
  std::weak_ptr<GObject> _targetRef;
  int32_t _guideId = 0;
  int32_t _initGuideId = 0;
  STimer _timer;
  bool _allowTouchToNextGuide = false;
  char _clickKey = 0;
};

}  // namespace hd
