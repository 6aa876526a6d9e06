#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "app_options.h"

namespace hd {
class AutoplayBot;
class FrameDriver;
class GObject;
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
  SessionKind kind = SessionKind::Headless;
  /// The main scene replaced the loading screen.
  bool sceneLoaded = false;
  /// The main scene could not be built: the run stops.
  bool sceneFailed = false;
  /// Why StartGameSession refused to start: the process exit code (ExitCode).
  int exitCode = 0;
  /// The player for --autoplay, installed as the scene's dialogs; null otherwise.
  std::unique_ptr<AutoplayBot> bot;
};

/// Everything a run does before its first frame, identical for the headless loop and the
/// window: seeds the random generator, sets the device clock, opens the settings store, picks
/// the audio backend and shows the loading screen (which starts the game root and later builds
/// the main scene with its HUD, when the autoplay bot begins). The session must outlive the
/// frames. Returns false, with the reason on stderr and `session.exitCode` set, when the run
/// cannot start.
bool StartGameSession(const AppOptions& options, SessionKind kind, GameSession& session);

/// A clean end: every record the session changed is saved and the store flushed.
void EndGameSession(GameSession& session);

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
