// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/render/font_atlas_texture.h"
#include "platform/render/font_set.h"
#include "platform/render/gl_texture_cache.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_drawer.h"
#include "platform/ui/color.h"

struct SDL_Window;
union SDL_Event;

namespace hd {

class GRoot;

struct RenderOptions {
  int width = 540;
  int height = 960;
  std::string title = "hoopdrop";
  /// Not shown on screen (screenshots, tests). Under the offscreen video driver every window is.
  bool hidden = false;
  bool vsync = true;
  std::string fontDir = FontSet::kDefaultFontDir;
};

/// An SDL2 window with an OpenGL 3.3 core context, Dear ImGui on top of it, the UI fonts and
/// the picture cache. One frame: BeginFrame, draw the 3D scene with GL, DrawUI, EndFrame,
/// optionally ReadPixels, then Present. Works with SDL_VIDEODRIVER=offscreen (EGL, no display)
/// and under Xvfb. Main thread only; one at a time.
class RenderContext {
 public:
  /// Null (with the reason logged) when no window or GL context can be made.
  static std::unique_ptr<RenderContext> Create(const RenderOptions& options);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  /// Passes an SDL event to ImGui (mouse and keyboard state for debug panels).
  void ProcessEvent(const SDL_Event& event);
  /// Starts a frame and clears the screen to `clear`.
  void BeginFrame(Color clear = Color{0, 0, 0, 255});
  /// Queues the UI tree, scaled by the root's content scale.
  void DrawUI(GRoot& root);
  /// Where the 3D scene is drawn, in drawable pixels from the top-left (BeginFrame resets it to
  /// the whole window).
  void SetViewport(int x, int y, int width, int height);
  /// Renders everything queued this frame.
  void EndFrame();
  /// Shows the frame (swaps buffers).
  void Present();
  /// The rendered frame, top-down RGBA (call after EndFrame, before Present).
  PixelImage ReadPixels() const;

  int drawableWidth() const;
  int drawableHeight() const;
  SDL_Window* window() const { return _window; }
  FontSet& fonts() { return _fonts; }
  /// The UI font atlas's texture (its size and build time for benchmarks).
  const FontAtlasTexture& fontAtlas() const { return _atlas; }
  const UIDrawer& drawer() const { return *_drawer; }
  /// "OpenGL 4.5 (Core Profile) Mesa ..." for logs.
  const std::string& glVersion() const { return _glVersion; }

 private:
  RenderContext() = default;

  SDL_Window* _window = nullptr;
  void* _gl = nullptr;
  bool _imguiReady = false;
  bool _sdlInit = false;
  FontSet _fonts;
  FontAtlasTexture _atlas;
  GLTextureCache _textures;
  std::unique_ptr<UIDrawer> _drawer;
  std::string _glVersion;
};

}  // namespace hd
