#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hd::app {

/// Everything the command line can set. Parsed once in main and handed to the mode that runs.
struct AppOptions {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::optional<int64_t> startTime;
  bool json = false;
  bool dumpStore = false;
  std::string assetsDir;
  bool printConfig = false;
  bool verbose = false;
  /// Appends every analytics event as one JSON line to this file (off-device SDK only).
  std::string analyticsLog;
  /// Loads the shooting scene and taps whenever a shot is allowed (headless).
  bool autoplay = false;
  /// A fresh save starts at this diamond ratio (1/10000 of the smallest diamond target).
  std::optional<double> startDiamondRatio;
  /// A fresh save starts with this many balls.
  std::optional<int32_t> startBalls;
  float frameDelta = 1.0f / 60.0f;
};

}  // namespace hd::app
