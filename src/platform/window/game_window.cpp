/*
 * Runs the game in one SDL window: opens it with a render context, turns SDL events into input,
 * pause and resize calls, and plays frames until a quit or a frame limit. Create has to succeed
 * first, since the other methods work through the context it makes. Run picks the time step and
 * calls Frame, which queues scripted taps, drains the event queue, steps the FrameDriver, then
 * draws and presents. Event handlers mostly leave flags or a pending screenshot path, which the
 * rest of the same frame acts on.
 */
#include "platform/window/game_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/engine/frame_driver.h"
#include "platform/log.h"
#include "platform/render/driver_allocations.h"
#include "platform/render/sdl_ui_input.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/g_root.h"

namespace hd {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Behind the board: a deep blue that the dark board, the orange hoop and the bright balls all
// stand out against.
constexpr Color kClearColor{22, 26, 44, 255};

}  // namespace

// Returns null when the context cannot be made or the scene does not initialise; missing
// controllers are only logged. The context comes before the scene because the scene builds its
// shaders on it.
std::unique_ptr<GameWindow> GameWindow::Create(const WindowOptions& options) {
  [[maybe_unused]] DriverAllocations glDriver;
  auto window = std::unique_ptr<GameWindow>(new GameWindow(options));
  RenderOptions ro;
  ro.width = options.width;
  ro.height = options.height;
  ro.title = options.title;
  ro.hidden = options.hidden;
  ro.vsync = options.vsync;
  window->_context = RenderContext::Create(ro);
  if (!window->_context) return nullptr;
  if (!window->_scene.Init()) {
    log::Error("Window: the scene's shaders do not build on " + window->_context->glVersion());
    return nullptr;
  }
  // Resizable even when created hidden for a script, so a resize test sees the real path.
  SDL_SetWindowResizable(window->_context->window(), SDL_TRUE);
  // Runs before ApplyWindowSize below, so the stage and camera are sized after the fit. A hidden
  // window keeps the size it was asked for.
  if (options.fitToDisplay && !options.hidden) window->FitToDisplay();
  // Controllers come as SDL_CONTROLLERDEVICEADDED events once the subsystem runs; without it
  // the game plays on with mouse and keys.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::Info(std::string("Window: no game controllers: ") + SDL_GetError());
  }
  window->ApplyWindowSize();
  log::Info("Window: " + std::to_string(window->_context->drawableWidth()) + "x" +
            std::to_string(window->_context->drawableHeight()) + " on " +
            window->_context->glVersion());
  return window;
}

GameWindow::~GameWindow() = default;

// Shrinks a window that does not fit the usable part of its display, keeping the aspect ratio. A
// 720x1280 window with 1000 units of room becomes 1000 * 720 / 1280 = 562 wide and 1000 high.
void GameWindow::FitToDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // These drivers have no real screen to fit, so the requested size stands.
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0) {
    return;
  }
  SDL_Window* w = _context->window();
  // SDL returns a negative index on failure; the first display is used then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.h <= 0) return;
  // The title bar is outside the window's size; without a window manager it is 0.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) top = bottom = 0;
  const int room = usable.h - top - bottom;
  if (room >= _options.height && usable.w >= _options.width) return;
  const int h = std::max(160, room);
  const int width = std::max(90, h * _options.width / _options.height);
  SDL_SetWindowSize(w, width, h);
  // SDL positions the client area, not the frame, so the title bar's height is added to keep the
  // bar on screen.
  SDL_SetWindowPosition(w, usable.x + (usable.w - width) / 2, usable.y + top);
  log::Info("Window: fitted to " + std::to_string(width) + "x" + std::to_string(h) +
            " in the usable " + std::to_string(usable.w) + "x" + std::to_string(usable.h));
}

void GameWindow::ToggleFullscreen() {
  SDL_Window* w = _context->window();
  const Uint32 flag = fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(w, flag) != 0) {
    log::Warn(std::string("Window: full screen refused: ") + SDL_GetError());
  }
  ApplyWindowSize();
}

