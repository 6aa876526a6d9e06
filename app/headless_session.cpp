#include "headless_session.h"

#include <cmath>
#include <cstdio>

#include "game_session.h"
#include "gameplay/autoplay_bot.h"
#include "platform/engine/frame_driver.h"

namespace hd::app {

int RunHeadless(const AppOptions& options) {
  GameSession session;
  if (!StartGameSession(options, SessionKind::Headless, session)) return 2;

  FrameDriver driver;
  const float dt = options.frameDelta;
  int64_t frames = 60;
  if (options.frames) {
    frames = *options.frames;
  } else if (options.seconds) {
    frames = static_cast<int64_t>(std::llround(*options.seconds / dt));
  }
  for (int64_t i = 0; i < frames && !session.sceneFailed; ++i) {
    driver.Step(dt);
    if (session.bot) session.bot->Tick();
  }
  if (session.sceneFailed) {
    std::fprintf(stderr, "hoopdrop: the main scene did not load\n");
    CloseGameSession(session);
    return 2;
  }

  EndGameSession(session);
  PrintSessionSummary(options, session, driver, stdout);
  CloseGameSession(session);
  return 0;
}

}  // namespace hd::app
