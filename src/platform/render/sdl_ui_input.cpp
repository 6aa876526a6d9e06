// SPDX-License-Identifier: MIT
#include "platform/render/sdl_ui_input.h"

#include <SDL.h>

#include "platform/ui/g_root.h"

namespace hd {
namespace {

/// Drawable pixels per window unit of the event's window (2 on a high-DPI screen): mouse
/// events come in window units, the stage is measured in drawable pixels.
Vec2 PixelRatio(uint32_t windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return {1, 1};
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return {1, 1};
  return {static_cast<float>(dw) / static_cast<float>(ww),
          static_cast<float>(dh) / static_cast<float>(wh)};
}

Vec2 StagePoint(const GRoot& root, uint32_t windowId, int32_t x, int32_t y) {
  const Vec2 r = PixelRatio(windowId);
  return root.StageToRoot({static_cast<float>(x) * r.x, static_cast<float>(y) * r.y});
}

}  // namespace

bool HandleUIEvent(const SDL_Event& event, GRoot& root) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send emulated mouse events; the finger events handle those.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        return false;
      }
      root.TouchBegin(StagePoint(root, event.button.windowID, event.button.x, event.button.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        return false;
      }
      root.TouchEnd(StagePoint(root, event.button.windowID, event.button.x, event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (!(event.motion.state & SDL_BUTTON_LMASK) || event.motion.which == SDL_TOUCH_MOUSEID) {
        return false;
      }
      root.TouchMove(StagePoint(root, event.motion.windowID, event.motion.x, event.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions are fractions of the window, which is the stage with its margins
      // (a letterboxed stage sits in the middle).
      const Vec2 stage = root.stageSize();
      const Vec2 origin = root.stageOrigin();
      const Vec2 window{stage.x + 2 * origin.x, stage.y + 2 * origin.y};
      const Vec2 p = root.StageToRoot({event.tfinger.x * window.x, event.tfinger.y * window.y});
      if (event.type == SDL_FINGERDOWN) root.TouchBegin(p);
      if (event.type == SDL_FINGERUP) root.TouchEnd(p);
      if (event.type == SDL_FINGERMOTION) root.TouchMove(p);
      return true;
    }
    case SDL_TEXTINPUT:
      if (!root.focus()) return false;
      root.InputText(event.text.text);
      return true;
    case SDL_KEYDOWN:
      if (!root.focus()) return false;
      if (event.key.keysym.sym == SDLK_BACKSPACE) {
        root.InputBackspace();
        return true;
      }
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
        root.InputEnter();
        return true;
      }
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const Vec2 r = PixelRatio(event.window.windowID);
        root.SetStageSize(static_cast<float>(event.window.data1) * r.x,
                          static_cast<float>(event.window.data2) * r.y);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace hd
