#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/render_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/window/scripted_tap.h"

union SDL_Event;

namespace hd {

class FrameDriver;

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "hoopdrop";
  /// Not shown on screen (tests). Under the offscreen video driver every window is hidden.
  bool hidden = false;
  bool vsync = true;
  /// Frames to run; 0 runs until the window is closed.
  int64_t frames = 0;
  /// Game seconds each frame advances; 0 follows the real clock (capped at kMaxFrameDelta).
  /// Scripted runs use a fixed step so a tap at frame N always meets the same game state.
  float fixedDelta = 0;
  std::vector<ScriptedTap> taps;
  /// PNG of the last frame of a run with `frames`.
  std::string screenshotPath;
  /// Folder of the F12 screenshots.
  std::string screenshotDir = ".";
  /// The first size is fitted into the display's usable area (keeping 9:16) when the design
  /// size does not fit. Windows of the offscreen and dummy drivers are never fitted.
  bool fitToDisplay = true;
  /// Losing the focus pauses the game (and its sound) until the focus comes back. Scripted
  /// runs turn it off: a measurement must not depend on where the focus is.
  bool pauseOnFocusLoss = true;
};

/// The playable window: an SDL window with the GL context of RenderContext, the 3D scene drawn
/// by SceneRenderer and the UI tree (GRoot) over it. One frame: window events (mouse and touch
/// become UI touches, a resize rescales the UI to fit 540×960, minimising or losing the focus
/// pauses the app, F12 takes a screenshot, F11 and Alt+Enter toggle full screen, Space, Enter
/// and a controller's A throw, Esc and a controller's B go back), FrameDriver::Step (which also
/// runs the UI clock; skipped while paused, so the game clock stops), the scene, the UI, the
/// swap.
///
/// Input goes through the UI tree's own SDL handling (HandleUIEvent: mouse, fingers, typing).
/// Scripted taps are pushed into SDL's event queue as mouse presses, so they travel the same
/// path as a player's clicks. Main thread only; one at a time.
class GameWindow {
 public:
  /// The largest real frame time handed to the game, seconds: after a stall (a dragged window,
  /// a debugger) the game jumps at most this far.
  static constexpr float kMaxFrameDelta = 0.1f;

  /// Where one frame's time went, seconds. `cpu` is our own work (logic, physics, the UI tree,
  /// building the scene's draw items and the UI's draw lists); `gl` is time inside GL calls
  /// and the buffer swap.
  struct FrameTiming {
    double cpu = 0;
    double gl = 0;
  };

  /// Null (with the reason logged) when no window or GL context can be made.
  static std::unique_ptr<GameWindow> Create(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Frames until `frames` have run or the window is closed. False when the screenshot of
  /// the last frame was asked for and not written (the file failed, or the window closed
  /// first).
  bool Run(FrameDriver& driver);
  /// One frame of `dt` game seconds. False once the window has been asked to close.
  bool Frame(FrameDriver& driver, float dt);

  /// Runs at the start of every frame, before the events are read (the autoplay's taps).
  std::function<void(GameWindow&)> onFrame;
  /// Told the path of every screenshot written.
  std::function<void(const std::string&)> onScreenshot;
  /// Space, Enter (without Alt) or a game controller's A: the player throws.
  std::function<void()> onThrow;
  /// Esc or a game controller's B: the player backs out (close a dialog, or ask to quit).
  std::function<void()> onBack;

  /// Ends Run after this frame.
  void RequestQuit() { _quit = true; }
  /// Between the window and the whole screen (the desktop's resolution, no mode change).
  void ToggleFullscreen();
  bool fullscreen() const;
  /// Minimised, or without the focus (with pauseOnFocusLoss): the game does not advance.
  bool paused() const { return _minimized || (_unfocused && _options.pauseOnFocusLoss); }

  /// A press and release at `design` coordinates, queued as mouse events for this frame's
  /// (or, from inside event handling, the next frame's) events.
  void QueueTap(Vec2 design);
  /// Writes this frame to `path` once it is drawn.
  void RequestScreenshot(std::string path);
  /// Ends Run after the current frame, as closing the window would.
  void RequestClose() { _quit = true; }
  /// Re-reads the window's size: the UI's stage and scale and the camera's screen.
  void ApplyWindowSize();

  int64_t frame() const { return _frame; }
  bool quitRequested() const { return _quit; }
  RenderContext& context() { return *_context; }
  SceneRenderer& sceneRenderer() { return _scene; }
  const FrameTiming& lastTiming() const { return _timing; }
  const std::string& lastScreenshot() const { return _lastScreenshot; }

 private:
  explicit GameWindow(const WindowOptions& options) : _options(options) {}
  void HandleEvent(const SDL_Event& event, FrameDriver& driver);
  void QueueScriptedTaps();
  std::string TimestampedScreenshotPath() const;
  void HandleKey(const SDL_Event& event);
  void HandleController(const SDL_Event& event);
  /// Sends the app-pause notification when paused() changed since the last call.
  void UpdatePause(FrameDriver& driver);
  void FitToDisplay();

  WindowOptions _options;
  std::unique_ptr<RenderContext> _context;
  SceneRenderer _scene;
  int64_t _frame = 0;
  bool _quit = false;
  bool _minimized = false;
  bool _unfocused = false;
  bool _pauseSent = false;
  std::string _pendingScreenshot;
  std::string _lastScreenshot;
  bool _scriptedShotWritten = false;
  FrameTiming _timing;
};

}  // namespace hd
