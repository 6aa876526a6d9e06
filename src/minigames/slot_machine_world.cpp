// SPDX-License-Identifier: MIT
#include "minigames/slot_machine_world.h"

#include <algorithm>

#include "framework/s_player.h"
#include "platform/engine_time.h"
#include "platform/ui/g_component.h"
#include "services/s_audio_manager.h"

namespace hd {
namespace {

// Runs a row of spin bodies as one machine and reports each phase to listeners. Init builds the
// bodies and points their callbacks here, StartSpin gives them targets and staggered delays, and
// Step advances the timer and, during a spin, the bodies. The bodies report back through the
// OnBody methods, and once all have stopped a timer clears _isPlaying and calls the finish
// listeners. Listeners are stored with an owner key, which is also how they are removed.
constexpr const char* kAllStopSoundKey = "SlotMachineWorld_allBarStop";
constexpr const char* kFinishKey = "SlotMachineWorld_finish";

}  // namespace

SlotMachineWorld::SlotMachineWorld() = default;
SlotMachineWorld::~SlotMachineWorld() = default;

template <typename F, typename... Args>
void SlotMachineWorld::Call(const List<F>& list, Args... args) {
  // By index: a callback may remove entries (its own owner's) while the list runs.
  for (size_t i = 0; i < list.size(); ++i) {
    const F& callback = list[i].callback;
    if (callback) callback(args...);
  }
}

template <typename F>
void SlotMachineWorld::RemoveFrom(List<F>& list, ObjKey owner) {
  // Drops all entries of the owner in one pass and keeps the others in order; an owner without
  // entries changes nothing.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [owner](const Entry<F>& e) { return e.owner == owner; }),
             list.end());
}

void SlotMachineWorld::Init(const std::vector<GComponent*>& bodyList,
                            const SlotSpinConfig* config) {
  // Only the pointer is kept, so a config passed in must outlive this object. Null selects the
  // built-in default.
  _config = config != nullptr ? config : &_defaultConfig;
  _bodyList.clear();
  for (size_t i = 0; i < bodyList.size(); ++i) {
    auto body = std::make_unique<SlotSpinBody>(bodyList[i], _config, static_cast<int32_t>(i));
    // The callbacks are set before the body's Init and capture this, so the world must stay at the
    // same address while its bodies live.
    body->onSpinStart = [this](SlotSpinBody& b) { OnBodyStart(b); };
    body->onSpinSpeedUpFinish = [this](SlotSpinBody& b) { OnBodySpeedUpFinish(b); };
    body->onSpinReadyStop = [this](SlotSpinBody& b) { OnBodyReadyStop(b); };
    body->onSpinFinish = [this](SlotSpinBody& b) { OnBodyStop(b); };
    body->Init();
    _bodyList.push_back(std::move(body));
  }
}

void SlotMachineWorld::StartSpin(std::span<const int32_t> targetIdList) {
  _isPlaying = true;
  _allowFixSpin = true;
  // Stops at the shorter of the two lists, so bodies without a target are not started. The delays
  // are staggered: a startDelay of 0.1 and a startInterval of 0.2 would give 0.1, 0.3 and 0.5 s.
  for (size_t i = 0; i < _bodyList.size() && i < targetIdList.size(); ++i) {
    _bodyList[i]->StartSpin(targetIdList[i],
                            _config->startDelay + _config->startInterval * static_cast<float>(i));
  }
  Call(_onSpinStart);
}

void SlotMachineWorld::StartSpinBody(int32_t index, int32_t targetId) {
  if (_isPlaying) return;
  SlotSpinBody* body = GetSpinBody(index);
  // Must return before _isPlaying is set: with no body to finish, nothing would clear the flag and
  // later calls would be refused.
  if (body == nullptr) return;
  _isPlaying = true;
  body->StartSpin(targetId, _config->startDelay + _config->startInterval);
}

void SlotMachineWorld::Update() {
  if (!SPlayer::isRunning()) return;
  Step(EngineTime::deltaTime());
}

void SlotMachineWorld::Step(float dt) {
  // Runs even when no spin is on, and before the bodies, so a timer armed by a body in this step
  // starts counting in the next. If the finish fires here, the bodies are not stepped again.
  _timer.Update(dt);
  if (!_isPlaying) return;
  for (const auto& body : _bodyList)
    body->Update(dt);
}

int32_t SlotMachineWorld::spinWinId() const {
  if (_bodyList.empty()) return 0;
  const int32_t id = _bodyList.front()->targetSpinId();
  // Compares the targets, not what the reels show, so the answer is known while they still turn:
  // 3, 3, 3 gives 3, and 3, 3, 5 gives 0, as does an empty machine.
  for (const auto& body : _bodyList) {
    if (body->targetSpinId() != id) return 0;
  }
  return id;
}

SlotSpinBody* SlotMachineWorld::GetSpinBody(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= _bodyList.size()) return nullptr;
  return _bodyList[index].get();
}

GComponent* SlotMachineWorld::GetSpinBodyShowObj(int32_t index) const {
  SlotSpinBody* body = GetSpinBody(index);
  return body != nullptr ? body->owner() : nullptr;
}

