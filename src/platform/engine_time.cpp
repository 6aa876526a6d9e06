// SPDX-License-Identifier: MIT
#include "platform/engine_time.h"

namespace hd {

void EngineTime::BeginFrame(float unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  s_unscaledDeltaTime = unscaledDelta;
  // The scale is applied here, once per frame, so a SetTimeScale call in mid-frame leaves the
  // current deltaTime alone and shows from the next frame.
  s_deltaTime = unscaledDelta * s_timeScale;
  s_time += s_deltaTime;
  s_unscaledTime += unscaledDelta;
  ++s_frameCount;
}

void EngineTime::Reset() {
  s_deltaTime = 0;
  s_unscaledDeltaTime = 0;
  s_timeScale = 1;
  s_time = 0;
  s_unscaledTime = 0;
  s_frameCount = 0;
}

}  // namespace hd
