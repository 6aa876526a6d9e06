// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ui/g_component.h"
#include "platform/ui/ui_clock.h"

namespace hd {

/// What the title child of a progress bar or slider shows.
enum class ProgressTitleType : uint8_t { Percent, ValueAndMax, Value, Max };

/// A component whose child "bar" (or "bar_v" for vertical) is sized to value / max of its full
/// size, and whose child "title" shows the value. TweenValue animates on the UI clock.
class GProgressBar : public GComponent, private UITicker {
 public:
  ~GProgressBar() override;
  ObjectKind kind() const override { return ObjectKind::ProgressBar; }

  double min() const { return _min; }
  double max() const { return _max; }
  double value() const { return _value; }
  void SetMin(double v);
  void SetMax(double v);
  void SetValue(double v);
  /// Moves the value to `v` over `duration` seconds.
  void TweenValue(double v, float duration);
  bool tweening() const { return _tweenDuration > 0; }
  ProgressTitleType titleType() const { return _titleType; }
  void SetTitleType(ProgressTitleType t);
  /// The title text for the current value.
  std::string TitleText() const;

  void ConstructExtension() override;
  void Dispose() override;

 private:
  void Tick(float dt) override;
  void Update();

  double _min = 0, _max = 100, _value = 50;
  ProgressTitleType _titleType = ProgressTitleType::Percent;
  GObject* _bar = nullptr;
  GObject* _barV = nullptr;
  GObject* _title = nullptr;
  float _barMaxWidth = 0, _barMaxHeight = 0;
  double _tweenFrom = 0, _tweenTo = 0;
  float _tweenElapsed = 0, _tweenDuration = 0;
};

/// A progress bar the player can drag: child "grip" drags along "bar"'s track, a touch on the
/// slider jumps there. Sends Changed when the value changes through touch.
class GSlider : public GComponent {
 public:
  GSlider();
  ObjectKind kind() const override { return ObjectKind::Slider; }

  double min() const { return _min; }
  double max() const { return _max; }
  double value() const { return _value; }
  void SetMin(double v);
  void SetMax(double v);
  void SetValue(double v);
  bool wholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool v);
  ProgressTitleType titleType() const { return _titleType; }
  void SetTitleType(ProgressTitleType t);

  void ConstructExtension() override;

 private:
  void Update();
  /// Sets the value from a point in local coordinates (touch).
  void SetValueFromPoint(Vec2 local);

  double _min = 0, _max = 100, _value = 50;
  bool _wholeNumbers = false;
  ProgressTitleType _titleType = ProgressTitleType::Percent;
  GObject* _bar = nullptr;
  GObject* _grip = nullptr;
  GObject* _title = nullptr;
  float _barMaxWidth = 0;
  float _barStartX = 0;
  bool _dragging = false;
  char _key = 0;
};

std::string FormatProgressTitle(ProgressTitleType type, double value, double min, double max);

}  // namespace hd
