// The simulator's speed as a designer gets it: the built executable plays one casual player
// for a number of calendar days on one worker (`--jobs 1`), wall time measured around it.
// game_s_per_wall_s: simulated play (game seconds) per wall second, target at least 1,000;
// player_days_per_wall_s: calendar time covered per wall second (waiting between plays is a
// clock jump, so it costs nothing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <unistd.h>

namespace {

void BM_SimCasualPlayer(benchmark::State& state) {
  const int days = static_cast<int>(state.range(0));
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("hoopdrop-sim-bench-" + std::to_string(getpid()));
  const std::string command =
      std::string(HOOPDROP_BINARY) + " sim --players 1 --days " + std::to_string(days) +
      " --policy casual --seed 1 --jobs 1 --assets " + HOOPDROP_SOURCE_ASSETS_DIR + " --out " +
      out.string() + " >/dev/null 2>&1";
  double wall = 0, gameSeconds = 0, playerDays = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("hoopdrop sim failed");
      break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(out / "summary.json");
    const nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
    if (summary.is_discarded()) {
      state.SkipWithError("no summary.json");
      break;
    }
    gameSeconds += summary["playHours"].get<double>() * 3600.0;
    playerDays += days;
  }
  std::filesystem::remove_all(out);
  if (wall > 0) {
    state.counters["game_s_per_wall_s"] = gameSeconds / wall;
    state.counters["player_days_per_wall_s"] = playerDays / wall;
  }
}
BENCHMARK(BM_SimCasualPlayer)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
