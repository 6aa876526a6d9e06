/*
 * Plays timed lists of property changes on a component and its children. Play resets the steps and
 * registers with UIClock, whose Tick calls then drive the run: a step that comes due captures its
 * start and end values through ReadProp, and ApplyItem blends them and writes the result through
 * WriteProp until the step is done. When no step is left, Tick begins the next round or ends the
 * run through Finish, which Stop shares. Tick rechecks _playing after each write, because a write
 * can run listeners that stop the transition.
 */
#include "platform/ui/transition.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui/color.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_movie_clip.h"

namespace hd {
namespace {

using Values = std::array<float, 4>;

Values ReadProp(GObject* obj, TransitionProp prop) {
  switch (prop) {
    case TransitionProp::XY:
      return {obj->x(), obj->y(), 0, 0};
    case TransitionProp::Size:
      return {obj->width(), obj->height(), 0, 0};
    case TransitionProp::Scale:
      return {obj->scaleX(), obj->scaleY(), 0, 0};
    case TransitionProp::Pivot:
      return {obj->pivotX(), obj->pivotY(), 0, 0};
    case TransitionProp::Alpha:
      return {obj->alpha(), 0, 0, 0};
    case TransitionProp::Rotation:
      return {obj->rotation(), 0, 0, 0};
    case TransitionProp::Visible:
      return {obj->visible() ? 1.0f : 0.0f, 0, 0, 0};
    case TransitionProp::Color:
      if (auto* c = dynamic_cast<IColored*>(obj)) {
        const Color v = c->color();
        return {float(v.r), float(v.g), float(v.b), float(v.a)};
      }
      // Objects without a colour read as opaque white; WriteProp ignores them.
      return {255, 255, 255, 255};
    case TransitionProp::Animation:
      if (auto* mc = obj->As<GMovieClip>()) return {mc->playing() ? 1.0f : 0.0f, 0, 0, 0};
      return {0, 0, 0, 0};
    case TransitionProp::Text:
    case TransitionProp::Icon:
      return {0, 0, 0, 0};
  }
  return {0, 0, 0, 0};
}

void WriteProp(GObject* obj, TransitionProp prop, const Values& v, const std::string& text) {
  switch (prop) {
    case TransitionProp::XY:
      obj->SetXY(v[0], v[1]);
      break;
    case TransitionProp::Size:
      obj->SetSize(v[0], v[1]);
      break;
    case TransitionProp::Scale:
      obj->SetScale(v[0], v[1]);
      break;
    case TransitionProp::Pivot:
      // SetPivot also takes the anchor flag, so the current one is passed back to keep it
      // unchanged.
      obj->SetPivot(v[0], v[1], obj->pivotAsAnchor());
      break;
    case TransitionProp::Alpha:
      obj->SetAlpha(v[0]);
      break;
    case TransitionProp::Rotation:
      obj->SetRotation(v[0]);
      break;
    case TransitionProp::Visible:
      obj->SetVisible(v[0] != 0);
      break;
    case TransitionProp::Color:
      if (auto* c = dynamic_cast<IColored*>(obj)) {
        // Rounds and clamps before narrowing, because an interpolated channel can leave 0..255;
        // 270 becomes 255 instead of wrapping to 14.
        auto byte = [](float f) {
          return static_cast<uint8_t>(std::clamp(std::lround(f), 0L, 255L));
        };
        c->SetColor({byte(v[0]), byte(v[1]), byte(v[2]), byte(v[3])});
      }
      break;
    case TransitionProp::Text:
      obj->SetText(text);
      break;
    case TransitionProp::Icon:
      obj->SetIcon(text);
      break;
    case TransitionProp::Animation:
      if (auto* mc = obj->As<GMovieClip>()) mc->SetPlaying(v[0] != 0);
      break;
  }
}

}  // namespace

Transition::Transition(GComponent* owner, std::string name)
    : _owner(owner), _name(std::move(name)) {}

Transition::~Transition() {
  // The clock keeps raw pointers, so a transition must leave it before its memory goes.
  UIClock::Remove(this);
}

void Transition::AddItem(TransitionItem item) {
  _items.push_back(std::move(item));
}

// Steps may overlap and come in any order, so this is the latest end and not a sum. The start
// delay is not included.
float Transition::totalDuration() const {
  float total = 0;
  for (const auto& item : _items)
    total = std::max(total, item.time + item.duration);
  return total;
}

void Transition::SetAutoPlay(bool autoPlay, int32_t times, float delay) {
  _autoPlay = autoPlay;
  _autoPlayTimes = times;
  _autoPlayDelay = delay;
}

void Transition::OnOwnerAddedToStage() {
  if (_autoPlay && !_playing) Play({}, _autoPlayTimes, _autoPlayDelay);
}

void Transition::OnOwnerRemovedFromStage() {
  if (_playing) Stop(false, false);
}

void Transition::Play(std::function<void()> onComplete, int32_t times, float delay) {
  // Finish(false) inside Stop discards the old callback before the new one is stored.
  if (_playing) Stop(false, false);
  _onComplete = std::move(onComplete);
  // Zero counts as one play; negative values loop until stopped.
  _times = times == 0 ? 1 : times;
  _delay = std::max(0.0f, delay);
  _elapsed = 0;
  _playing = true;
  ResetItems();
  UIClock::Add(this);
  // A transition whose steps all sit at time 0 without duration finishes at once.
  Tick(0);
}

void Transition::ResetItems() {
  for (auto& item : _items) {
    item.started = false;
    item.done = false;
    // Targets are looked up by name again for every round, so a child replaced between rounds is
    // picked up.
    item.targetRef.reset();
    item.targetIsOwner = false;
    if (!_owner) {
      item.done = true;
      continue;
    }
    if (item.target.empty()) {
      item.targetIsOwner = true;
      continue;
    }
    GObject* child = _owner->GetChild(item.target);
    if (!child) {
      log::Error("Transition '" + _name + "' of '" + _owner->name() + "': no child '" +
                 item.target + "'");
      // A step without a target counts as done, so it cannot hold up the end of the round.
      item.done = true;
      continue;
    }
    item.targetRef = child->weak_from_this();
  }
}

GObject* Transition::TargetOf(TransitionItem& item) {
  if (item.targetIsOwner) return _owner;
  auto locked = item.targetRef.lock();
  // The tree holds the child, so the raw pointer outlives this call.
  return locked && !locked->isDisposed() ? locked.get() : nullptr;
}

void Transition::StartItem(TransitionItem& item) {
  item.started = true;
  GObject* target = TargetOf(item);
  if (!target) return;
  // Read when the step comes due, so it sees what earlier steps have written. With the target at
  // (20, 50), no "from" and "to" = (100, kKeep), the step runs from (20, 50) to (100, 50).
  const Values current = ReadProp(target, item.prop);
  for (size_t i = 0; i < 4; ++i) {
    item.startValue[i] = std::isnan(item.from[i]) ? current[i] : item.from[i];
    item.endValue[i] = std::isnan(item.to[i]) ? item.startValue[i] : item.to[i];
  }
}

void Transition::ApplyItem(TransitionItem& item, float progress) {
  Values v;
  const bool stepped = item.prop == TransitionProp::Visible || item.prop == TransitionProp::Text ||
                       item.prop == TransitionProp::Icon || item.prop == TransitionProp::Animation;
  // These steps write their end value as it is. With a duration they repeat that write on each
  // tick until the duration has passed.
  if (stepped || item.duration <= 0) {
    v = item.endValue;
  } else {
    const float e = tween::Evaluate(item.ease, progress);
    for (size_t i = 0; i < 4; ++i) {
      v[i] = item.startValue[i] + (item.endValue[i] - item.startValue[i]) * e;
    }
  }
  if (GObject* target = TargetOf(item)) WriteProp(target, item.prop, v, item.text);
}

void Transition::Tick(float dt) {
  if (!_playing) return;
  // The time scale applies to the start delay as well as to the steps.
  _elapsed += dt * _timeScale;
  if (_elapsed < _delay) return;
  const float t = _elapsed - _delay;
  bool allDone = true;
  for (auto& item : _items) {
    if (item.done) continue;
    if (t < item.time) {
      allDone = false;
      continue;
    }
    if (!item.started) StartItem(item);
    const float progress = item.duration > 0 ? (t - item.time) / item.duration : 1.0f;
    ApplyItem(item, std::min(progress, 1.0f));
    if (!_playing) return;  // a setter's listener stopped us
    if (progress >= 1.0f) {
      item.done = true;
    } else {
      allDone = false;
    }
  }
  if (!allDone) return;
  if (_times < 0 || _times > 1) {
    if (_times > 1) --_times;
    // Carry the overshoot into the next round so loops keep their period.
    const float total = totalDuration();
    // The delay is spent only once. With a delay of 1 and a total of 2, reaching 3.3 gives t =
    // 2.3, so the next round starts from 1.3, already 0.3 in.
    _elapsed = _delay + (total > 0 ? std::fmod(t - total, total) : 0);
    // The remainder is negative when skipped steps end a round early; without this the delay would
    // partly run again.
    _elapsed = std::max(_elapsed, _delay);
    ResetItems();
    return;
  }
  Finish(true);
}

void Transition::Stop(bool setToComplete, bool processCallback) {
  if (!_playing) return;
  if (setToComplete) {
    for (auto& item : _items) {
      if (item.done) continue;
      // Steps that were not due yet still need their kKeep components resolved before the end
      // value can be written.
      if (!item.started) StartItem(item);
      ApplyItem(item, 1.0f);
      item.done = true;
    }
  }
  Finish(processCallback);
}

void Transition::Finish(bool runCallback) {
  _playing = false;
  UIClock::Remove(this);
  // The callback is moved out and runs last, so it may call Play on this transition without its
  // new callback being cleared here.
  auto callback = std::move(_onComplete);
  _onComplete = nullptr;
  if (runCallback && callback) callback();
}

}  // namespace hd
