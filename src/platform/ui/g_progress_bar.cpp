// SPDX-License-Identifier: MIT
#include "platform/ui/g_progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/g_image.h"

namespace hd {

// Shows a number as a sized bar with a title, once as a display that can animate and once as a
// control dragged by touch. Setters store their field and then call Update, which pushes the whole
// state into the children looked up in ConstructExtension; a child that is absent stays null and
// is skipped. A tween registers with UIClock, and Tick then moves the value until the duration is
// used up. Titles round to whole numbers, but percentages are floored, so 99.9 of 100 reads 99%.
std::string FormatProgressTitle(ProgressTitleType type, double value, double min, double max) {
  char buf[64];
  const auto whole = [](double v) { return static_cast<long long>(std::llround(v)); };
  switch (type) {
    case ProgressTitleType::Percent: {
      const double range = max - min;
      const double pct = range > 0 ? (value - min) / range * 100.0 : 0.0;
      std::snprintf(buf, sizeof buf, "%lld%%", whole(std::floor(pct)));
      break;
    }
    case ProgressTitleType::ValueAndMax:
      std::snprintf(buf, sizeof buf, "%lld/%lld", whole(value), whole(max));
      break;
    case ProgressTitleType::Value:
      std::snprintf(buf, sizeof buf, "%lld", whole(value));
      break;
    case ProgressTitleType::Max:
      std::snprintf(buf, sizeof buf, "%lld", whole(max));
      break;
  }
  return buf;
}

GProgressBar::~GProgressBar() {
  UIClock::Remove(this);
}

void GProgressBar::ConstructExtension() {
  _bar = GetChild("bar");
  _barV = GetChild("bar_v");
  _title = GetChild("title");
  // The size the child was built with counts as 100%. It has to be read before Update, which
  // shrinks the bar: 200 wide becomes 100 at the default value of 50.
  if (_bar) _barMaxWidth = _bar->width();
  if (_barV) _barMaxHeight = _barV->height();
  Update();
}

void GProgressBar::SetMin(double v) {
  _min = v;
  Update();
}

void GProgressBar::SetMax(double v) {
  _max = v;
  Update();
}

void GProgressBar::SetValue(double v) {
  // A direct set ends a running tween; otherwise the next Tick would overwrite the new value.
  if (_tweenDuration > 0) {
    _tweenDuration = 0;
    UIClock::Remove(this);
  }
  _value = v;
  Update();
}

void GProgressBar::TweenValue(double v, float duration) {
  if (duration <= 0) {
    SetValue(v);
    return;
  }
  // Starting from the current value lets a new target take over in mid-tween without a jump.
  _tweenFrom = _value;
  _tweenTo = v;
  _tweenElapsed = 0;
  _tweenDuration = duration;
  UIClock::Add(this);
}

void GProgressBar::Tick(float dt) {
  if (_tweenDuration <= 0) return;
  _tweenElapsed += dt;
  // Capped at 1 so a long frame cannot overshoot: 0.4 s elapsed plus a 0.2 s frame over a 0.5 s
  // tween gives 1.2, used as 1.
  const float t = std::min(1.0f, _tweenElapsed / _tweenDuration);
  _value = _tweenFrom + (_tweenTo - _tweenFrom) * t;
  Update();
  if (t >= 1) {
    _tweenDuration = 0;
    UIClock::Remove(this);
  }
}

void GProgressBar::SetTitleType(ProgressTitleType t) {
  _titleType = t;
  Update();
}

std::string GProgressBar::TitleText() const {
  return FormatProgressTitle(_titleType, _value, _min, _max);
}

void GProgressBar::Update() {
  const double range = _max - _min;
  // Only the drawn fraction is clamped. A value of 150 with a maximum of 100 fills the bar, while
  // the title still reads 150%.
  const float percent =
      range > 0 ? static_cast<float>(std::clamp((_value - _min) / range, 0.0, 1.0)) : 0.0f;
  if (_title) _title->SetText(TitleText());
  if (_bar) {
    // An image with a fill method keeps its size and is cut by the fraction; other children are
    // resized.
    if (auto* img = _bar->As<GImage>(); img && img->fillMethod() != FillMethod::None) {
      img->SetFill(img->fillMethod(), percent);
    } else {
      _bar->SetWidth(std::round(_barMaxWidth * percent));
    }
  }
  if (_barV) {
    if (auto* img = _barV->As<GImage>(); img && img->fillMethod() != FillMethod::None) {
      img->SetFill(img->fillMethod(), percent);
    } else {
      _barV->SetHeight(std::round(_barMaxHeight * percent));
    }
  }
}

void GProgressBar::Dispose() {
  UIClock::Remove(this);
  _tweenDuration = 0;
  GComponent::Dispose();
}

// -- GSlider ----------------------------------------------------------------------------------

GSlider::GSlider() {
  SetOpaque(true);
  On(UIEvent::TouchBegin, &_key, [this](EventContext& ctx) {
    _dragging = true;
    SetValueFromPoint(GlobalToLocal(ctx.position));
  });
  On(UIEvent::TouchMove, &_key, [this](EventContext& ctx) {
    if (_dragging) SetValueFromPoint(GlobalToLocal(ctx.position));
  });
  On(UIEvent::TouchEnd, &_key, [this](EventContext&) { _dragging = false; });
}

void GSlider::ConstructExtension() {
  _bar = GetChild("bar");
  _grip = GetChild("grip");
  _title = GetChild("title");
  if (_bar) {
    _barMaxWidth = _bar->width();
    _barStartX = _bar->x();
  }
  Update();
}

void GSlider::SetMin(double v) {
  _min = v;
  Update();
}

void GSlider::SetMax(double v) {
  _max = v;
  Update();
}

void GSlider::SetValue(double v) {
  _value = v;
  Update();
}

void GSlider::SetWholeNumbers(bool v) {
  _wholeNumbers = v;
  Update();
}

void GSlider::SetTitleType(ProgressTitleType t) {
  _titleType = t;
  Update();
}

void GSlider::SetValueFromPoint(Vec2 local) {
  // Without a measured bar the slider's own width is the track.
  const float track = _barMaxWidth > 0 ? _barMaxWidth : width();
  if (track <= 0) return;
  const float start = _bar ? _barStartX : 0;
  // With a track of 200 starting at x 10, a touch at x 60 gives 0.25, which is 25 in a range of 0
  // to 100.
  const double ratio = std::clamp((local.x - start) / track, 0.0f, 1.0f);
  double v = _min + (_max - _min) * ratio;
  if (_wholeNumbers) v = std::round(v);
  // Dragging within one whole-number step ends here, so Changed is not sent again for the same
  // value.
  if (v == _value) return;
  _value = v;
  // Runs before the event so that listeners find the title, bar and grip already up to date.
  Update();
  DispatchEvent(UIEvent::Changed);
}

void GSlider::Update() {
  if (_wholeNumbers) _value = std::round(_value);
  // std::clamp needs ordered bounds, and the limits can cross while they are set one at a time.
  // The result is stored, so set the limits before the value: 150 set under a maximum of 100 stays
  // 100 after the maximum is raised.
  _value = std::clamp(_value, std::min(_min, _max), std::max(_min, _max));
  const double range = _max - _min;
  const float percent = range > 0 ? static_cast<float>((_value - _min) / range) : 0.0f;
  if (_title) _title->SetText(FormatProgressTitle(_titleType, _value, _min, _max));
  if (_bar) _bar->SetWidth(std::round(_barMaxWidth * percent));
  if (_grip) {
    const float start = _bar ? _barStartX : 0;
    const float track = _barMaxWidth > 0 ? _barMaxWidth : width();
    // Half the grip's width is taken off to centre it on the end of the filled part.
    _grip->SetX(std::round(start + track * percent - _grip->width() / 2));
  }
}

}  // namespace hd
