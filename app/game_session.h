// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "app_options.h"
#include "settle_at_exit.h"

namespace hd {
class AutoplayBot;
class FrameDriver;
class GObject;
class DataDirLock;
class SqliteSettingsStore;
}  // namespace hd

namespace hd::app {

/// How a session meets the outside world.
enum class SessionKind {
  /// No window: time follows the frames (a manual device clock), sounds are never heard, the
  /// shooting scene is loaded only for --autoplay.
  Headless,
  /// The window: the real clock unless a start time or a frame count was given, the sound
  /// device when one opens, always the shooting scene.
  Window,
};

struct GameSession {
  GameSession();
  ~GameSession();
  GameSession(GameSession&&) noexcept;
  GameSession& operator=(GameSession&&) noexcept;

  uint64_t seed = 0;
  /// The device clock at the start when the run keeps its own clock (headless, scripted
  /// windows), Unix seconds: printed in the summary so a run without --start-time can be
  /// repeated.
  std::optional<int64_t> startTime;
  SessionKind kind = SessionKind::Headless;
  /// The main scene replaced the loading screen.
  bool sceneLoaded = false;
  /// The main scene could not be built: the run stops.
  bool sceneFailed = false;
  /// Why StartGameSession refused to start: the process exit code (ExitCode).
  int exitCode = 0;
  /// The player for --autoplay, installed as the scene's dialogs; null otherwise.
  std::unique_ptr<AutoplayBot> bot;
  /// This process's hold on the data directory, for the whole run (none with --in-memory).
  std::unique_ptr<DataDirLock> dataDirLock;
  /// What the clean exit did with what was still owed (SettleWhatIsOwed).
  ExitSettlement settlement;
  /// The installed store on disk (owned by Prefs); null with --in-memory.
  SqliteSettingsStore* store = nullptr;
};

/// Everything a run does before its first frame, identical for the headless loop and the
/// window: seeds the random generator, sets the device clock, opens the settings store, picks
/// the audio backend and shows the loading screen (which starts the game root and later builds
/// the main scene with its HUD, when the autoplay bot begins). The session must outlive the
/// frames. Returns false, with the reason on stderr and `session.exitCode` set, when the run
/// cannot start.
bool StartGameSession(const AppOptions& options, SessionKind kind, GameSession& session);

/// A clean end: every record the session changed is saved and the store flushed. False (with
/// a message on stderr) when the save did not reach the disk.
bool EndGameSession(GameSession& session);

/// The HUD's shoot area ("Shoot") when it is on screen: the first visible object of that name,
/// topmost layers first. The autoplay taps its centre, as a player's finger would.
GObject* FindShootArea();

/// Tears the scene and the UI down while every service they use still exists (the process's
/// static singletons go in no particular order at exit). Call after the summary.
void CloseGameSession(GameSession& session);

/// The run's summary: with --json one JSON object on one line (with the autoplay's figures
/// when it played), else one line of text.
void PrintSessionSummary(const AppOptions& options, const GameSession& session,
                         const FrameDriver& driver, std::FILE* out);

}  // namespace hd::app
