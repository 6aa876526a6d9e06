#pragma once

#include <cstdint>
#include <cstdio>

#include "app_options.h"

namespace hd {
class FrameDriver;
}

namespace hd::app {

/// How a session meets the outside world.
enum class SessionKind {
  /// No window: time follows the frames (a manual device clock), sounds are never heard.
  Headless,
  /// The window: the real clock unless a start time or a frame count was given, the sound
  /// device when one opens.
  Window,
};

struct GameSession {
  uint64_t seed = 0;
  SessionKind kind = SessionKind::Headless;
};

/// Everything a run does before its first frame, identical for the headless loop and the
/// window: seeds the random generator, sets the device clock, opens the settings store, picks
/// the audio backend, starts the game root and loads the main scene.
GameSession StartGameSession(const AppOptions& options, SessionKind kind);

/// A clean end: every record the session changed is saved and the store flushed.
void EndGameSession();

/// The run's summary: with --json one JSON object on one line, else one line of text.
void PrintSessionSummary(const AppOptions& options, const GameSession& session,
                         const FrameDriver& driver, std::FILE* out);

}  // namespace hd::app
