// SPDX-License-Identifier: MIT
#include "platform/render/sdl_ui_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ui/g_graph.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_input.h"

namespace hd {
namespace {

// Feeds hand-made SDL events to HandleUIEvent and checks that clicks, typing and resizing reach
// the UI tree in its own units. Mouse positions are window pixels, halved on the way in by the
// stage size set first.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(SdlUIInput, MouseAndKeysReachTheTreeInRootCoordinates) {
  GRoot::Destroy();
  GRoot* root = GRoot::inst();
  root->SetStageSize(1080, 1920);  // two window pixels per UI unit
  auto button = std::make_shared<GGraph>();
  button->DrawRect(100, 100, 0, {}, Color::White());
  button->SetXY(100, 100);
  root->AddChild(button);
  int clicks = 0;
  button->OnClick(&clicks, [&] { ++clicks; });
  // Pixel (300, 300) becomes (150, 150), inside the button's 100 to 200 square.
  EXPECT_TRUE(HandleUIEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 300), *root));
  EXPECT_TRUE(HandleUIEvent(Mouse(SDL_MOUSEBUTTONUP, 300, 300), *root));
  EXPECT_EQ(clicks, 1);
  HandleUIEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), *root);
  HandleUIEvent(Mouse(SDL_MOUSEBUTTONUP, 100, 100), *root);
  EXPECT_EQ(clicks, 1) << "(50, 50) in the UI is outside the button";

  auto input = std::make_shared<GTextInput>();
  input->SetSize(200, 40);
  input->SetXY(0, 400);
  input->SetMaxLength(4);
  root->AddChild(input);
  // Pixel (20, 820) becomes (10, 410), inside the field, which therefore takes the focus that
  // typing needs.
  HandleUIEvent(Mouse(SDL_MOUSEBUTTONDOWN, 20, 820), *root);
  HandleUIEvent(Mouse(SDL_MOUSEBUTTONUP, 20, 820), *root);
  ASSERT_EQ(root->focus(), input.get());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "héllo", sizeof text.text.text);
  EXPECT_TRUE(HandleUIEvent(text, *root));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  EXPECT_TRUE(HandleUIEvent(key, *root));
  // The limit counts characters, not bytes: "héllo" is cut to "héll", then backspace removes one.
  EXPECT_EQ(input->text(), "hél");

  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 540;
  resize.window.data2 = 1200;
  EXPECT_TRUE(HandleUIEvent(resize, *root));
  // At 540 pixels wide the scale drops to 1, so 1200 pixels are 1200 units.
  EXPECT_FLOAT_EQ(root->height(), 1200);
  GRoot::Destroy();
}

}  // namespace
}  // namespace hd
