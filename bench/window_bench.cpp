// SPDX-License-Identifier: MIT
// The window's frame on the software GL (offscreen, no display needed), split into our own CPU
// work (logic, physics, the UI tree, the scene's draw items and the UI's draw lists) and the
// time inside GL calls and the buffer swap. Reported as counters per frame: cpu_ms and gl_ms
// (main thread, wall), wall_ms (the whole frame), process_cpu_ms (user + system time of every
// thread of the process, from getrusage: the software renderer's own threads count too) and
// the scene's draw calls; font_atlas_mb and font_atlas_build_ms are the UI font atlas's texture
// size and the time it took to rasterize at start-up (font_atlas_build_cpu_ms: its CPU time).
//
// One window serves every benchmark of this file and is never torn down: closing the video
// subsystem unloads the GL driver, and Mesa's unload crashed the process in the middle of a
// benchmark run. The process exit reclaims it.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "game/player.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/main_scene.h"
#include "platform/audio/audio_backend.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/render_state.h"
#include "platform/scene/scene.h"
#include "platform/scene_files/resources.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_package.h"
#include "platform/window/game_window.h"
#include "services/s_audio_manager.h"

namespace {

using namespace hd;

/// Sends a drop ball that reached the holes back above the board, so the board stays full.
struct Recycle : Component {
  Vec3 top;
  void FixedUpdate() override {
    if (gameObject()->worldPosition().y > -290) return;
    auto* rb = gameObject()->GetComponent<Rigidbody>();
    rb->SetPosition(top);
    rb->SetVelocity({});
  }
};

GameWindow* OpenWindow(benchmark::State& state) {
  static GameWindow* const window = [] {
    log::SetMinLevel(log::Level::Warn);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    return GameWindow::Create(o).release();  // kept for the process (see the file comment)
  }();
  if (!window) state.SkipWithError("no OpenGL 3.3 context (offscreen driver)");
  if (window) window->onFrame = nullptr;
  return window;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The game root and the shooting scene as a session starts them.
void StartGame() {
  DeviceClock::SetManual(1700000000);
  SAudioManager::SetBackendFactory(
      [] { return audio::CreateAudioBackend(audio::DefaultSoundDir(), /*forceSilent=*/true); });
  Player::Instance().CheckInit();
  MainScene::Load();
  Player::EnterMainScene();
}

/// What a fever looks like: `balls` drop balls on the board, every particle effect playing, the
/// waiting ball, and a HUD's worth of UI (a dialog, its modal layer, flying numbers, labels).
void MakeBusy(int balls) {
  Scene& scene = Scene::Instance();
  GameObject* start = scene.FindPath("StartBall");
  if (GameObject* ball = Resources::Instantiate("Main/BasketBall")) {
    ball->SetLocalPosition(start->worldPosition());
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
  }
  for (int i = 0; i < balls; ++i) {
    GameObject* small = Resources::Instantiate(i % 5 == 0 ? "Main/N_ball" : "Main/small");
    if (!small) continue;
    const Vec3 top{-130.0f + static_cast<float>(i % 14) * 20.0f,
                   20.0f - static_cast<float>(i / 14) * 12.0f, -626};
    small->SetLocalPosition(top);
    small->AddComponent<Recycle>()->top = {top.x, 20, -626};
  }
  for (const auto& o : scene.objects()) {
    if (auto* fx = o->GetComponent<ParticleEffect>()) {
      o->SetActive(true);
      fx->loop = true;
      fx->Play();
    }
  }
  for (int i = 0; i < 7; ++i)
    scene.FindPath("LightHole/Light_" + std::to_string(i))->SetActive(true);

  GRoot* root = GRoot::inst();
  for (int i = 0; i < 40; ++i) {
    auto label = std::make_shared<GTextField>();
    label->SetFontSize(24);
    char text[16];
    std::snprintf(text, sizeof(text), "+%d", 1250 * (i + 1));
    label->SetText(text);
    label->SetSize(120, 30);
    label->SetXY(static_cast<float>(20 + (i % 4) * 130), static_cast<float>(40 + (i / 4) * 60));
    root->AddChild(label);
  }
  for (int i = 0; i < 30; ++i) {
    auto chip = std::make_shared<GGraph>();
    chip->DrawRoundRect(60, 60, Color{255, 200, 60, 220}, 12);
    chip->SetXY(static_cast<float>(20 + (i % 6) * 85), static_cast<float>(700 + (i / 6) * 45));
    root->AddChild(chip);
  }
  UIPackage::SetAssetsDir(HOOPDROP_SOURCE_ASSETS_DIR);
  if (GObjectPtr dialog = UIPackage::CreateObjectFromURL("ui://Common/TipDialog")) {
    GObject* raw = root->AddChild(dialog);
    raw->Center();
    root->ShowModalLayer(raw);
  }
}

void RunFrames(benchmark::State& state, GameWindow& window, FrameDriver& driver) {
  for (int i = 0; i < 120; ++i)
    window.Frame(driver, FrameDriver::kDefaultFrameDelta);
  double cpu = 0, gl = 0, worst = 0;
  const double processBefore = ProcessCpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  for (auto _ : state) {
    window.Frame(driver, FrameDriver::kDefaultFrameDelta);
    const auto& t = window.lastTiming();
    cpu += t.cpu;
    gl += t.gl;
    worst = std::max(worst, t.cpu + t.gl);
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
  const double process = ProcessCpuSeconds() - processBefore;
  const double n = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = cpu / n * 1e3;
  state.counters["gl_ms"] = gl / n * 1e3;
  state.counters["wall_ms"] = wall.count() / n * 1e3;
  state.counters["process_cpu_ms"] = process / n * 1e3;
  state.counters["worst_ms"] = worst * 1e3;
  const auto& stats = window.sceneRenderer().stats();
  state.counters["meshes"] = stats.meshes;
  state.counters["particles"] = stats.particles;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["ui_vertices"] = window.context().drawer().stats().vertices;
  const FontAtlasTexture& atlas = window.context().fontAtlas();
  state.counters["font_atlas_mb"] = static_cast<double>(atlas.bytes()) / (1024.0 * 1024.0);
  state.counters["font_atlas_build_ms"] = atlas.buildSeconds() * 1e3;
  state.counters["font_atlas_build_cpu_ms"] = atlas.buildCpuSeconds() * 1e3;
}

// The idle shooting scene: the board, the moving basket, the waiting ball, no throws, no HUD.
void BM_WindowIdleFrame(benchmark::State& state) {
  GameWindow* window = OpenWindow(state);
  if (!window) return;
  StartGame();
  FrameDriver driver;
  RunFrames(state, *window, driver);
  GRoot::Destroy();
  Scene::Instance().Clear();
}
BENCHMARK(BM_WindowIdleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The busiest frame: the bot throwing, a fever's worth of drop balls under physics, every
// effect, a UI load.
void BM_WindowBusyFrame(benchmark::State& state) {
  GameWindow* window = OpenWindow(state);
  if (!window) return;
  StartGame();
  AutoplayBot bot;
  bot.Begin({std::nullopt, 5000});
  window->onFrame = [&bot](GameWindow&) { bot.Tick(); };
  MakeBusy(static_cast<int>(state.range(0)));
  FrameDriver driver;
  RunFrames(state, *window, driver);
  window->onFrame = nullptr;
  bot.End();
  GRoot::Destroy();
  Scene::Instance().Clear();
}
BENCHMARK(BM_WindowBusyFrame)
    ->ArgName("balls")
    ->Arg(150)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
