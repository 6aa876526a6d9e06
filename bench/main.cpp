// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "root/game_root.h"

int main(int argc, char** argv) {
  // The game root is made by its wiring, as in the executable; nothing is created yet.
  hd::GameRoot::Wire();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
