// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "minigames/slot_machine_world.h"
#include "platform/scene/game_object.h"

namespace hd {

class GComponent;

/// The slot machine of the main scene, on the scene's "Bandit" object: owns the three reels
/// (the "Bandit" package's "SlotPanel", laid on the stage under the HUD and kept over the
/// machine's projected face every frame), starts them on the game presenter's result when a
/// spin starts and tells the presenter when they have settled. It also draws the machine's
/// fever face (the fever totals and countdown the scene keeps) and plays the machine's loop
/// while the scene says it runs. Main thread only.
class SlotMachineView : public Component {
 public:
  /// Size of the machine's face in the scene, world units (the "Bandit" quad).
  static constexpr float kFaceWidth = 120;
  static constexpr float kFaceHeight = 80;
  /// The machine loop's clip and its length: it is replayed back to back while it runs.
  static constexpr const char* kLoopSound = "slot_machine_loop";
  static constexpr float kLoopSeconds = 0.8f;
  /// The HUD's view on the stage; the reels stay under it.
  static constexpr const char* kHudName = "Main";

  static SlotMachineView* Instance() { return s_instance; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// The reels' end: hands the spin's end to the game presenter (which pays it once).
  void OnReelsFinished();

  SlotMachineWorld& world() { return _world; }
  GComponent* view() const { return _view.get(); }
  /// Times the machine loop was played (tests).
  int64_t loopPlays() const { return _loopPlays; }

 private:
  void OnSpinStart();
  void KeepUnderHud();
  void FollowMachine();
  void DrawFace();
  void PlayLoop();

  static inline SlotMachineView* s_instance = nullptr;
  std::shared_ptr<GComponent> _view;
  SlotMachineWorld _world;
  float _loopLeft = 0;
  int64_t _loopPlays = 0;
};

}  // namespace hd