GObject* SlotMachineWorld::GetSpinBodyTargetShowObj(int32_t index) const {
  SlotSpinBody* body = GetSpinBody(index);
  return body != nullptr ? body->targetItemObj() : nullptr;
}

int32_t SlotMachineWorld::GetSpinBodyTargetId(int32_t index) const {
  SlotSpinBody* body = GetSpinBody(index);
  return body != nullptr ? body->targetSpinId() : 0;
}

GObject* SlotMachineWorld::GetSpinBodyItemShowObj(int32_t index, int32_t id) const {
  SlotSpinBody* body = GetSpinBody(index);
  return body != nullptr ? body->ItemObj(id) : nullptr;
}

Vec2 SlotMachineWorld::GetSpinBodyCenterXY(int32_t index) const {
  SlotSpinBody* body = GetSpinBody(index);
  return body != nullptr ? body->CenterGlobal() : Vec2{};
}

void SlotMachineWorld::OnBodyStart(SlotSpinBody& body) {
  Call(_onOneSpinBodyStart, body.index());
}

void SlotMachineWorld::OnBodySpeedUpFinish(SlotSpinBody& body) {
  Call(_onOneSpinBodySpeedUpFinish, body.index());
}

void SlotMachineWorld::OnBodyReadyStop(SlotSpinBody& body) {
  // Each reel runs this check as it gets ready, and it passes only once all of them are, so the
  // shared stop sound waits for the slowest.
  const bool allReady = std::all_of(_bodyList.begin(), _bodyList.end(),
                                    [](const auto& b) { return b->isReadyEnd(); });
  if (allReady) {
    _timer.SetTimer(
        kFinishDelay,
        [this] {
          if (!_config->allBarStopSound.empty() && SAudioManager::instance() != nullptr)
            SAudioManager::instance()->PlaySound(_config->allBarStopSound);
        },
        kAllStopSoundKey, 1);
  }
  Call(_onOneSpinBodyReadyStop, body.index());
}

void SlotMachineWorld::OnBodyStop(SlotSpinBody& body) {
  Call(_onOneSpinBodyStop, body.index());
  // Idle reels count as stopped, so a spin of one body through StartSpinBody also reaches the end.
  const bool allStopped = std::none_of(_bodyList.begin(), _bodyList.end(), [](const auto& b) {
    return b->spinning() || b->stopping();
  });
  if (!allStopped) return;
  // Keyed: reels that finish in the same frame arm the end once.
  _timer.SetTimer(
      kFinishDelay,
      [this] {
        // Cleared before the listeners run, so that one of them may start the next spin from its
        // callback; StartSpinBody would otherwise refuse.
        _isPlaying = false;
        Call(_onSpinFinish);
      },
      kFinishKey, 1);
}

void SlotMachineWorld::AddOnSpinStart(ObjKey owner, Callback callback) {
  // Entries are not checked for duplicates: an owner that adds twice is called twice, and one
  // removal takes out both.
  _onSpinStart.push_back({owner, std::move(callback)});
}
void SlotMachineWorld::RemoveOnSpinStart(ObjKey owner) {
  RemoveFrom(_onSpinStart, owner);
}
void SlotMachineWorld::AddOnSpinFinish(ObjKey owner, Callback callback) {
  _onSpinFinish.push_back({owner, std::move(callback)});
}
void SlotMachineWorld::RemoveOnSpinFinish(ObjKey owner) {
  RemoveFrom(_onSpinFinish, owner);
}
void SlotMachineWorld::AddOnOneSpinBodyStart(ObjKey owner, BodyCallback callback) {
  _onOneSpinBodyStart.push_back({owner, std::move(callback)});
}
void SlotMachineWorld::RemoveOnOneSpinBodyStart(ObjKey owner) {
  RemoveFrom(_onOneSpinBodyStart, owner);
}
void SlotMachineWorld::AddOnOneSpinBodySpeedUpFinish(ObjKey owner, BodyCallback callback) {
  _onOneSpinBodySpeedUpFinish.push_back({owner, std::move(callback)});
}
void SlotMachineWorld::RemoveOnOneSpinBodySpeedUpFinish(ObjKey owner) {
  RemoveFrom(_onOneSpinBodySpeedUpFinish, owner);
}
void SlotMachineWorld::AddOnOneSpinBodyReadyStop(ObjKey owner, BodyCallback callback) {
  _onOneSpinBodyReadyStop.push_back({owner, std::move(callback)});
}
void SlotMachineWorld::RemoveOnOneSpinBodyReadyStop(ObjKey owner) {
  RemoveFrom(_onOneSpinBodyReadyStop, owner);
}
// These listeners get the body's index and run before the all-stopped check in OnBodyStop, so the
// last reel's stop is heard before the finish timer is even armed.
void SlotMachineWorld::AddOnOneSpinBodyStop(ObjKey owner, BodyCallback callback) {
  _onOneSpinBodyStop.push_back({owner, std::move(callback)});
}
void SlotMachineWorld::RemoveOnOneSpinBodyStop(ObjKey owner) {
  RemoveFrom(_onOneSpinBodyStop, owner);
}

}  // namespace hd
