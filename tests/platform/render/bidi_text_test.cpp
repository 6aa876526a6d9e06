/*
 * Tests that right-to-left text reaches the screen in visual order, first through BidiText alone
 * and then through the drawer. The plain tests pass UTF-8 to ToVisual and compare code points, and
 * also cover the pass-through, malformed input and repeated calls. The fixture at the end draws a
 * text field into an ImGui draw list and maps its quads back to code points, so it also depends on
 * the font holding the joined letter forms.
 */
#include "platform/render/bidi_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/font_set.h"
#include "platform/render/ui_drawer.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_clock.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

using ::testing::ElementsAreArray;

// A code point takes at least one byte, so the byte count bounds the output: three joined forms of
// three bytes each need 3 of the 10 slots. The extra slot keeps the buffer non-empty for empty
// input.
std::vector<uint32_t> CodePoints(std::string_view utf8) {
  std::vector<FriBidiChar> out(utf8.size() + 1);
  const FriBidiStrIndex n = fribidi_charset_to_unicode(
      FRIBIDI_CHAR_SET_UTF8, utf8.data(), static_cast<FriBidiStrIndex>(utf8.size()), out.data());
  return {out.begin(), out.begin() + n};
}

struct VisualCase {
  const char* name;
  const char* logical;
  // In screen order from the left. It can be shorter than the logical text, as when lam and alef
  // merge into one entry.
  std::vector<uint32_t> visual;
};

// "salam": seen, lam, alef, meem. Drawn right to left: meem alone, lam-alef as its final
// ligature, seen in its initial form. "marhaba": every letter in its joined form, reversed.
const VisualCase kVisualCases[] = {
    {"ArabicWordIsJoinedAndReversed", "سلام", {0xFEE1, 0xFEFC, 0xFEB3}},
    {"EveryJoiningFormAppears", "مرحبا", {0xFE8E, 0xFE92, 0xFEA3, 0xFEAE, 0xFEE3}},
    {"LatinAroundArabicKeepsItsOrder",
     "ab سلام cd",
     {'a', 'b', ' ', 0xFEE1, 0xFEFC, 0xFEB3, ' ', 'c', 'd'}},
    {"ArabicLineKeepsLatinWordsReadable", "سلام ab", {'a', 'b', ' ', 0xFEE1, 0xFEFC, 0xFEB3}},
    {"DigitsInArabicStayLeftToRight", "رقم 12", {'1', '2', ' ', 0xFEE2, 0xFED7, 0xFEAD}},
    {"HebrewIsReversedWithoutShaping", "שלום", {0x05DD, 0x05D5, 0x05DC, 0x05E9}},
};

TEST(BidiTextTest, LinesComeOutInVisualOrder) {
  BidiText bidi;
  for (const VisualCase& c : kVisualCases) {
    EXPECT_THAT(CodePoints(bidi.ToVisual(c.logical)), ElementsAreArray(c.visual)) << c.name;
  }
}

TEST(BidiTextTest, LeftToRightTextIsReturnedAsItIs) {
  BidiText bidi;
  for (const char* text : {"", "Hello, world", "Olá ação", "Привет", "1 234,50 €"}) {
    const std::string_view in(text);
    EXPECT_FALSE(BidiText::NeedsReordering(in)) << text;
    // Comparing addresses shows that the input itself comes back; equal text would not rule out a
    // copy.
    EXPECT_EQ(bidi.ToVisual(in).data(), in.data()) << text;
  }
}

TEST(BidiTextTest, BrokenUtf8NeverCrashes) {
  BidiText bidi;
  // These letters take two bytes each, so three bytes keep the first whole and stop after the lead
  // byte of the second. The other inputs also end inside a sequence. No result is checked, only
  // that the call returns.
  const std::string cut = std::string("سلام").substr(0, 3);
  for (const std::string& text : {cut, std::string("\xD8"), std::string("\xEF\xBB")}) {
    (void)bidi.ToVisual(text);
  }
}

TEST(BidiTextTest, ASteadyFrameAllocatesNothing) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "no allocation counter in this build";
  BidiText bidi;
  (void)bidi.ToVisual("مرحبا بكم");
  (void)bidi.ToVisual("مرحبا بكم في اللعبة");
  // Starts after the warm-up calls, the second of which is longer than the measured text, so
  // buffers kept inside bidi have already grown enough.
  test::AllocCounter counter;
  for (int i = 0; i < 100; ++i)
    (void)bidi.ToVisual("مرحبا بكم");
  EXPECT_EQ(counter.count(), 0);
}

/// The drawer's glyph quads for an Arabic text field, matched back to the font's glyphs by
/// their texture coordinates, left to right on screen.
class BidiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root and the clock are global, so whatever an earlier test left in them has to go first.
    GRoot::Destroy();
    UIClock::Clear();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ASSERT_TRUE(fonts.Load(io.Fonts)) << "install fonts-dejavu-core";
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    // The pixels are not used. The call builds the font atlas, which has to exist before NewFrame
    // and fixes the texture coordinates that DrawnGlyphs compares.
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    io.DisplaySize = {540, 960};
    io.DeltaTime = 1.0f / 60;
    TextMetrics::SetMeasurer(&fonts);
  }
  void TearDown() override {
    // The measurer points at fonts, a member that dies with this fixture, so it is unset before
    // anything else.
    TextMetrics::SetMeasurer(nullptr);
    GRoot::Destroy();
    ImGui::DestroyContext();
  }

  /// The code points drawn, in screen order from the left.
  std::vector<uint32_t> DrawnGlyphs(const std::string& text, float size) {
    auto tf = std::make_shared<GTextField>();
    tf->SetText(text);
    tf->SetFontSize(size);
    tf->SetSize(400, 60);
    // The field stays under the root, so a second call in the same test draws the earlier text
    // too. Only quads matching the font picked below are counted.
    GRoot::inst()->AddChild(tf);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    drawer.Draw(*GRoot::inst(), dl, 1);
    const ImFont* font = fonts.Pick(size, false, text);
    std::vector<std::pair<float, uint32_t>> found;
    // Each glyph is one quad: four vertices, its first at the glyph's top-left texel.
    for (int i = 0; i + 3 < dl->VtxBuffer.Size; i += 4) {
      const ImDrawVert& v = dl->VtxBuffer[i];
      for (const ImFontGlyph& g : font->Glyphs) {
        // Exact float comparison relies on the drawer passing the glyph's coordinates through
        // unchanged.
        if (g.Visible && g.U0 == v.uv.x && g.V0 == v.uv.y) {
          found.emplace_back(v.pos.x, g.Codepoint);
          break;
        }
      }
    }
    ImGui::EndFrame();
    // Pairs sort by x first, so the result follows screen position and not the order of drawing.
    std::sort(found.begin(), found.end());
    std::vector<uint32_t> order;
    for (const auto& [x, cp] : found)
      order.push_back(cp);
    return order;
  }

  // Declared before drawer, which holds a pointer to it: members are built in this order and
  // destroyed in reverse.
  FontSet fonts;
  UIDrawer drawer{&fonts, nullptr};
};

TEST_F(BidiDrawTest, AnArabicWordIsDrawnJoinedFromTheRight) {
  EXPECT_THAT(DrawnGlyphs("سلام", 24), ElementsAreArray({0xFEE1u, 0xFEFCu, 0xFEB3u}));
  EXPECT_THAT(DrawnGlyphs("مرحبا", 32),
              ElementsAreArray({0xFE8Eu, 0xFE92u, 0xFEA3u, 0xFEAEu, 0xFEE3u}));
}

}  // namespace
}  // namespace hd
