/*
 * Runs the framework from a single root object: CheckInit sets the system up, and each Update then
 * drives the shared timer, the per-frame callbacks, the presenters and the listener events in a
 * fixed order. Static functions reach the root through s_instance, which the constructor sets;
 * without a root, AddUpdate and SetRunning do nothing. The timer and the listener live outside the
 * root and are built on first access, so subscribing works before a root exists. Time arrives from
 * the date manager through callbacks that CheckInit registers, and a time request goes back to it
 * through ResponseServerTime.
 */
#include "framework/s_player.h"

#include <algorithm>

#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_json_meta.h"
#include "framework/s_player_component.h"
#include "framework/tw.h"
#include "framework/util.h"
#include "platform/app_settings.h"
#include "platform/engine_time.h"
#include "platform/scene/scene.h"
#include "platform/simulation_switch.h"
#include "platform/tween/tween.h"

namespace hd {

// --- Listener ---

void SPlayer::Listener::OnGameInitFinish(ObjKey objKey, std::function<void()> callback) {
  // A subscriber arriving after the event was emitted would wait for something already past, so it
  // is served here instead.
  if (s_instance != nullptr && s_instance->_isGameInitFinish) {
    if (callback) callback();
    return;
  }
  Add(objKey, EventType::OnGameInitFinish, std::move(callback));
}

void SPlayer::Listener::OnSecondTick(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnSecondTick, std::move(callback));
}

void SPlayer::Listener::OnMoneySwitchChange(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnMoneySwitchChange, std::move(callback));
}

void SPlayer::Listener::OnRunningChange(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnRunningChange, std::move(callback));
}

void SPlayer::Listener::OnEnterForeground(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnEnterForeground, std::move(callback));
}

void SPlayer::Listener::OnUpdate(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnUpdate, std::move(callback));
}

// --- shared state ---

namespace {

// Owned through pointers so that ResetForTests can start them afresh.
std::unique_ptr<STimer>& SharedTimer() {
  static std::unique_ptr<STimer> shared = std::make_unique<STimer>();
  return shared;
}

std::unique_ptr<SPlayer::Listener>& SharedListener() {
  static std::unique_ptr<SPlayer::Listener> shared = std::make_unique<SPlayer::Listener>();
  return shared;
}

}  // namespace

STimer& SPlayer::timer() {
  return *SharedTimer();
}

SPlayer::Listener& SPlayer::listener() {
  return *SharedListener();
}

void SPlayer::ResetForTests() {
  s_presenters.clear();
  s_presenterListeners.clear();
  s_hasPresenters = false;
  s_curTime = 0;
  // Assigning destroys the previous timer and listener, so references obtained earlier from
  // timer() or listener() must not be used afterwards.
  SharedTimer() = std::make_unique<STimer>();
  SharedListener() = std::make_unique<Listener>();
}

SPlayer::SPlayer() {
  _isRunning = true;
  s_instance = this;
}

SPlayer::~SPlayer() {
  // A newer root may have taken over s_instance; destroying an older one must not unregister it.
  if (s_instance == this) s_instance = nullptr;
}

bool SPlayer::isRunning() {
  // Without a root the game counts as running.
  return s_instance == nullptr || s_instance->_isRunning;
}

void SPlayer::SetRunning(bool running) {
  // Setting the current value again emits nothing. On a real change both the flag and the physics
  // switch are updated before the event, so listeners see the new state.
  if (s_instance == nullptr || s_instance->_isRunning == running) return;
  s_instance->_isRunning = running;
  SimulationSwitch::physicsEnabled = running;
  listener().EmitEvent(EventType::OnRunningChange);
}

void SPlayer::AddUpdate(const void* id, std::function<void()> update) {
  if (s_instance == nullptr || !update) return;
  // Removing first keeps one live entry per id. When a callback replaces itself, this only marks
  // the running entry, and the new one lands behind the range being walked.
  RemoveUpdate(id);
  s_instance->_updateCallback.push_back({id, std::move(update)});
}

