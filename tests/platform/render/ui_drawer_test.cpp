// SPDX-License-Identifier: MIT
#include "platform/render/ui_drawer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include "platform/ui/g_graph.h"
#include "platform/ui/g_list.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_clock.h"
#include "platform/ui/ui_package.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

/// Draw lists built with an ImGui context but no GL: what the drawer emits, checked directly.
class UIDrawerTest : public ::testing::Test {
 protected:
  // The order is fixed: the context must exist before GetIO, and the fonts must be in the atlas
  // before its pixels are requested. The root and the UI clock are static state, so they are reset
  // first.
  void SetUp() override {
    GRoot::Destroy();
    UIClock::Clear();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from reading or writing its settings file during tests.
    io.IniFilename = nullptr;
    fonts.Load(io.Fonts);
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    // Called for its side effect: it builds the font atlas, which a renderer backend would
    // normally trigger and NewFrame relies on. The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    io.DisplaySize = {540, 960};
    io.DeltaTime = 1.0f / 60;
    TextMetrics::SetMeasurer(&fonts);
  }
  // The measurer is a pointer to the fixture's fonts member, so it is unset before that member is
  // destroyed. The UI tree goes before the ImGui context.
  void TearDown() override {
    TextMetrics::SetMeasurer(nullptr);
    GRoot::Destroy();
    ImGui::DestroyContext();
  }
  // Leaves the ImGui frame open so the test can inspect the list; pair each call with EndFrame.
  // The list belongs to ImGui and is refilled by the next Build.
  ImDrawList* Build() {
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    drawer.Draw(*GRoot::inst(), dl, 1);
    return dl;
  }
  void EndFrame() { ImGui::EndFrame(); }
  static std::shared_ptr<GGraph> Rect(float x, float y, float w, float h, Color c) {
    auto g = std::make_shared<GGraph>();
    g->DrawRect(w, h, 0, {}, c);
    g->SetXY(x, y);
    return g;
  }

  // Declared before drawer, whose initializer takes its address.
  FontSet fonts;
  UIDrawer drawer{&fonts, nullptr};
};

TEST_F(UIDrawerTest, AlphaAndGreyReachTheVertexColours) {
  auto a = Rect(0, 0, 10, 10, Color{200, 40, 40, 255});
  // Half of 255 is 127.5, which rounds to the 128 expected below. Alpha is set on the child and
  // grey on the parent, so the test also covers grey being inherited.
  a->SetAlpha(0.5f);
  auto parent = std::make_shared<GComponent>();
  parent->SetGrayed(true);
  parent->AddChild(a);
  GRoot::inst()->AddChild(parent);
  ImDrawList* dl = Build();
  ASSERT_GT(dl->VtxBuffer.Size, 0);
  for (const auto& v : dl->VtxBuffer) {
    const unsigned r = v.col & 0xFF, g = (v.col >> 8) & 0xFF, b = (v.col >> 16) & 0xFF;
    const unsigned al = v.col >> 24;
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    EXPECT_TRUE(al == 0 || al == 128) << al;  // ImGui's anti-aliased fringe fades to 0
  }
  EndFrame();
}

TEST_F(UIDrawerTest, HiddenAndTransparentObjectsEmitNothing) {
  auto hidden = Rect(0, 0, 10, 10, Color::White());
  hidden->SetVisible(false);
  auto clear = Rect(0, 0, 10, 10, Color::White());
  clear->SetAlpha(0);
  auto zeroScale = Rect(0, 0, 10, 10, Color::White());
  // Zero on a single axis is enough to leave no area to draw.
  zeroScale->SetScale(0, 1);
  for (auto& o : {GObjectPtr(hidden), GObjectPtr(clear), GObjectPtr(zeroScale)})
    GRoot::inst()->AddChild(o);
  ImDrawList* dl = Build();
  EXPECT_EQ(drawer.stats().objects, 1) << "only the root";
  EXPECT_EQ(drawer.stats().vertices, 0);
  (void)dl;
  EndFrame();
}

TEST_F(UIDrawerTest, ListsClipTheirRows) {
  auto list = std::make_shared<GList>();
  list->SetXY(100, 200);
  list->SetSize(200, 100);
  // Five rows of 50 need 250 units in a list 100 high, so some rows must be cut off.
  for (int i = 0; i < 5; ++i)
    list->AddChild(Rect(0, 0, 200, 50, Color::White()));
  list->ArrangeItems();
  GRoot::inst()->AddChild(list);
  ImDrawList* dl = Build();
  bool sawClip = false;
  for (const auto& cmd : dl->CmdBuffer) {
    // A clip rectangle counts only if something was drawn under it. ClipRect holds two corners,
    // not a size: 100 + 200 = 300 and 200 + 100 = 300.
    if (cmd.ElemCount == 0) continue;
    if (cmd.ClipRect.x == 100 && cmd.ClipRect.y == 200 && cmd.ClipRect.z == 300 &&
        cmd.ClipRect.w == 300) {
      sawClip = true;
    }
  }
  EXPECT_TRUE(sawClip);
  EndFrame();
}

