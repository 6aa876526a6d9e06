#pragma once

// The process exit codes of hoopdrop, in one place: scripts and launchers tell the reasons
// apart by these numbers, and `--help` and the README list them.

namespace hd::app::exit_code {

/// The run ended normally.
inline constexpr int kOk = 0;
/// Something the run was asked to write (a screenshot, standard output) was not written.
inline constexpr int kFailed = 1;
/// The command line or a given file was refused, or the main scene could not be built.
inline constexpr int kUsage = 2;
/// No display for an interactive window.
inline constexpr int kNoWindow = 3;
/// Another hoopdrop holds the data directory; nothing was read or written.
inline constexpr int kDataDirInUse = 4;
/// The data directory cannot be created or written (read-only, no permission).
inline constexpr int kDataDirNotWritable = 5;
/// The game ran but its last save did not reach the disk (full disk, I/O error).
inline constexpr int kNotSaved = 6;

/// The lines `--help` ends with.
inline constexpr const char* kHelpText =
    "Exit codes: 0 done; 1 an output was not written; 2 bad arguments or the scene did not "
    "load; 3 no display for the window; 4 hoopdrop is already running with this data "
    "directory; 5 the data directory is not writable; 6 the last save did not reach the disk.";

}  // namespace hd::app::exit_code
