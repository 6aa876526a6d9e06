// SPDX-License-Identifier: MIT
#include "platform/engine/frame_driver.h"

#include "platform/device_clock.h"
#include "platform/engine_time.h"
#include "platform/scene/scene.h"
#include "platform/simulation_switch.h"
#include "platform/tween/tween.h"
#include "platform/ui/g_root.h"

namespace hd {
void FrameDriver::Step(float unscaledDelta) {
  EngineTime::BeginFrame(unscaledDelta);
  // A manual device clock follows real (unscaled) time, so hours of play pass in seconds.
  if (DeviceClock::IsManual()) DeviceClock::AdvanceManual(unscaledDelta);

  // After a hitch the simulation catches up at most a third of a second, like the engine does,
  // instead of running every missed step in one frame.
  _physicsAccumulator += EngineTime::deltaTime();
  if (_physicsAccumulator > kMaxPhysicsCatchUp) _physicsAccumulator = kMaxPhysicsCatchUp;
  Scene& scene = Scene::Instance();
  while (_physicsAccumulator >= EngineTime::kFixedDeltaTime) {
    _physicsAccumulator -= EngineTime::kFixedDeltaTime;
    if (!SimulationSwitch::physicsEnabled) continue;
    scene.FixedUpdateAll();
    if (SimulationSwitch::physicsStepper != nullptr)
      SimulationSwitch::physicsStepper(EngineTime::kFixedDeltaTime);
    ++_physicsSteps;
  }

  scene.UpdateAll();
  // The tween library's clock and the UI package's own animations run on real time, so they
  // carry on while a dialog pauses the game.
  tween::TweenManager::Default().Update(unscaledDelta);
  if (GRoot* root = GRoot::instIfExists()) root->Update(unscaledDelta);
  ++_frames;
  _gameSeconds += EngineTime::deltaTime();
}

void FrameDriver::SendApplicationPause(bool paused) {
  Scene::Instance().BroadcastApplicationPause(paused);
}

}  // namespace hd
