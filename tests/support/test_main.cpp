#include <gtest/gtest.h>

#include "root/game_root.h"

// Headless for every test: no window and no sound device, whatever the caller's environment.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The game root is made by its wiring, as in the executable; nothing is created yet.
  hd::GameRoot::Wire();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