// The desktop flag includes the plain SDL_WINDOW_FULLSCREEN bit, so the nonzero test holds in
// either full-screen mode.
bool GameWindow::fullscreen() const {
  return (SDL_GetWindowFlags(_context->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Tells the driver only about changes: events that leave paused() as it was last sent cause no
// second call.
void GameWindow::UpdatePause(FrameDriver& driver) {
  if (paused() == _pauseSent) return;
  _pauseSent = paused();
  driver.SendApplicationPause(_pauseSent);
}

void GameWindow::HandleKey(const SDL_Event& e) {
  // A held key acts once; otherwise holding F11 would keep flipping the mode and holding Space
  // would keep calling onThrow.
  if (e.key.repeat) return;
  const SDL_Keycode key = e.key.keysym.sym;
  const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F12) {
    // Alt+Enter has to be tested before plain Enter, or it would throw instead of switching the
    // mode.
    RequestScreenshot(TimestampedScreenshotPath());
  } else if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    ToggleFullscreen();
  } else if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    if (onThrow) onThrow();
  } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
    if (onBack) onBack();
  }
}

void GameWindow::HandleController(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Opened for its events; SDL closes it when the subsystem stops.
      if (SDL_GameControllerOpen(e.cdevice.which) == nullptr) {
        log::Warn(std::string("Window: controller not opened: ") + SDL_GetError());
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A && onThrow) onThrow();
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B && onBack) onBack();
      break;
    default:
      break;
  }
}

// Passes the drawable size in pixels, not window points, to both the UI root and the camera so
// they agree. There may be no camera yet; Frame sets the size again once one exists.
void GameWindow::ApplyWindowSize() {
  const float w = static_cast<float>(_context->drawableWidth());
  const float h = static_cast<float>(_context->drawableHeight());
  GRoot::inst()->SetStageSize(w, h);
  if (Camera* camera = Camera::main()) camera->SetScreenSize(w, h);
}

void GameWindow::QueueTap(Vec2 design) {
  // Design units are root units (the stage grows to the right or down, never shifts), so the
  // window point is the root point through the content scale and the high-DPI ratio.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(_context->window(), &ww, &wh);
  const float dw = static_cast<float>(_context->drawableWidth());
  const float dh = static_cast<float>(_context->drawableHeight());
  const float scale = GRoot::inst()->contentScaleFactor();
  // With a content scale of 1.5 and a drawable twice the window's width, design x 100 becomes 100
  // * 1.5 * 0.5 = 75 window points.
  const float x = design.x * scale * (dw > 0 ? static_cast<float>(ww) / dw : 1);
  const float y = design.y * scale * (dh > 0 ? static_cast<float>(wh) / dh : 1);
  // Press and release go in at the same point, in that order, and take the same path through
  // HandleEvent as a real click.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(_context->window());
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(x));
    e.button.y = static_cast<Sint32>(std::lround(y));
    if (SDL_PushEvent(&e) < 0) log::Warn(std::string("Window: tap not queued: ") + SDL_GetError());
  }
}

// Holds a single path until the end of the frame; a later request in that time replaces it, and an
// empty one asks for nothing.
void GameWindow::RequestScreenshot(std::string path) {
  _pendingScreenshot = std::move(path);
}

std::string GameWindow::TimestampedScreenshotPath() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  // Taken from the same instant as the seconds, so the two parts of the name belong together. The
  // remainder is 0 to 999, padded to three digits: 7 gives "-007.png".
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  char name[64];
  std::strftime(name, sizeof(name), "hoopdrop-%Y%m%d-%H%M%S", &local);
  char full[80];
  std::snprintf(full, sizeof(full), "%s-%03d.png", name, static_cast<int>(ms));
  return (std::filesystem::path(_options.screenshotDir) / full).string();
}

void GameWindow::QueueScriptedTaps() {
  for (const ScriptedTap& tap : _options.taps)
    if (tap.frame == _frame) QueueTap({tap.x, tap.y});
}