void SPlayer::RemoveUpdate(const void* id) {
  if (s_instance == nullptr) return;
  SPlayer& root = *s_instance;
  auto& chain = root._updateCallback;
  // The index is compared with kNotRunning before it is used on the chain. Once _runningRemoved is
  // set, a further removal in the same callback falls through to the search, which finds the
  // replacement that AddUpdate appended.
  if (root._runningIndex != kNotRunning && !root._runningRemoved &&
      chain[root._runningIndex].id == id) {
    // Its own callback removes the running entry: the closure stays alive until it returns.
    root._runningRemoved = true;
    root._updateChainDirty = true;
    return;
  }
  // Requiring a non-empty function skips blanked entries and also the running one, whose function
  // has been swapped out.
  auto it = std::find_if(chain.begin(), chain.end(),
                         [id](const UpdateEntry& e) { return e.id == id && e.update; });
  if (it == chain.end()) return;
  if (root._updateChainRunning) {
    // The chain is being walked: blank the entry now, compact once the walk is over.
    it->update = nullptr;
    root._updateChainDirty = true;
  } else {
    chain.erase(it);
  }
}

void SPlayer::RemoveAllListener(ObjKey objKey) {
  for (ISRemoveAbleContainer* registry : s_presenterListeners)
    registry->Remove(objKey);
  listener().Remove(objKey);
}

// --- lifecycle ---

void SPlayer::CheckInit() {
  // The flag is set before the work starts, so a nested CheckInit call returns at once.
  if (_isInit) return;
  _isInit = true;

  // Engine settings: plain log lines without stack traces on phones, screen never sleeps, 60 fps.
  if (Util::IsAndroid() || Util::IsIOS()) AppSettings::stackTraceForLogs = false;
  AppSettings::neverSleep = true;
  AppSettings::targetFrameRate = 60;

  tween::TweenManager::Default().SetCapacity(750, 300);

  _dataManager = CreateDataManager();
  if (_dataManager != nullptr) _dataManager->CheckInit();

  _jsonMeta = CreateJsonMeta();
  if (_jsonMeta != nullptr && !_jsonMeta->_isInit) {
    _jsonMeta->_isInit = true;
    _jsonMeta->LoadConfig();
  }

  SDateManager& date = SDateManager::instance();
  date.CheckInit();
  // These lambdas call virtual methods, so a derived root's overrides receive the events. They
  // capture this, so the root must be alive whenever the date manager calls them.
  date.AddNewDayCallback([this] { OnNewDay(); });
  date.AddTimeUpdateCallback([this](int64_t time) { OnTimeUpdate(time); });
  date.AddRequestServerTimeImpl([this] { RequestServerTime(); });

  GameObject* persistent = Scene::Instance().CreateObject("[GPlayer]");
  Scene::DontDestroyOnLoad(persistent);
  persistent->AddComponent<SPlayerComponent>(this);
  AttachPersistentManagers(*persistent);

  OnInit();

  // Read after OnInit, so presenters that a derived root registers there are initialised in this
  // same pass.
  if (s_hasPresenters) {
    ForEachPresenter([](SPresenter& p) { p.OnInit(); });
    ForEachPresenter([](SPresenter& p) { p.OnEnter(); });
    // Set only after both passes; until then Update skips the presenters.
    _isInitAllPresenter = true;
  }
}

void SPlayer::AttachPersistentManagers(GameObject& /*persistent*/) {}

