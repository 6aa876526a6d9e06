// SPDX-License-Identifier: MIT
#include "ui_script_driver.h"

#include "game_session.h"

namespace hd::app {

std::optional<UiScriptDriver> UiScriptDriver::Load(const std::string& path, std::FILE* err) {
  UiScript script = LoadUiScript(path);
  if (script.error) {
    std::fprintf(err, "hoopdrop: %s: %s\n", path.c_str(), script.error->c_str());
    return std::nullopt;
  }
  return UiScriptDriver(std::move(script));
}

// Until the scene is loaded, calls only add up waiting time. The call that finds it loaded creates
// the runner and ticks it at once with zero time. After a pass or failure the state is simply
// returned, so a failure is not printed again.
UiScriptRunner::State UiScriptDriver::Tick(const GameSession& session, float dt,
                                           UiScriptHost& host) {
  if (done()) return _state;
  if (!_runner) {
    if (!session.sceneLoaded) {
      _waitedForScene += dt;
      // The limit itself still passes: at 0.5 s a frame, frame 240 reaches 120 and frame 241
      // fails.
      if (_waitedForScene > kSceneTimeoutSeconds || session.sceneFailed) {
        _state = UiScriptRunner::State::Failed;
        std::fprintf(stderr, "line 1: expected the main scene, found the loading screen\n");
      }
      return _state;
    }
    _runner = std::make_unique<UiScriptRunner>(_script.commands, host, stdout);
    dt = 0;  // the script's time starts now
  }
  _state = _runner->Tick(dt);
  if (_state == UiScriptRunner::State::Failed)
    std::fprintf(stderr, "%s\n", _runner->failure().c_str());
  return _state;
}

}  // namespace hd::app