void GameWindow::HandleEvent(const SDL_Event& e, FrameDriver& driver) {
  // The context sees the event before the window reacts, and the pause update comes last, once the
  // flags below are settled.
  _context->ProcessEvent(e);
  // Mouse, fingers, typing and the stage's size: the UI tree's own SDL input.
  HandleUIEvent(e, *GRoot::inst());
  switch (e.type) {
    case SDL_QUIT:
      _quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ApplyWindowSize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          _minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          _minimized = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          _unfocused = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          _unfocused = false;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          _quit = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKey(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERBUTTONDOWN:
      HandleController(e);
      break;
    default:
      break;
  }
  UpdatePause(driver);
}

bool GameWindow::Frame(FrameDriver& driver, float dt) {
  const auto start = Clock::now();
  // Queued before the poll loop, so a tap set for frame N is handled in frame N, ahead of that
  // frame's step.
  QueueScriptedTaps();
  if (onFrame) onFrame(*this);
  SDL_Event event;
  while (SDL_PollEvent(&event))
    HandleEvent(event, driver);

  // The driver also advances the UI clock. Paused, nothing advances: the game clock, the
  // physics and the UI's animations all stop, and the last picture is drawn again.
  if (!paused()) driver.Step(dt);
  // The camera may have been created or replaced this frame (a scene load): keep its screen.
  if (Camera* camera = Camera::main()) {
    camera->SetScreenSize(static_cast<float>(_context->drawableWidth()),
                          static_cast<float>(_context->drawableHeight()));
  }
  _scene.Collect(Scene::Instance(), Camera::main());
  const auto logicDone = Clock::now();

  _context->BeginFrame(kClearColor);
  const auto cleared = Clock::now();
  _context->DrawUI(*GRoot::inst());
  const auto uiBuilt = Clock::now();
  _scene.Submit();
  _context->EndFrame();
  const auto drawn = Clock::now();

  // Read before Present, because the back buffer's contents are undefined after a swap.
  if (!_pendingScreenshot.empty()) {
    const PixelImage image = _context->ReadPixels();
    if (SavePng(_pendingScreenshot, image)) {
      _lastScreenshot = std::filesystem::absolute(_pendingScreenshot).lexically_normal().string();
      if (_pendingScreenshot == _options.screenshotPath) _scriptedShotWritten = true;
      log::Info("Window: screenshot written to " + _lastScreenshot);
      if (onScreenshot) onScreenshot(_lastScreenshot);
    }
    // Cleared even when saving failed, so a bad path is not tried again every frame.
    _pendingScreenshot.clear();
  }
  const auto presentStart = Clock::now();
  _context->Present();
  const auto end = Clock::now();

  // Time spent on a screenshot, between drawn and presentStart, counts in neither sum. With 4 ms
  // of logic, 1 of clearing, 2 of UI, 3 of submitting and 6 of presenting, cpu is 6 ms and gl is
  // 10.
  _timing.cpu = Seconds(start, logicDone) + Seconds(cleared, uiBuilt);
  _timing.gl = Seconds(logicDone, cleared) + Seconds(uiBuilt, drawn) + Seconds(presentStart, end);
  ++_frame;
  return !_quit;
}

// A positive fixedDelta gives scripted runs the same step each frame with no waiting; otherwise
// the step is measured. A frame limit of zero or less means run until quit.
bool GameWindow::Run(FrameDriver& driver) {
  [[maybe_unused]] DriverAllocations glDriver;
  const bool interactive = _options.fixedDelta <= 0;
  auto last = Clock::now();
  while (!_quit && (_options.frames <= 0 || _frame < _options.frames)) {
    float dt = _options.fixedDelta;
    if (interactive) {
      const auto now = Clock::now();
      // The cap keeps a long stall from reaching the game as one huge step.
      dt = std::min(static_cast<float>(Seconds(last, now)), kMaxFrameDelta);
      last = now;
      // No earlier frame exists to measure, so the near-zero time since the loop began is
      // replaced.
      if (_frame == 0) dt = FrameDriver::kDefaultFrameDelta;
    }
    // Frames count from 0, so a limit of 3 makes frame 2 the last. The request precedes Frame so
    // that this very frame is captured.
    const bool lastFrame = _options.frames > 0 && _frame == _options.frames - 1;
    if (lastFrame && !_options.screenshotPath.empty()) RequestScreenshot(_options.screenshotPath);
    Frame(driver, dt);
    // Without vsync (some drivers ignore it) an idle window would spin a core: hold ~60 Hz.
    if (interactive) {
      // `last` is this frame's start, so only the unused part is slept, cut to whole milliseconds:
      // 10 ms spent at 60 Hz leaves 6.67, a delay of 6.
      const double spent = Seconds(last, Clock::now());
      if (spent < FrameDriver::kDefaultFrameDelta)
        SDL_Delay(static_cast<Uint32>((FrameDriver::kDefaultFrameDelta - spent) * 1000));
    }
  }
  // With a scripted screenshot configured, success means it was really written; quitting before
  // the last frame or a failed save gives false.
  return _options.screenshotPath.empty() || _scriptedShotWritten;
}

}  // namespace hd
