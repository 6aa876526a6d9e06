#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/is_removable_container.h"
#include "framework/s_event_dispatch.h"
#include "framework/s_presenter.h"
#include "framework/s_timer.h"
#include "platform/event_args.h"

namespace hd {

class GameObject;
class SDataManager;
class SJsonMeta;

/// The framework root: initialises the system once, owns the ordered presenters, the shared
/// timer and the root listener, and drives all of them from one per-frame call (Update).
/// A game derives its root from it. One instance per process. Main thread only.
class SPlayer {
 public:
  enum class EventType : int32_t {
    OnGameInitFinish = 0,
    OnSecondTick = 1,
    OnMoneySwitchChange = 2,
    OnRunningChange = 3,
    OnUpdate = 4,
    OnEnterForeground = 5,
  };

  /// The root listener: one subscribe operation per event.
  class Listener : public SEventDispatch<EventType> {
   public:
    /// Runs `callback` at once, and registers nothing, when game initialisation already finished.
    void OnGameInitFinish(ObjKey objKey, std::function<void()> callback);
    void OnSecondTick(ObjKey objKey, std::function<void()> callback);
    void OnMoneySwitchChange(ObjKey objKey, std::function<void()> callback);
    void OnRunningChange(ObjKey objKey, std::function<void()> callback);
    void OnEnterForeground(ObjKey objKey, std::function<void()> callback);
    void OnUpdate(ObjKey objKey, std::function<void()> callback);
  };

  SPlayer();
  virtual ~SPlayer();
  SPlayer(const SPlayer&) = delete;
  SPlayer& operator=(const SPlayer&) = delete;

  // --- shared state, reachable without a root reference ---
  static SPlayer* s_player() { return s_instance; }
  static STimer& timer();
  static Listener& listener();
  /// Unix seconds as last delivered by the day bookkeeping; 0 until a time was accepted.
  static int64_t curTime() { return s_curTime; }
  static bool isRunning();
  /// Pauses (false) or resumes (true) the game: physics steps and game-clock tweens stop.
  static void SetRunning(bool running);
  /// Adds extra per-frame work under `id`; an id already present is moved to the end, so the
  /// same work never runs twice per frame. An empty callback is ignored. Safe from inside a
  /// per-frame callback, its own id included: work added or replaced there starts next frame,
  /// and a callback that replaces itself finishes running as it was.
  static void AddUpdate(const void* id, std::function<void()> update);
  /// Drops the per-frame work under `id`; safe from inside a per-frame callback.
  static void RemoveUpdate(const void* id);
  /// Drops every callback `objKey` registered on any presenter registry and the root listener.
  static void RemoveAllListener(ObjKey objKey);

  /// Registers a presenter at the end of the ordered list; its `listener` member, when it has
  /// one deriving from ISRemoveAbleContainer, joins the registries RemoveAllListener walks.
  template <typename T>
  static T* AddPresenter(T* presenter) {
    if constexpr (requires { presenter->listener; }) {
      using ListenerType = std::remove_cvref_t<decltype(presenter->listener)>;
      if constexpr (std::is_base_of_v<ISRemoveAbleContainer, ListenerType>) {
        s_presenterListeners.push_back(&presenter->listener);
      }
    }
    s_presenters.push_back(presenter);
    s_hasPresenters = true;
    return presenter;
  }
  static const std::vector<SPresenter*>& presenters() { return s_presenters; }
  /// Returns the framework's process-wide state to what a fresh process has (tests): an empty
  /// presenter list and registries, a fresh shared timer and root listener, no accepted time.
  /// The root itself is not touched: its owner destroys it first.
  static void ResetForTests();

  // --- lifecycle ---
  /// Initialises the system once; later calls do nothing.
  void CheckInit();
  /// One frame: timer, per-frame chain, presenters, second tick, saving, OnUpdate, tweens.
  void Update();
  bool isInitValid() const { return _isInit; }
  bool isGameInitFinish() const { return _isGameInitFinish; }
  bool isInitAllPresenter() const { return _isInitAllPresenter; }

  /// The app came back to the foreground (called by the per-frame pump).
  void OnEnterForeground();

  virtual void OnInit() = 0;
  virtual void OnTimeUpdate(int64_t time);
  virtual void OnNewDay();
  virtual void OnGameInitFinish();
  /// Asks for a fresh time; answers at once with the device clock.
  virtual void RequestServerTime();
  virtual void ResponseServerTime(int64_t time);
  virtual SDataManager* CreateDataManager() = 0;
  virtual SJsonMeta* CreateJsonMeta() = 0;

 protected:
  /// Attaches the game's audio and vibration managers to the persistent "[GPlayer]" object,
  /// after the per-frame pump. The framework itself attaches none.
  virtual void AttachPersistentManagers(GameObject& persistent);
  SDataManager* dataManager() const { return _dataManager; }
  SJsonMeta* jsonMeta() const { return _jsonMeta; }

 private:
  struct UpdateEntry {
    const void* id;
    std::function<void()> update;
  };

  void RunUpdateChain();
  /// Advances game-clock animations; frozen while the game is paused.
  void AdvanceGameClock(float dt);
  template <typename Fn>
  static void ForEachPresenter(Fn&& fn) {
    for (SPresenter* presenter : s_presenters)
      fn(*presenter);
  }

  static inline SPlayer* s_instance = nullptr;
  static inline std::vector<SPresenter*> s_presenters;
  static inline std::vector<ISRemoveAbleContainer*> s_presenterListeners;
  static inline bool s_hasPresenters = false;
  static inline int64_t s_curTime = 0;

  std::vector<UpdateEntry> _updateCallback;
  /// The callback being called: moved out of its entry for the call, so that growing the
  /// chain or replacing that entry cannot destroy the closure while it runs.
  std::function<void()> _runningUpdate;
  /// Index of the entry whose callback is running; kNotRunning outside the walk.
  static constexpr size_t kNotRunning = static_cast<size_t>(-1);
  size_t _runningIndex = kNotRunning;
  /// The running entry was removed (or replaced) by its own callback: it is not put back.
  bool _runningRemoved = false;
  bool _updateChainRunning = false;
  bool _updateChainDirty = false;
  bool _isInit = false;
  float _secondTickInterval = 0;
  bool _isGameInitFinish = false;
  bool _isRunning = true;
  bool _isInitAllPresenter = false;
  SDataManager* _dataManager = nullptr;
  SJsonMeta* _jsonMeta = nullptr;
};

}  // namespace hd
