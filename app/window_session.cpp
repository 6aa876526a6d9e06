#include "window_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/config/json_meta.h"
#include "game/player.h"
#include "game_session.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "platform/engine/frame_driver.h"
#include "platform/log.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"
#include "platform/window/game_window.h"

namespace hd::app {
namespace {

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool HasDisplay() {
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

/// The autoplay's taps land on the centre of the shoot area, through the window's mouse
/// events like a player's finger. With no shoot area on screen the tap is not made.
void TapShootArea(GameWindow& window) {
  GObject* shoot = FindShootArea();
  if (!shoot) return;
  window.QueueTap(shoot->LocalToGlobal({shoot->width() / 2, shoot->height() / 2}));
}

}  // namespace

int RunWindow(const AppOptions& options) {
  WindowOptions wo;
  wo.taps = options.taps;
  wo.screenshotPath = options.screenshot;
  if (options.frames) {
    wo.frames = *options.frames;
    wo.fixedDelta = options.frameDelta;
  } else if (options.seconds) {
    wo.frames = static_cast<int64_t>(*options.seconds / options.frameDelta + 0.5);
    wo.fixedDelta = options.frameDelta;
  }
  // A scripted run is a picture or a measurement, not something to watch at 60 Hz.
  const bool interactive = wo.frames == 0;
  wo.vsync = interactive;

  // SDL falls back to its offscreen driver when there is no display. That suits a scripted
  // run (a picture, a measurement), but a game window nobody can see would play forever: an
  // interactive run needs a display unless the driver was asked for by name.
  const bool driverChosen = HasEnv("SDL_VIDEODRIVER");
  auto invisible = [] {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
  };
  std::unique_ptr<GameWindow> window;
  if (!interactive || driverChosen || HasDisplay()) window = GameWindow::Create(wo);
  if (window && interactive && !driverChosen && invisible()) window.reset();
  if (!window) {
    if (!HasDisplay()) {
      std::fprintf(stderr,
                   "hoopdrop: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "unset). Run with --headless, under xvfb-run, or with --frames N (and "
                   "--screenshot FILE) to render offscreen.\n");
    } else {
      std::fprintf(stderr,
                   "hoopdrop: the window could not be opened with an OpenGL 3.3 context (see the "
                   "error above). Run with --headless to play without one.\n");
    }
    return kExitNoWindow;
  }
  window->onScreenshot = [](const std::string& path) {
    std::printf("hoopdrop: screenshot written to %s\n", path.c_str());
    std::fflush(stdout);
  };

  // The window exists before the game starts, so the text measurer and the camera's screen
  // are the window's from the first frame on.
  GameSession session;
  if (!StartGameSession(options, SessionKind::Window, session)) return 2;
  window->ApplyWindowSize();
  GameWindow* raw = window.get();
  if (session.bot) session.bot->SetShooter([raw] { TapShootArea(*raw); });
  // The bot looks at the frame that just ran, as it does headless, and its taps go into this
  // frame's events.
  window->onFrame = [&](GameWindow&) {
    if (session.bot && raw->frame() > 0) session.bot->Tick();
  };

  FrameDriver driver;
  const bool shotOk = window->Run(driver);

  EndGameSession(session);
  PrintSessionSummary(options, session, driver, stdout);
  CloseGameSession(session);
  window.reset();
  if (!shotOk) {
    std::fprintf(stderr, "hoopdrop: the screenshot %s was not written\n",
                 options.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace hd::app
