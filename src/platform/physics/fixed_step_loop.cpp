/*
 * Banks scaled frame time and spends it in whole steps, scene hooks before physics, carrying the
 * remainder forward.
 */
#include "platform/physics/fixed_step_loop.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"

namespace hd {

FixedStepLoop& FixedStepLoop::Instance() {
  static FixedStepLoop loop;
  return loop;
}

void FixedStepLoop::RunOneStep() {
  Scene::Instance().FixedUpdateAll();
  PhysicsWorld::Instance().Step();
}

int FixedStepLoop::Advance(float scaledDelta) {
  if (scaledDelta > 0) _accumulator += scaledDelta;
  constexpr double kStep = PhysicsWorld::kFixedStep;
  int steps = 0;
  // The small tolerance keeps 60 fps frames from drifting a step late through rounding.
  while (_accumulator + 1e-7 >= kStep) {
    // A 0.25 s delta from empty runs ten steps, then drops the remaining 0.05 s.
    if (steps == kMaxStepsPerFrame) {
      _accumulator = 0;
      break;
    }
    _accumulator -= kStep;
    // The tolerance can admit a step early, leaving a tiny negative remainder.
    if (_accumulator < 0) _accumulator = 0;
    RunOneStep();
    ++steps;
  }
  return steps;
}

}  // namespace hd
