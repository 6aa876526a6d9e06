/*
 * Drives a game session from a plain loop, with an optional UI script that can end it. The script
 * is loaded first, so one that fails to load returns 2 before any session starts. Each pass steps
 * the frame driver, then the bot, then the script. A clean end saves, prints the summary while the
 * scene still exists, and only then closes.
 */
#include "headless_session.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "game_session.h"
#include "gameplay/autoplay_bot.h"
#include "platform/engine/frame_driver.h"
#include "ui_script_driver.h"

namespace hd::app {

int RunHeadless(const AppOptions& options) {
  std::optional<UiScriptDriver> script;
  if (!options.uiScript.empty()) {
    script = UiScriptDriver::Load(options.uiScript, stderr);
    if (!script) return 2;
  }
  GameSession session;
  if (!StartGameSession(options, SessionKind::Headless, session)) return session.exitCode;
  HeadlessUiScriptHost host;

  FrameDriver driver;
  const float dt = options.frameDelta;
  int64_t frames = 60;
  if (options.frames) {
    frames = *options.frames;
  } else if (options.seconds) {
    // Rounded to the nearest frame: 2.5 seconds at a step of 0.02 give 125.
    frames = static_cast<int64_t>(std::llround(*options.seconds / dt));
  }
  // A script decides the length of its run.
  for (int64_t i = 0; (script || i < frames) && !session.sceneFailed; ++i) {
    driver.Step(dt);
    if (session.bot) session.bot->Tick();
    if (script && script->Tick(session, dt, host) != UiScriptRunner::State::Running) break;
  }
  if (session.sceneFailed) {
    std::fprintf(stderr, "hoopdrop: the main scene did not load\n");
    CloseGameSession(session);
    return 2;
  }

  EndGameSession(session);
  PrintSessionSummary(options, session, driver, stdout);
  CloseGameSession(session);
  return script ? script->exitCode() : 0;
}

}  // namespace hd::app
