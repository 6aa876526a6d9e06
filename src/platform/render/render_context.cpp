// SPDX-License-Identifier: MIT
#include "platform/render/render_context.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "platform/log.h"
#include "platform/render/driver_allocations.h"
#include "platform/ui/g_root.h"
#include "platform/ui/text_metrics.h"

namespace hd {

// Each stage is recorded in `ctx` as soon as it succeeds. An early return destroys `ctx`, and the
// destructor undoes just the stages that were reached.
std::unique_ptr<RenderContext> RenderContext::Create(const RenderOptions& options) {
  [[maybe_unused]] DriverAllocations driver;
  auto ctx = std::unique_ptr<RenderContext>(new RenderContext());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(std::string("Render: SDL video cannot start: ") + SDL_GetError());
    return nullptr;
  }
  ctx->_sdlInit = true;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  ctx->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!ctx->_window) {
    log::Error(std::string("Render: no window: ") + SDL_GetError());
    return nullptr;
  }
  ctx->_gl = SDL_GL_CreateContext(ctx->_window);
  if (!ctx->_gl) {
    log::Error(std::string("Render: no OpenGL 3.3 core context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(ctx->_window, ctx->_gl);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // epoxy asks the current context for its version, so this has to follow SDL_GL_MakeCurrent. The
  // number is major × 10 + minor: 3.3 gives 33.
  if (epoxy_gl_version() < 33) {
    log::Error("Render: OpenGL " + std::to_string(epoxy_gl_version()) + " is below 3.3");
    return nullptr;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  ctx->_glVersion = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  // The faces must be in the atlas before it is uploaded below, since it cannot take more once
  // built.
  ctx->_fonts.Load(io.Fonts, options.fontDir);
  ImGui_ImplSDL2_InitForOpenGL(ctx->_window, ctx->_gl);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  ctx->_imguiReady = true;
  // Build the atlas now: text laid out before the first frame needs the glyph metrics.
  if (!ctx->_atlas.Upload(io.Fonts)) log::Error("Render: the font atlas has no pixels");
  // The drawer gets pointers to members of this object, which stay valid because the context lives
  // on the heap and cannot be copied.
  ctx->_drawer = std::make_unique<UIDrawer>(&ctx->_fonts, &ctx->_textures);
  // Layout measures text the way it is drawn from now on.
  TextMetrics::SetMeasurer(&ctx->_fonts);
  return ctx;
}

RenderContext::~RenderContext() {
  [[maybe_unused]] DriverAllocations driver;
  // The measurer points into this object, so it is withdrawn before `_fonts` dies. The comparison
  // leaves a measurer set by someone else in place.
  if (TextMetrics::measurer() == &_fonts) TextMetrics::SetMeasurer(nullptr);
  if (_gl) {
    // Deleting textures needs this context to be current. After Clear the cache is empty, so its
    // own destructor, which runs once the context is gone, makes no GL calls.
    SDL_GL_MakeCurrent(_window, _gl);
    _textures.Clear();
  }
  if (_gl) _atlas.Release();
  if (_imguiReady) {
    // The backends go before the ImGui context they are attached to, and the OpenGL one while the
    // GL context still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (_gl) SDL_GL_DeleteContext(_gl);
  if (_window) SDL_DestroyWindow(_window);
  if (_sdlInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderContext::ProcessEvent(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
}

int RenderContext::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return w;
}

int RenderContext::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return h;
}

void RenderContext::BeginFrame(Color clear) {
  [[maybe_unused]] DriverAllocations driver;
  // The backends go first because ImGui::NewFrame uses the display size and time step that the SDL
  // backend supplies.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  glViewport(0, 0, drawableWidth(), drawableHeight());
  glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderContext::DrawUI(GRoot& root) {
  // The root's scale is for window pixels; the draw list works in ImGui's display units,
  // which differ on high-DPI screens by the framebuffer scale.
  const ImGuiIO& io = ImGui::GetIO();
  // A scale of zero falls back to 1 to avoid dividing by it. With a framebuffer scale of 2, a
  // content scale of 3 becomes 1.5 and an origin of (30, 60) becomes (15, 30).
  const float fb = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1;
  const Vec2 origin = root.stageOrigin();
  _drawer->Draw(root, ImGui::GetBackgroundDrawList(), root.contentScaleFactor() / fb,
                {origin.x / fb, origin.y / fb});
}

// With a drawable height of 960, a viewport at y 100 with height 300 starts at GL row 960 - 100 -
// 300 = 560.
void RenderContext::SetViewport(int x, int y, int width, int height) {
  // GL counts rows from the bottom.
  glViewport(x, drawableHeight() - y - height, width, height);
}

// DrawUI only fills a draw list, and the GL drawing happens here. The UI therefore lands on top of
// the 3D scene drawn since BeginFrame.
void RenderContext::EndFrame() {
  [[maybe_unused]] DriverAllocations driver;
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void RenderContext::Present() {
  SDL_GL_SwapWindow(_window);
}

PixelImage RenderContext::ReadPixels() const {
  return ReadFramebuffer(drawableWidth(), drawableHeight());
}

}  // namespace hd
