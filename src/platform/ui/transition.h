#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/ease.h"
#include "platform/ui/ui_clock.h"

namespace hd {

class GComponent;
class GObject;

/// The property a transition step animates.
enum class TransitionProp : uint8_t {
  XY,
  Size,
  Scale,
  Pivot,
  Alpha,
  Rotation,
  /// Set at the step's time; never tweened.
  Visible,
  /// r, g, b, a in 0..255 through IColored.
  Color,
  Text,
  Icon,
  /// Starts (value 1) or stops (0) a movie clip.
  Animation,
};

/// One step of a transition. Values have up to four components; a NaN component keeps the
/// target's value at the moment the step starts (so "from" may be left out).
struct TransitionItem {
  static constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

  /// Seconds from the start of the transition.
  float time = 0;
  /// Child of the owner by name; empty means the owner itself.
  std::string target;
  TransitionProp prop = TransitionProp::XY;
  /// 0: the end value is set at `time`; otherwise tweened from `from` to `to`.
  float duration = 0;
  tween::Ease ease = tween::Ease::Linear;
  std::array<float, 4> from{kKeep, kKeep, kKeep, kKeep};
  std::array<float, 4> to{kKeep, kKeep, kKeep, kKeep};
  /// Text and Icon steps.
  std::string text;

  // Running state.
  std::weak_ptr<GObject> targetRef;
  bool targetIsOwner = false;
  bool started = false;
  bool done = false;
  std::array<float, 4> startValue{};
  std::array<float, 4> endValue{};
};

/// A named, timed set of property steps on a component and its children. Played on the UI
/// clock (GRoot::Update), so it runs while the game is paused. Stops without completing when
/// its owner leaves the stage.
class Transition final : public UITicker {
 public:
  Transition(GComponent* owner, std::string name);
  ~Transition() override;

  const std::string& name() const { return _name; }
  GComponent* owner() const { return _owner; }
  void AddItem(TransitionItem item);
  const std::vector<TransitionItem>& items() const { return _items; }
  /// End time of the last step.
  float totalDuration() const;

  /// Plays `times` times (-1: forever) after `delay` seconds; `onComplete` runs once when the
  /// last play ends. Playing again restarts from the beginning (the old callback is dropped).
  void Play(std::function<void()> onComplete = {}, int32_t times = 1, float delay = 0);
  /// Stops. `setToComplete` applies every step's end value; `processCallback` runs the
  /// completion callback.
  void Stop(bool setToComplete = true, bool processCallback = false);
  bool playing() const { return _playing; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  /// Plays by itself whenever the owner is added to the stage.
  void SetAutoPlay(bool autoPlay, int32_t times = 1, float delay = 0);
  void OnOwnerAddedToStage();
  void OnOwnerRemovedFromStage();

  void Tick(float dt) override;

 private:
  void ResetItems();
  GObject* TargetOf(TransitionItem& item);
  void StartItem(TransitionItem& item);
  void ApplyItem(TransitionItem& item, float progress);
  void Finish(bool runCallback);

  GComponent* _owner;
  std::string _name;
  std::vector<TransitionItem> _items;
  std::function<void()> _onComplete;
  int32_t _times = 1;
  float _delay = 0;
  float _elapsed = 0;
  float _timeScale = 1;
  bool _playing = false;
  bool _autoPlay = false;
  int32_t _autoPlayTimes = 1;
  float _autoPlayDelay = 0;
};

}  // namespace hd
