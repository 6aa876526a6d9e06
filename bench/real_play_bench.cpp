// SPDX-License-Identifier: MIT
// Heap allocations per frame in real play, headless: the root, the shooting scene and its HUD
// as the executable builds them, the autoplay bot tapping the HUD's shoot area through the UI
// tree, drop balls, flying numbers, HUD updates, dialogs and record saves. After two minutes
// of warm-up it plays one more minute (3600 frames of 1/60 s) and reports
// allocations_per_frame, the frames that allocated, and the worst frame. The goal is zero.
// The settings store is the in-memory one (no SQLite), and the log takes warnings only, as
// the other benchmarks do. It needs the process to itself: in a full run after the other
// benchmarks it reports an error instead of a figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>

#include "alloc_count.h"
#include "game/player.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/play_stats.h"
#include "platform/audio/audio_backend.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"
#include "platform/engine_random.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"
#include "services/s_audio_manager.h"
#include "ui/ui_bootstrap.h"

namespace hd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The HUD's shoot area, found as the headless session finds it: the first visible "Shoot",
// topmost layers first.
GObject* FindVisible(const GComponent& parent, std::string_view name) {
  const auto& children = parent.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    GObject* child = it->get();
    if (!child->visible()) continue;
    if (child->name() == name) return child;
    if (const auto* com = child->As<GComponent>()) {
      if (GObject* found = FindVisible(*com, name)) return found;
    }
  }
  return nullptr;
}

void BM_RealPlayAllocations(benchmark::State& state) {
  // Real play starts from a fresh root, as the executable does; after other benchmarks the
  // singletons hold their state and the figure would describe something else.
  if (Player::game != nullptr) {
    state.SkipWithError("needs a fresh process: run it alone (--benchmark_filter=RealPlay)");
    for (auto _ : state) {
    }
    return;
  }
  log::SetMinLevel(log::Level::Warn);
  DeviceClock::SetManual(1700049600);
  EngineRandom::Seed(7);
  SAudioManager::SetBackendFactory(
      [] { return audio::CreateAudioBackend(audio::DefaultSoundDir(), /*forceSilent=*/true); });
  Player::Instance().CheckInit();
  FrameDriver driver;
  for (int i = 0; i < 120; ++i)
    driver.Step(kFrame);
  UiBootstrap::Install();
  UiBootstrap::ActivateMainScene();
  AutoplayBot bot;
  bot.SetShooter([] {
    if (GObject* shoot = FindVisible(*GRoot::inst(), "Shoot")) GRoot::inst()->Click(shoot);
  });
  bot.Begin({});
  auto frame = [&] {
    driver.Step(kFrame);
    bot.Tick();
  };
  for (int i = 0; i < 120 * 60; ++i)
    frame();
  const int64_t throwsBefore = PlayStats::Current().throws;
  const int64_t dropsBefore = PlayStats::Current().dropBallsSpawned;
  int64_t total = 0, worst = 0, framesAllocating = 0, frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60 * 60; ++i) {
      const int64_t before = bench::MainThreadAllocations();
      frame();
      const int64_t made = bench::MainThreadAllocations() - before;
      total += made;
      worst = std::max(worst, made);
      framesAllocating += made > 0 ? 1 : 0;
      ++frames;
    }
  }
  bot.End();
  const int64_t throws = PlayStats::Current().throws - throwsBefore;
  const int64_t drops = PlayStats::Current().dropBallsSpawned - dropsBefore;
  if (throws == 0 || drops == 0) state.SkipWithError("the bot did not play: no throws or drops");
  // Tear down what the session built, as the executable does before exit, so the benchmarks
  // after this one start from a clean scene and UI.
  Scene::Instance().Clear();
  GRoot::Destroy();
  state.counters["allocations_per_frame"] =
      static_cast<double>(total) / static_cast<double>(frames);
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  state.counters["worst_frame"] = static_cast<double>(worst);
  state.counters["throws"] = static_cast<double>(throws);
  state.counters["drop_balls"] = static_cast<double>(drops);
}
BENCHMARK(BM_RealPlayAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hd
