// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "ui/ui_script_runner.h"

namespace hd::app {

struct GameSession;

/// A `--ui-script` attached to a run. The script is parsed before anything runs; it starts
/// with the first frame after the main scene and its HUD are up, and the run ends when it has
/// passed or failed.
class UiScriptDriver {
 public:
  /// The main scene must come within this many game seconds of the start, or the script fails.
  static constexpr double kSceneTimeoutSeconds = 120;

  /// Reads and parses `path`; nullopt (the syntax error printed to `err`) when it cannot run.
  static std::optional<UiScriptDriver> Load(const std::string& path, std::FILE* err);

  /// Once per frame with the game seconds the frame covered. `host` touches and shoots.
  UiScriptRunner::State Tick(const GameSession& session, float dt, UiScriptHost& host);
  bool done() const { return _state != UiScriptRunner::State::Running; }
  /// 0 when every line held, 1 otherwise (the failure printed to stderr once).
  int exitCode() const { return _state == UiScriptRunner::State::Passed ? 0 : 1; }

 private:
  explicit UiScriptDriver(UiScript script) : _script(std::move(script)) {}

  UiScript _script;
  std::unique_ptr<UiScriptRunner> _runner;
  double _waitedForScene = 0;
  UiScriptRunner::State _state = UiScriptRunner::State::Running;
};

}  // namespace hd::app
