#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "app_options.h"

namespace hd {
class AutoplayBot;
class FrameDriver;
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
  bool sceneLoaded = false;
  /// The player for --autoplay, installed as the scene's dialogs; null otherwise.
  std::unique_ptr<AutoplayBot> bot;
};

/// Everything a run does before its first frame, identical for the headless loop and the
/// window: seeds the random generator, sets the device clock, opens the settings store, picks
/// the audio backend, starts the game root, loads the shooting scene and enters it, and starts
/// the autoplay bot. False (with the reason on stderr) when the scene cannot be loaded.
bool StartGameSession(const AppOptions& options, SessionKind kind, GameSession& session);

/// A clean end: every record the session changed is saved and the store flushed.
void EndGameSession(GameSession& session);

/// The run's summary: with --json one JSON object on one line (with the autoplay's figures
/// when it played), else one line of text.
void PrintSessionSummary(const AppOptions& options, const GameSession& session,
                         const FrameDriver& driver, std::FILE* out);

}  // namespace hd::app
