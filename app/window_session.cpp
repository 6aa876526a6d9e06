#include "window_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game_session.h"
#include "platform/engine_time.h"
#include "platform/frame_driver.h"
#include "platform/log.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"
#include "platform/window/game_window.h"

namespace hd::app {
namespace {

/// The HUD names its shoot area "Shoot".
constexpr std::string_view kShootAreaName = "Shoot";
/// Game seconds between the autoplay's taps: a little over the shooting controller's own
/// interval, so no tap is wasted on a refusal.
constexpr float kAutoplayTapInterval = 0.6f;

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool HasDisplay() {
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

/// The first visible object named `name` in the UI tree, depth first, topmost layers first.
GObject* FindVisible(const GComponent& parent, std::string_view name) {
  const auto& children = parent.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    GObject* child = it->get();
    if (!child->visible()) continue;
    if (child->name() == name) return child;
    if (const auto* com = child->As<GComponent>()) {
      if (GObject* found = FindVisible(*com, name)) return found;
    }
  }
  return nullptr;
}

/// Taps the centre of the HUD's shoot area every kAutoplayTapInterval game seconds, through
/// the window's mouse events like a player's finger. Without a HUD there is nothing to tap.
class ShootAreaTapper {
 public:
  void operator()(GameWindow& window) {
    _sinceTap += EngineTime::deltaTime();
    if (_sinceTap < kAutoplayTapInterval) return;
    GObject* shoot = FindVisible(*GRoot::inst(), kShootAreaName);
    if (!shoot) return;
    _sinceTap = 0;
    window.QueueTap(shoot->LocalToGlobal({shoot->width() / 2, shoot->height() / 2}));
  }

 private:
  float _sinceTap = 0;
};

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
  const GameSession session = StartGameSession(options, SessionKind::Window);
  window->ApplyWindowSize();
  if (options.autoplay) window->onFrame = ShootAreaTapper{};

  FrameDriver driver;
  const bool shotOk = window->Run(driver);

  EndGameSession();
  PrintSessionSummary(options, session, driver, stdout);
  GRoot::Destroy();
  window.reset();
  if (!shotOk) {
    std::fprintf(stderr, "hoopdrop: the screenshot %s was not written\n",
                 options.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace hd::app
