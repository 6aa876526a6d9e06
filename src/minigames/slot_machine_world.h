// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "framework/s_timer.h"
#include "minigames/slot_spin_body.h"
#include "minigames/slot_spin_config.h"
#include "platform/event_args.h"

namespace hd {

class GComponent;
class GObject;

/// The slot machine's reels as a set: starts them one after another on their targets, steps
/// them every frame while the game runs, and reports each reel's start, cruise, ready-to-stop
/// and stop and, 0.5 s after the last reel settled, the end of the spin. Callbacks are kept per
/// owner; several may be registered on each list and all are called. Main thread only.
class SlotMachineWorld {
 public:
  using Callback = std::function<void()>;
  using BodyCallback = std::function<void(int32_t index)>;

  /// How long after the last reel settled the set reports the end, seconds.
  static constexpr float kFinishDelay = 0.5f;

  SlotMachineWorld();
  ~SlotMachineWorld();
  SlotMachineWorld(const SlotMachineWorld&) = delete;
  SlotMachineWorld& operator=(const SlotMachineWorld&) = delete;

  /// One reel per component (index = position); a null config is replaced by the defaults.
  /// The config must outlive the set.
  void Init(const std::vector<GComponent*>& bodyList, const SlotSpinConfig* config);
  /// Starts every reel; reel i stops on `targetIdList[i]` (reels without a target keep theirs).
  void StartSpin(std::span<const int32_t> targetIdList);
  /// Starts one reel when the set is not playing.
  void StartSpinBody(int32_t index, int32_t targetId);
  /// Once per frame: steps the set with the frame time while the game root runs.
  void Update();
  /// One step of `dt` seconds, whatever the root's state (tests, benchmarks).
  void Step(float dt);

  /// The common target of all reels; 0 when they differ or there are none.
  int32_t spinWinId() const;
  bool isPlaying() const { return _isPlaying; }
  const std::vector<std::unique_ptr<SlotSpinBody>>& bodyList() const { return _bodyList; }
  SlotSpinBody* GetSpinBody(int32_t index) const;
  GComponent* GetSpinBodyShowObj(int32_t index) const;
  GObject* GetSpinBodyTargetShowObj(int32_t index) const;
  int32_t GetSpinBodyTargetId(int32_t index) const;
  GObject* GetSpinBodyItemShowObj(int32_t index, int32_t id) const;
  Vec2 GetSpinBodyCenterXY(int32_t index) const;

  void AddOnSpinStart(ObjKey owner, Callback callback);
  void RemoveOnSpinStart(ObjKey owner);
  void AddOnSpinFinish(ObjKey owner, Callback callback);
  void RemoveOnSpinFinish(ObjKey owner);
  void AddOnOneSpinBodyStart(ObjKey owner, BodyCallback callback);
  void RemoveOnOneSpinBodyStart(ObjKey owner);
  void AddOnOneSpinBodySpeedUpFinish(ObjKey owner, BodyCallback callback);
  void RemoveOnOneSpinBodySpeedUpFinish(ObjKey owner);
  void AddOnOneSpinBodyReadyStop(ObjKey owner, BodyCallback callback);
  void RemoveOnOneSpinBodyReadyStop(ObjKey owner);
  void AddOnOneSpinBodyStop(ObjKey owner, BodyCallback callback);
  void RemoveOnOneSpinBodyStop(ObjKey owner);

 private:
  template <typename F>
  struct Entry {
    ObjKey owner;
    F callback;
  };
  template <typename F>
  using List = std::vector<Entry<F>>;

  template <typename F, typename... Args>
  static void Call(const List<F>& list, Args... args);
  template <typename F>
  static void RemoveFrom(List<F>& list, ObjKey owner);

  void OnBodyStart(SlotSpinBody& body);
  void OnBodySpeedUpFinish(SlotSpinBody& body);
  void OnBodyReadyStop(SlotSpinBody& body);
  void OnBodyStop(SlotSpinBody& body);

  std::vector<std::unique_ptr<SlotSpinBody>> _bodyList;
  STimer _timer;
  bool _isPlaying = false;
  bool _allowFixSpin = false;
  const SlotSpinConfig* _config = nullptr;
  SlotSpinConfig _defaultConfig;
  List<Callback> _onSpinStart;
  List<Callback> _onSpinFinish;
  List<BodyCallback> _onOneSpinBodyStart;
  List<BodyCallback> _onOneSpinBodySpeedUpFinish;
  List<BodyCallback> _onOneSpinBodyReadyStop;
  List<BodyCallback> _onOneSpinBodyStop;
};

}  // namespace hd
