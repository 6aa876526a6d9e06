// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/math.h"
#include "ui/ui_script.h"

namespace hd {

class GComponent;
class GObject;

/// What a UI script needs from the run it drives: touches and pictures. The headless run
/// touches the stage directly; the window queues mouse events and writes its frame.
class UiScriptHost {
 public:
  virtual ~UiScriptHost() = default;
  /// A press and release at `point` (stage coordinates), through the stage's hit testing.
  virtual void Tap(Vec2 point) = 0;
  /// Writes the frame that is about to be drawn to `file`; false when there is no window.
  virtual bool Shot(const std::string& file) = 0;
};

/// Touches the stage (GRoot) directly; has no pictures.
class HeadlessUiScriptHost final : public UiScriptHost {
 public:
  void Tap(Vec2 point) override;
  bool Shot(const std::string& /*file*/) override { return false; }
};

/// Runs a parsed UI script against the live UI tree, one step per frame: `wait` lets game
/// time pass, `click` touches and lets one frame run so the tap takes effect, everything else
/// runs at once. Stops at the first line that does not hold, with "line N: expected ...,
/// found ..." (docs/ui-script.md). Main thread only.
class UiScriptRunner {
 public:
  enum class State { Running, Passed, Failed };

  /// `out` receives `tree` listings and notes (skipped shots); failures go to failure().
  UiScriptRunner(std::vector<UiScriptCommand> commands, UiScriptHost& host, std::FILE* out);

  /// Once per frame, after the frame ran, with the game seconds it covered.
  State Tick(float dt);
  State state() const { return _state; }
  /// The first failed line's message; empty unless Failed.
  const std::string& failure() const { return _failure; }

  /// The object at a script PATH (hud: or dialog:), or null.
  static GObject* Resolve(const UiScriptCommand& command);
  /// The open UI tree: every object of the HUD and of the top-most dialog's content with its
  /// path, class, visibility and touchability; other layers by name.
  static void PrintTree(std::FILE* out);

 private:
  /// Runs one command; false when the runner must wait for later frames.
  bool Run(const UiScriptCommand& command);
  void Fail(const UiScriptCommand& command, const std::string& expected, const std::string& found);

  std::vector<UiScriptCommand> _commands;
  UiScriptHost& _host;
  std::FILE* _out;
  size_t _next = 0;
  double _waitLeft = 0;
  State _state = State::Running;
  std::string _failure;
};

}  // namespace hd
