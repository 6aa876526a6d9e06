// SPDX-License-Identifier: MIT
#include "window_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "framework/s_dialog_manager.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "game_session.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/basket_manager.h"
#include "gameplay/game_presenter.h"
#include "platform/data_paths.h"
#include "platform/engine/frame_driver.h"
#include "platform/log.h"
#include "platform/pictures_dir.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"
#include "platform/window/game_window.h"
#include "ui/back_key.h"
#include "ui/dialogs/ad_stand_in.h"
#include "ui_script_driver.h"

namespace hd::app {
namespace {

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool HasDisplay() {
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

/// A tap at the centre of `obj` through the window's mouse events, like a player's finger.
void TapCentre(GameWindow& window, GObject* obj) {
  if (!obj) return;
  window.QueueTap(obj->LocalToGlobal({obj->width() / 2, obj->height() / 2}));
}

/// The autoplay's shots land on the centre of the shoot area. With no shoot area on screen
/// the tap is not made.
void TapShootArea(GameWindow& window) {
  TapCentre(window, FindShootArea());
}

/// A UI script's touches become the window's mouse events; its shots are the window's frames.
class WindowUiScriptHost final : public UiScriptHost {
 public:
  explicit WindowUiScriptHost(GameWindow& window) : _window(window) {}
  void Tap(Vec2 point) override { _window.QueueTap(point); }
  bool Shot(const std::string& file) override {
    _window.RequestScreenshot(file);
    return true;
  }

 private:
  GameWindow& _window;
};

/// F12 screenshots: the pictures folder, else the data folder, never the working directory.
std::filesystem::path ScreenshotFolder(const AppOptions& options) {
  if (std::filesystem::path pictures = PicturesDir(); !pictures.empty()) return pictures;
  std::optional<std::filesystem::path> overrideDir;
  if (!options.dataDir.empty()) overrideDir = options.dataDir;
  const std::filesystem::path data = DataPaths::ResolveDataDir(overrideDir);
  std::string error;
  return !data.empty() && DataPaths::EnsureDirectory(data, error) ? data
                                                                  : std::filesystem::path(".");
}

}  // namespace

int RunWindow(const AppOptions& options) {
  std::optional<UiScriptDriver> script;
  if (!options.uiScript.empty()) {
    script = UiScriptDriver::Load(options.uiScript, stderr);
    if (!script) return 2;
  }
  WindowOptions wo;
  wo.taps = options.taps;
  wo.screenshotPath = options.screenshot;
  if (script) {
    // The script decides the length on the fixed step; --screenshot keeps its last frame.
    wo.frames = 0;
    wo.fixedDelta = options.frameDelta;
    wo.screenshotPath.clear();
  } else if (options.frames) {
    wo.frames = *options.frames;
    wo.fixedDelta = options.frameDelta;
  } else if (options.seconds) {
    wo.frames = static_cast<int64_t>(*options.seconds / options.frameDelta + 0.5);
    wo.fixedDelta = options.frameDelta;
  }
  // A scripted run is a picture or a measurement, not something to watch at 60 Hz, and must
  // not depend on where the focus is.
  const bool interactive = wo.frames == 0 && !script;
  wo.vsync = interactive;
  wo.pauseOnFocusLoss = interactive;
  wo.screenshotDir = ScreenshotFolder(options).string();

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
  if (!StartGameSession(options, SessionKind::Window, session)) return session.exitCode;
  window->ApplyWindowSize();
  // A player sees where an advert would run; the bot's game stays the headless one's.
  if (!session.bot) AdStandIn::Install();
  GameWindow* raw = window.get();
  if (session.bot) session.bot->SetShooter([raw] { TapShootArea(*raw); });
  // Space, Enter and a controller's A throw as a tap on the shoot area would; with a dialog
  // open the tap would land on its modal layer instead, so they do nothing then.
  window->onThrow = [raw] {
    if (!SDialogManager::instance().hasAnyDialog()) TapShootArea(*raw);
  };
  BackKey back;
  window->onBack = [&back, raw] {
    if (back.Press(SDL_GetTicks64() / 1000.0)) raw->RequestClose();
  };
  // The bot looks at the frame that just ran, as it does headless, and its taps go into this
  // frame's events.
  if (session.bot) session.bot->SetTapper([raw](GObject* button) { TapCentre(*raw, button); });
  WindowUiScriptHost host(*window);
  bool lastShotAsked = false;
  window->onFrame = [&](GameWindow&) {
    back.Update(SDL_GetTicks64() / 1000.0);
    if (session.bot && raw->frame() > 0) session.bot->Tick();
    if (!script || raw->frame() == 0) return;
    if (script->done()) {
      // The frame after the last line: its picture (--screenshot), then the end.
      if (!options.screenshot.empty() && !lastShotAsked) {
        lastShotAsked = true;
        raw->RequestScreenshot(options.screenshot);
        return;
      }
      raw->RequestClose();
      return;
    }
    script->Tick(session, wo.fixedDelta, host);
  };

  FrameDriver driver;
  const bool shotOk = window->Run(driver);

  AdStandIn::Uninstall();
  session.settlement = SettleWhatIsOwed(session, options.frameDelta);
  const bool saved = EndGameSession(session);
  PrintSessionSummary(options, session, driver, stdout);
  CloseGameSession(session);
  window.reset();
  if (!saved) return kExitNotSaved;
  if (script) return script->exitCode();
  if (!shotOk) {
    std::fprintf(stderr, "hoopdrop: the screenshot %s was not written\n",
                 options.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace hd::app
