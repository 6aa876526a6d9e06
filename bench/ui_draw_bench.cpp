// SPDX-License-Identifier: MIT
// Building the UI's ImGui draw lists (no GL) and creating package items.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "platform/render/font_set.h"
#include "platform/render/ui_drawer.h"
#include "platform/ui/g_root.h"
#include "platform/ui/ui_package.h"

namespace hd {
namespace {

// Holds the ImGui context and the global UI state for one benchmark run; the destructor body runs
// before fonts is destroyed, so no global still points at it.
struct ImGuiHeadless {
  ImGuiHeadless() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name keeps ImGui from reading or writing its settings file.
    io.IniFilename = nullptr;
    fonts.Load(io.Fonts);
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the atlas, which NewFrame needs when no renderer backend does
    // it; the pixels themselves go unused.
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    io.DisplaySize = {540, 960};
    io.DeltaTime = 1.0f / 60;
    TextMetrics::SetMeasurer(&fonts);
    UIPackage::SetAssetsDir(HOOPDROP_SOURCE_ASSETS_DIR);
  }
  ~ImGuiHeadless() {
    TextMetrics::SetMeasurer(nullptr);
    GRoot::Destroy();
    UIPackage::RemoveAllPackages();
    ImGui::DestroyContext();
  }
  FontSet fonts;
};

// Setup stays outside the timed loop, so only the ImGui frame and the tree walk are measured.
void DrawFrames(benchmark::State& state, int copies, const char* url) {
  ImGuiHeadless env;
  GRoot* root = GRoot::inst();
  for (int i = 0; i < copies; ++i) {
    GObjectPtr obj = UIPackage::CreateObjectFromURL(url);
    // Spreads the copies without randomness, so runs compare: copy 11 lands at x = 407 % 400 = 7,
    // y = 583.
    obj->SetXY(static_cast<float>((i * 37) % 400), static_cast<float>((i * 53) % 800));
    root->AddChild(obj);
  }
  UIDrawer drawer(&env.fonts, nullptr);
  for (auto _ : state) {
    ImGui::NewFrame();
    drawer.Draw(*root, ImGui::GetBackgroundDrawList(), 2.0f);
    ImGui::EndFrame();
  }
  state.counters["objects"] = drawer.stats().objects;
  state.counters["vertices"] = drawer.stats().vertices;
}

void BM_UIDrawTipDialog(benchmark::State& state) {
  DrawFrames(state, 1, "ui://Common/TipDialog");
}
BENCHMARK(BM_UIDrawTipDialog);

// Roughly a busy screen: 100 buttons, each a shadow, a rounded body and an outlined title.
void BM_UIDraw100Buttons(benchmark::State& state) {
  DrawFrames(state, 100, "ui://Common/BtnYellow");
}
BENCHMARK(BM_UIDraw100Buttons);

void BM_UICreateTipDialog(benchmark::State& state) {
  ImGuiHeadless env;
  // Loaded before the loop to keep package loading out of the timing; releasing obj each pass is
  // timed.
  UIPackage::AddPackage("Common");
  for (auto _ : state) {
    GObjectPtr obj = UIPackage::CreateObjectFromURL("ui://Common/TipDialog");
    benchmark::DoNotOptimize(obj.get());
  }
}
BENCHMARK(BM_UICreateTipDialog);

}  // namespace
}  // namespace hd