TEST_F(UIDrawerTest, SteadyFramesReuseTheDrawListBuffers) {
  UIPackage::SetAssetsDir(HOOPDROP_SOURCE_ASSETS_DIR);
  GObjectPtr dlg = UIPackage::CreateObjectFromURL("ui://Common/TipDialog");
  ASSERT_NE(dlg, nullptr);
  GRoot::inst()->AddChild(dlg);
  int capacity = 0;
  int vertices = 0;
  for (int frame = 0; frame < 5; ++frame) {
    ImDrawList* dl = Build();
    // Frame 0 grows the buffers. Frame 1 sets the baseline, and the later frames must match it in
    // both capacity and vertex count.
    if (frame == 1) {
      capacity = dl->VtxBuffer.Capacity;
      vertices = dl->VtxBuffer.Size;
    }
    if (frame > 1) {
      EXPECT_EQ(dl->VtxBuffer.Capacity, capacity);
      EXPECT_EQ(dl->VtxBuffer.Size, vertices);
    }
    EndFrame();
  }
  // A nearly empty dialog would make the steady-state checks pass without proving anything.
  EXPECT_GT(vertices, 100);
  if (test::AllocCounter::Enabled()) {
    test::AllocCounter counter;
    for (int frame = 0; frame < 20; ++frame) {
      Build();
      EndFrame();
    }
    EXPECT_EQ(counter.count(), 0) << "a steady frame allocates nothing";
  }
  UIPackage::RemoveAllPackages();
}

TEST_F(UIDrawerTest, MeasuredTextMatchesTheFontAndWraps) {
  TextStyle style;
  style.size = 32;
  const Vec2 one = fonts.Measure("Hoop", style, 0);
  const Vec2 two = fonts.Measure("HoopHoop", style, 0);
  EXPECT_GT(one.x, 40);
  // The tolerance leaves room for rounding of the measured widths.
  EXPECT_NEAR(two.x, one.x * 2, 2);
  EXPECT_FLOAT_EQ(one.y, std::ceil(32 * FontSet::kLineHeight));
  const Vec2 wrapped = fonts.Measure("one two three four five six", style, 120);
  EXPECT_LE(wrapped.x, 120);
  EXPECT_GT(wrapped.y, one.y * 2);
  auto tf = std::make_shared<GTextField>();
  tf->SetFontSize(32);
  tf->SetText("Hoop");
  // Works because SetUp registered the same fonts as the text measurer.
  EXPECT_FLOAT_EQ(tf->width(), one.x) << "auto-sized text takes the measured size";
}

TEST_F(UIDrawerTest, BigTextsInEveryScriptGetAFaceThatHasTheirGlyphs) {
  struct Case {
    const char* text;
    ImWchar probe;
  };
  const Case cases[] = {
      {"Perfect!", 'P'},
      {"\xD0\x9E\xD1\x82\xD0\xBB\xD0\xB8\xD1\x87\xD0\xBD\xD0\xBE", 0x041E},  // Cyrillic
      {"\xD9\x85\xD9\x85\xD8\xAA\xD8\xA7\xD8\xB2", 0x0645},                  // Arabic
      {"\xC3\x93timo \xE2\x82\xAC", 0x00D3},  // Latin-1 and the euro stay on the big face
  };
  for (const Case& c : cases) {
    for (bool bold : {false, true}) {
      for (float size : {16.0f, 56.0f, 72.0f}) {
        ImFont* font = fonts.Pick(size, bold, c.text);
        ASSERT_NE(font, nullptr);
        // The no-fallback lookup is essential: the ordinary one returns a substitute glyph for a
        // missing character, so the check would pass for a face that lacks the script.
        EXPECT_NE(font->FindGlyphNoFallback(c.probe), nullptr)
            << c.text << " bold " << bold << " size " << size;
      }
    }
  }
  // Latin texts keep the sharpest face for their size.
  EXPECT_EQ(fonts.Pick(72, false, "Gold"), fonts.Pick(72, false));
}

}  // namespace
}  // namespace hd
