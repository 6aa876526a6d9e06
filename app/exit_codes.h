#pragma once

namespace hd::app {

/// The process exit codes of `hoopdrop`, documented in its man page. Scripts and the desktop
/// launcher tell the failures apart by them, so a code keeps its meaning once released.
enum ExitCode : int {
  kExitOk = 0,
  /// The run started and failed (a file not written, a package not loaded).
  kExitFailure = 1,
  /// The command line asked for something impossible; one line on stderr says what.
  kExitUsage = 2,
  /// No window could be opened (no display, no OpenGL 3.3 context).
  kExitNoWindow = 3,
  /// The data directory cannot be created, written or opened as a save (see --in-memory).
  kExitDataDir = 4,
  /// Another hoopdrop already plays on the same data directory.
  kExitAlreadyRunning = 5,
  /// The game's own data files (tuning, UI packages, sounds) were found nowhere.
  kExitNoGameData = 6,
};

}  // namespace hd::app
