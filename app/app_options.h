#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/scripted_tap.h"

namespace hd::app {

/// Everything the command line can set. Parsed once in main and handed to the mode that runs.
struct AppOptions {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<uint64_t> seed;
  std::string dataDir;
  /// Plays on an empty save kept in memory: nothing is read or written on disk.
  bool inMemory = false;
  std::optional<int64_t> startTime;
  bool json = false;
  bool dumpStore = false;
  std::string assetsDir;
  bool printConfig = false;
  bool verbose = false;
  /// Appends every analytics event as one JSON line to this file (off-device SDK only).
  std::string analyticsLog;
  /// Plays by itself: taps whenever a shot is allowed (headless: loads the shooting scene;
  /// window: taps the HUD's shoot area through the window's mouse events).
  bool autoplay = false;
  /// A fresh save starts at this diamond ratio (1/10000 of the smallest diamond target).
  std::optional<double> startDiamondRatio;
  /// A fresh save starts with this many balls.
  std::optional<int32_t> startBalls;
  /// Lets the start options replace a save that already exists.
  bool force = false;
  /// Overrides the stored language for this run and on (a key of the language table).
  std::string language;
  /// Shows the HUD's TEST button (tuning shortcuts for testers).
  bool testMode = false;
  float frameDelta = 1.0f / 60.0f;
  /// Window runs: the PNG of the last frame (with frames or seconds) and taps in design
  /// coordinates.
  std::string screenshot;
  std::vector<ScriptedTap> taps;
  /// A UI script (docs/ui-script.md) that drives the run; the run ends with it.
  std::string uiScript;
};

}  // namespace hd::app
