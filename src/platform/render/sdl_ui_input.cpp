#include "platform/render/sdl_ui_input.h"

#include <SDL.h>

#include "platform/ui/g_root.h"

namespace hd {

bool HandleUIEvent(const SDL_Event& event, GRoot& root) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send emulated mouse events; the finger events handle those.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        return false;
      }
      root.TouchBegin(root.StageToRoot(
          {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        return false;
      }
      root.TouchEnd(root.StageToRoot(
          {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
      return true;
    case SDL_MOUSEMOTION:
      if (!(event.motion.state & SDL_BUTTON_LMASK) || event.motion.which == SDL_TOUCH_MOUSEID) {
        return false;
      }
      root.TouchMove(root.StageToRoot(
          {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions are fractions of the window.
      const Vec2 stage = root.stageSize();
      const Vec2 p = root.StageToRoot({event.tfinger.x * stage.x, event.tfinger.y * stage.y});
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
        root.SetStageSize(static_cast<float>(event.window.data1),
                          static_cast<float>(event.window.data2));
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace hd
