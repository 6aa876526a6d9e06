// SPDX-License-Identifier: MIT
#include "minigames/slot_spin_body.h"

#include <algorithm>
#include <cmath>

#include "framework/util.h"
#include "platform/log.h"
#include "platform/ui/g_component.h"
#include "platform/ui/ui_package.h"
#include "services/s_audio_manager.h"
#include "services/s_vibration_manager.h"

namespace hd {
namespace {

/// A D below this (a target already at the line) still gives the settle a visible glide.
constexpr float kMinSettleSeconds = 0.05f;

// An empty path returns before the audio manager is asked for, so a config without a sound stays
// silent.
void PlayGameSound(const std::string& path) {
  if (path.empty()) return;
  if (SAudioManager* audio = SAudioManager::instance()) audio->PlaySound(path);
}

}  // namespace

SlotSpinBody::SlotSpinBody(GComponent* owner, const SlotSpinConfig* config, int32_t index)
    : _owner(owner), _config(config), _index(index) {}

// On failure `_container` is left null, and that is the mark of an unusable reel: StartSpin and
// ResetItemList both return early on it.
bool SlotSpinBody::Init() {
  if (_owner == nullptr || _config == nullptr) return false;
  _owner->SetTouchable(false);
  _owner->SetOpaque(false);
  auto* spinBar = dynamic_cast<GComponent*>(_owner->GetChild("spinBar"));
  _container =
      spinBar != nullptr ? dynamic_cast<GComponent*>(spinBar->GetChild("container")) : nullptr;
  GObject* item0 = _container != nullptr ? _container->GetChild("item0") : nullptr;
  GObject* item1 = _container != nullptr ? _container->GetChild("item1") : nullptr;
  if (item0 == nullptr || item1 == nullptr) {
    log::Error("SlotSpinBody: reel " + std::to_string(_index) +
               " needs spinBar.container with item0 and item1");
    _container = nullptr;
    return false;
  }
  _container->SetTouchable(false);
  _container->SetOpaque(false);
  // The geometry has to be read before ResetItemList, which removes item0 and item1 with the
  // container's other children. With item0 at y 0, height 100, and item1 at y 110, the gap is 10
  // and symbols repeat every 110 units. item1's authored position becomes the rest point.
  _templateURL = item0->resourceURL();
  _itemHeight = item0->height();
  _startY = item0->y();
  _spaceY = item1->y() - item0->y() - _itemHeight;
  _centerPosition = item1->xy();
  _viewBottom = _container->height();
  ResetItemList(_config->itemList);
  return true;
}

// Drops the reel's pending timers together with the flags, so a start or stop scheduled earlier
// cannot act on the rebuilt column. No callback is called for a spin cut short here.
void SlotSpinBody::ResetMotion() {
  _spinning = _isSpeedUp = _allowFixDelta = _stopping = _isReadyEnd = false;
  _velocity = _velocityStart = 0;
  _accleTime = _accleDuration = 0;
  _position = {0, 0};
  _velocityStep = VelocityStep::Idle;
  _settle.active = false;
  _timer.Clear();
}

void SlotSpinBody::ResetItemList(const std::vector<SlotSpinConfig::ItemInfo>& list) {
  if (_container == nullptr) return;
  ResetMotion();
  PlaceContainer();
  _container->RemoveChildren(true);
  _itemList.clear();
  // The last settled symbol pointed at one of the children just removed, so it is cleared with the
  // list.
  _targetItem = {};
  float y = _startY;
  for (const SlotSpinConfig::ItemInfo& info : list) {
    GObjectPtr copy = UIPackage::CreateObjectFromURL(_templateURL);
    if (!copy) {
      log::Error("SlotSpinBody: the symbol template " + _templateURL + " cannot be created");
      break;
    }
    copy->SetIcon(info.url);
    copy->SetY(y);
    copy->SetTouchable(false);
    if (auto* com = dynamic_cast<GComponent*>(copy.get())) com->SetOpaque(false);
    // The container takes over the object; `_itemList` keeps a plain pointer that is good only
    // while the symbol stays a child of the container.
    GObject* obj = _container->AddChild(std::move(copy));
    _itemList.push_back({obj, info.id});
    y += _itemHeight + _spaceY;
  }
  _totalHeight = y;
  // Symbols laid out beyond the bottom of the view go above the first one straight away, so the
  // column extends upwards before the first spin.
  CheckRecycle();
}

void SlotSpinBody::LayOut() {
  float y = _startY;
  for (const ShowItem& item : _itemList) {
    item.showObj->SetY(y);
    y += _itemHeight + _spaceY;
  }
  _totalHeight = y;
}

// Each match is copied out before it is erased, and later searches see only what is left, so a
// repeated id takes the next symbol with that id and an unknown id is skipped. Symbols 1, 2, 3, 4
// with ids {2, 1} become 3, 4, 2, 1.
void SlotSpinBody::SetItemStartShowList(const std::vector<int32_t>& ids) {
  std::vector<ShowItem> taken;
  taken.reserve(ids.size());
  for (int32_t id : ids) {
    auto it = std::find_if(_itemList.begin(), _itemList.end(),
                           [id](const ShowItem& item) { return item.id == id; });
    if (it == _itemList.end()) continue;
    taken.push_back(*it);
    _itemList.erase(it);
  }
  _itemList.insert(_itemList.end(), taken.begin(), taken.end());
  LayOut();
}

void SlotSpinBody::RandomItemStartShowList() {
  // The signed cast makes an empty list start at -1 and skip the loop; an unsigned size would wrap
  // round.
  for (int32_t i = static_cast<int32_t>(_itemList.size()) - 1; i > 0; --i)
    std::swap(_itemList[i], _itemList[RandomUtil::Range(0, i + 1)]);
  LayOut();
}

GObject* SlotSpinBody::ItemObj(int32_t id) const {
  for (const ShowItem& item : _itemList) {
    if (item.id == id) return item.showObj;
  }
  return nullptr;
}

Vec2 SlotSpinBody::CenterGlobal() const {
  if (_container == nullptr) return {};
  return _container->LocalToGlobal(
      {_centerPosition.x + _itemHeight / 2, _centerPosition.y + _itemHeight / 2});
}

// `_spinning` is set at once, although the reel stands still in Idle until the delay has run out,
// so a second call during the delay is ignored too. `_allowFixDelta` arms the single automatic
// stop that Update schedules.
void SlotSpinBody::StartSpin(int32_t targetId, float delay) {
  if (_spinning || _container == nullptr) return;
  _isReadyEnd = false;
  _targetSpinId = targetId;
  _velocityStep = VelocityStep::Idle;
  _spinning = _isSpeedUp = _allowFixDelta = true;
  _timer.SetTimer(
      delay,
      [this] {
        _velocityStep = VelocityStep::SpeedUpStart;
        _accleTime = 0;
        _velocityStart = 0;
        _velocity = 0;
        _accleDuration = _config->speedUpDuration;
        if (onSpinStart) onSpinStart(*this);
      },
      std::nullopt, 1);
}

// Timers run first, so a start or slow-down that falls due moves the reel in the same frame. At
// 5000 units/s a 1/60 s frame covers about 83 units, which the sub-steps cut to about 8 between
// recycle checks. The container is placed once, after all offset changes.
void SlotSpinBody::Update(float dt) {
  if (!_spinning && !enabled) return;
  _timer.Update(dt);
  const float step = dt / kSubSteps;
  for (int i = 0; i < kSubSteps; ++i)
    Step(step);
  StepSettle(dt);
  // True in the first frame after the speed-up ends; clearing the flag keeps later frames from
  // scheduling the stop again. With the default config reel 2 cruises 0.5 + 0.5 * 2 = 1.5 s, so
  // the reels stop one after another.
  if (_spinning && !_isSpeedUp && _allowFixDelta) {
    _allowFixDelta = false;
    _timer.SetTimer(
        delayStopTime + _config->autoStopTime + _config->stopInterval * _index,
        [this] { AutoStop(); }, std::nullopt, 1);
  }
  PlaceContainer();
}

// Speeding up follows t^4: halfway through, the default gain of 5000 has given only 312.5. Slowing
// down eases out: from 5000 with a change of -2000 the reel is at 3500 halfway and 3000 at the
// end. It therefore leaves the slow-down still moving, and CheckFinishAction takes over from that
// speed.
void SlotSpinBody::Step(float dt) {
  if (_velocityStep == VelocityStep::SpeedUpStart) {
    _accleTime += dt;
    bool finished = false;
    if (_accleTime >= _accleDuration) {
      _accleTime = _accleDuration;
      _velocityStep = VelocityStep::SpeedUpFinish;
      _isSpeedUp = false;
      finished = true;
    }
    const float t = _accleDuration > 0 ? _accleTime / _accleDuration : 1;
    _velocity = _velocityStart + _config->speedUpVelocity * t * t * t * t;
    // Called after the velocity is updated, so the listener sees the full cruise speed.
    if (finished && onSpinSpeedUpFinish) onSpinSpeedUpFinish(*this);
  } else if (_velocityStep == VelocityStep::SpeedDownStart) {
    _accleTime += dt;
    if (_accleTime >= _accleDuration) {
      _accleTime = _accleDuration;
      _velocityStep = VelocityStep::SpeedDownFinish;
    }
    const float t = _accleDuration > 0 ? _accleTime / _accleDuration : 1;
    _velocity = _velocityStart + _config->speedDownVelocity * (2 - t) * t;
  }
  if (_velocityStep != VelocityStep::Idle) _position.y += _velocity * dt;
  if (CheckRecycle() && _config->isVibrate && _config->isSpinTickVibrate) {
    if (SVibrationManager* vibration = SVibrationManager::instance())
      vibration->ShortVibrateLimit("slot_machine_tick", 0.15f, 1);
  }
  // Repeated each sub-step, at constant velocity, until the target is in a position to settle. It
  // follows CheckRecycle because the decision depends on the current order of the list.
  if (_velocityStep == VelocityStep::SpeedDownFinish) CheckFinishAction();
}

// Relies on `_itemList` being ordered from top to bottom, so only the last entry can be the next
// to leave.
bool SlotSpinBody::CheckRecycle() {
  if (_itemList.size() < 2) return false;
  bool moved = false;
  // Bounded: a symbol moved to the top is the first, never the last, until all have moved.
  for (size_t guard = 0; guard < _itemList.size(); ++guard) {
    const ShowItem last = _itemList.back();
    // When the pivot is the anchor, y marks the pivot and not the top edge, so the pivot's share
    // of the height is subtracted as well. Without it, a symbol at y 220 with height 100 in a view
    // 300 high wraps once the offset exceeds 100.
    const float k = last.showObj->pivotAsAnchor() ? last.showObj->pivotY() + kRecycleFraction
                                                  : kRecycleFraction;
    if (!(_viewBottom < _position.y + (last.showObj->y() - k * last.showObj->height()))) break;
    const float top = _itemList.front().showObj->y() - (_itemHeight + _spaceY);
    _itemList.pop_back();
    _itemList.insert(_itemList.begin(), last);
    last.showObj->SetY(top);
    moved = true;
  }
  return moved;
}

float SlotSpinBody::TargetOffsetOf(const ShowItem& item) const {
  return _centerPosition.y - item.showObj->y();
}

int32_t SlotSpinBody::FindTargetIndex() const {
  for (size_t i = 0; i < _itemList.size(); ++i) {
    if (_itemList[i].id == _targetSpinId) return static_cast<int32_t>(i);
  }
  return -1;
}

// Sets the offset to two symbol heights past the target's rest position instead of continuing from
// where the reel is, so the slow-down begins at the same distance from the target in each spin.
// For a rest offset of 1100 and height 100 that is 1300. The recycle then refills the column
// around the new offset before the stop is scheduled.
void SlotSpinBody::AutoStop() {
  const int32_t target = FindTargetIndex();
  const float targetOffset = target >= 0 ? TargetOffsetOf(_itemList[target]) : 0;
  _position.y = targetOffset + 2 * _itemHeight;
  CheckRecycle();
  Stop(0);
}

void SlotSpinBody::Stop(float delay) {
  if (!_spinning || _stopping) return;
  _stopping = true;
  _isReadyEnd = false;
  _timer.SetTimer(
      delay,
      [this] {
        _velocityStep = VelocityStep::SpeedDownStart;
        _accleTime = 0;
        // Taken when the timer fires, not when Stop is called, so the slow-down continues from the
        // speed the reel has at that moment.
        _velocityStart = _velocity;
        _accleDuration = _config->speedDownDuration;
      },
      std::nullopt, 1);
}

// Overwrites `_targetSpinId`, so later queries report the symbol really shown and the error is not
// logged again for this spin. At offset 1000, rest offsets 950, 1060 and 1170 give distances -50,
// 60 and 170, and the second wins. With fewer than three symbols nothing is chosen.
void SlotSpinBody::ReplaceMissingTarget() {
  // The next symbol to cross the centre line that may settle (not among the last two).
  int32_t best = -1;
  float bestDistance = 0;
  const int32_t last = static_cast<int32_t>(_itemList.size()) - 3;
  for (int32_t i = 0; i <= last; ++i) {
    const float distance = TargetOffsetOf(_itemList[i]) - _position.y;
    if (distance > 0 && (best < 0 || distance < bestDistance)) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best < 0 && last >= 0) best = last;
  if (best < 0) return;
  log::Error("SlotSpinBody: reel " + std::to_string(_index) + " has no symbol " +
             std::to_string(_targetSpinId) + "; it settles on " +
             std::to_string(_itemList[best].id));
  _targetSpinId = _itemList[best].id;
}

void SlotSpinBody::CheckFinishAction() {
  int32_t target = FindTargetIndex();
  if (target < 0) {
    ReplaceMissingTarget();
    target = FindTargetIndex();
    if (target < 0) return;
  }
  // The last two symbols are the next to wrap, so a target there waits until it is back at the
  // top. With ten symbols, indices 0 to 7 may settle.
  if (target > static_cast<int32_t>(_itemList.size()) - 3) return;
  _velocityStep = VelocityStep::Idle;
  const float end = TargetOffsetOf(_itemList[target]);
  const float h = _itemHeight;
  const float v = _velocity;
  // With height 100, rest offset 1600, current offset 1000 and speed 3000, d is 620 / 3000, about
  // 0.21 s. The first leg covers 580 units in that time, slightly slower than the reel was moving,
  // so the handover shows no jump.
  float d = v > 0 ? (0.2f * h + end - _position.y) / v : kMinSettleSeconds;
  d = std::max(d, kMinSettleSeconds);
  _targetItem = _itemList[target];
  _settle.active = true;
  _settle.leg = 0;
  _settle.t = 0;
  _settle.from = _position.y;
  _settle.to = {end - 0.2f * h, end + 0.1f * h, end};
  _settle.duration = {d, 0.1f, 0.1f};
  _isReadyEnd = true;
  // These timers follow the settle legs: the first sound comes shortly before leg one ends, the
  // second at the peak of the overshoot, ready-stop when the reel comes to rest, and the finish
  // 0.2 s later.
  _timer.SetTimer(
      0.85f * d, [this] { PlayGameSound(_config->eachBarReadyStopSound); }, std::nullopt, 1);
  _timer.SetTimer(
      d + 0.1f, [this] { PlayGameSound(_config->eachBarStopSound); }, std::nullopt, 1);
  _timer.SetTimer(
      d + 0.2f,
      [this] {
        if (onSpinReadyStop) onSpinReadyStop(*this);
      },
      std::nullopt, 1);
  _timer.SetTimer(
      d + 0.4f,
      [this] {
        if (_config->isVibrate) {
          if (SVibrationManager* vibration = SVibrationManager::instance())
            vibration->LongVibrate();
        }
        // The flags are cleared and the offset folded in before the callback, so a listener may
        // start the next spin from inside it.
        _spinning = false;
        _stopping = false;
        Rebase();
        if (onSpinFinish) onSpinFinish(*this);
      },
      std::nullopt, 1);
}

// Carries time left over from one leg into the next, so a long frame can pass several legs and
// still end exactly on the target.
void SlotSpinBody::StepSettle(float dt) {
  if (!_settle.active) return;
  float left = dt;
  while (_settle.active && left > 0) {
    const float duration = _settle.duration[_settle.leg];
    const float take = std::min(left, duration - _settle.t);
    _settle.t += take;
    left -= take;
    const float to = _settle.to[_settle.leg];
    const float k = duration > 0 ? _settle.t / duration : 1;
    _position.y = _settle.from + (to - _settle.from) * k;
    if (_settle.t >= duration) {
      _position.y = to;
      _settle.from = to;
      _settle.t = 0;
      if (++_settle.leg >= static_cast<int32_t>(_settle.to.size())) _settle.active = false;
    }
  }
  CheckRecycle();
}

void SlotSpinBody::Rebase() {
  // Every spin moves the offset on by thousands of units; fold it into the symbols so a long
  // session keeps float precision. Where each symbol shows does not change.
  for (const ShowItem& item : _itemList)
    item.showObj->SetY(item.showObj->y() + _position.y);
  // Runs from a timer inside Update, so PlaceContainer at the end of that call moves the container
  // in the same frame as the symbols. A symbol at y -990 with offset 1100 becomes y 110 with
  // offset 0.
  _position.y = 0;
  _totalHeight =
      _itemList.empty() ? _startY : _itemList.back().showObj->y() + _itemHeight + _spaceY;
}

void SlotSpinBody::PlaceContainer() {
  if (_container != nullptr) _container->SetXY(_position.x, _position.y);
}

}  // namespace hd