void SPlayer::RunUpdateChain() {
  if (_updateCallback.empty()) return;
  // Work added during the walk starts next frame; removed work is blanked and compacted after.
  // Each callback runs from _runningUpdate, not from its entry: a callback may grow the chain
  // (moving every entry) or replace its own entry without touching the closure being run.
  _updateChainRunning = true;
  // The count is fixed up front. With entries A, B, C, if A replaces itself, the new A sits at
  // index 3 and waits for the next frame; compaction then leaves B, C, A.
  const size_t count = _updateCallback.size();
  for (size_t i = 0; i < count; ++i) {
    if (!_updateCallback[i].update) continue;
    _runningIndex = i;
    _runningRemoved = false;
    _runningUpdate.swap(_updateCallback[i].update);
    _runningUpdate();
    // The entry is looked up by index again because the callback may have reallocated the vector.
    // A removed callback stays in _runningUpdate and is destroyed on the next line, after it has
    // returned.
    if (!_runningRemoved) _updateCallback[i].update.swap(_runningUpdate);
    _runningUpdate = nullptr;
    _runningIndex = kNotRunning;
  }
  _updateChainRunning = false;
  if (_updateChainDirty) {
    _updateChainDirty = false;
    std::erase_if(_updateCallback, [](const UpdateEntry& e) { return !e.update; });
  }
}

void SPlayer::Update() {
  if (!_isInit) return;
  const float dt = EngineTime::deltaTime();
  _secondTickInterval += dt;

  timer().Update(dt);
  RunUpdateChain();

  const bool presentersReady = s_hasPresenters && _isInitAllPresenter;
  if (presentersReady) ForEachPresenter([dt](SPresenter& p) { p.Update(dt); });

  // At most one tick fires per frame and the remainder is kept. From 0, a 2.5 second frame ticks
  // once and leaves 1.5, so the next frame ticks again.
  if (_secondTickInterval >= 1) {
    _secondTickInterval -= 1;
    SDateManager::instance().OnSecondTick();
    if (presentersReady) ForEachPresenter([](SPresenter& p) { p.OnSecondTick(); });
    listener().EmitEvent(EventType::OnSecondTick);
  }

  // Runs after the callbacks, presenters and second tick, so their changes from this frame are
  // already in place.
  if (_dataManager != nullptr) _dataManager->Update();
  listener().EmitEvent(EventType::OnUpdate);

  // Pausing holds back only the tweens here; the timer, the callback chain and the presenters keep
  // running. The flag is read last, so a pause made earlier in this frame already applies.
  if (isRunning()) AdvanceGameClock(dt);
}

void SPlayer::AdvanceGameClock(float dt) {
  tw::UpdateTweenX(dt);
}

void SPlayer::OnEnterForeground() {
  if (_dataManager != nullptr) _dataManager->SaveAllDataOnFrame();
  SDateManager::instance().EnterForeground();
  listener().EmitEvent(EventType::OnEnterForeground);
}

void SPlayer::OnTimeUpdate(int64_t time) {
  // Stored before the presenters are told, so curTime() already returns the new time inside
  // OnOfflineTimeTick. The test below is strict: 10 is ignored, 11 is reported.
  s_curTime = time;
  const int64_t offlineTime = SDateManager::instance().offlineTime();
  if (offlineTime > 10 && s_hasPresenters) {
    ForEachPresenter([offlineTime](SPresenter& p) { p.OnOfflineTimeTick(offlineTime); });
  }
}

void SPlayer::OnNewDay() {
  if (Util::IsLog) detail::WriteDebugLog("Player:on new day:" + std::to_string(s_curTime));
  if (s_hasPresenters) ForEachPresenter([](SPresenter& p) { p.OnNewDay(); });
}

void SPlayer::OnGameInitFinish() {
  // Set before emitting, so a callback that subscribes during the event runs at once. An override
  // that skips this version leaves the flag false.
  _isGameInitFinish = true;
  listener().EmitEvent(EventType::OnGameInitFinish);
}

void SPlayer::RequestServerTime() {
  ResponseServerTime(Util::localTimeStamp());
}

void SPlayer::ResponseServerTime(int64_t time) {
  SDateManager::instance().OnTimeResponse(time);
}

}  // namespace hd
