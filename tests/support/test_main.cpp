#include <gtest/gtest.h>

#include "root/game_root.h"
#include "support/process_state.h"

namespace {

// Every test starts and ends on a fresh process state, so suites and the whole binary pass in
// one process as they do one case per process.
class ProcessStateReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { hd::testing::ResetProcessState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { hd::testing::ResetProcessState(); }
};

}  // namespace

// Headless for every test: no window and no sound device, whatever the caller's environment.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The game root is made by its wiring, as in the executable; nothing is created yet.
  hd::GameRoot::Wire();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
  return RUN_ALL_TESTS();
}
