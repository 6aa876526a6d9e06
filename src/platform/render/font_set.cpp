/*
 * Loads the UI faces at several sizes into an ImGui atlas, chooses a face for a text and size, and
 * lays text out in lines. Load fills the two face lists once, and the other methods read them.
 * Measuring goes through LayoutLines and LineWidth, which choose their face with the same Pick
 * that drawing can use, so measured and drawn widths agree. Until Load has run there is no face,
 * and widths come out as 0.
 */
#include "platform/render/font_set.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log.h"
#include "platform/render/font_lookup.h"
#include "platform/ui/text_metrics.h"

namespace hd {
namespace {

// Latin, Latin-1, Latin Extended, Greek, Cyrillic, Arabic (with its presentation forms, as
// DejaVu has no shaping), general punctuation, currency signs, arrows and geometric shapes:
// what the game's languages and symbols need from DejaVu.
const ImWchar kFullRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x0600,
                               0x06FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190, 0x21FF,
                               0x25A0, 0x25FF, 0xFB50, 0xFDFF, 0xFE70, 0xFEFF, 0};
// Big sizes only carry Latin to keep the atlas small; texts in other scripts scale up the
// largest full face instead (see Pick).
const ImWchar kLatinRanges[] = {0x0020, 0x00FF, 0x20A0, 0x20CF, 0};

// Whether every character of `text` is in the Latin-only faces (U+0020-U+00FF and the
// currency signs). Bytes that do not decode count as not Latin: the full faces draw them.
bool LatinOnly(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the number of following bytes, and the mask keeps its payload bits. For
    // the euro sign E2 82 AC, extra is 2 and the mask 0x0F, so cp goes 0x2, 0x82, 0x20AC, which is
    // in the currency range.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // A stray continuation byte (0x80 to 0xBF) or a sequence cut off by the end of the text ends
    // the scan here, before any read past the end.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (!(cp < 0x100 || (cp >= 0x20A0 && cp <= 0x20CF))) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

struct FaceSpec {
  float size;
  bool bold;
  bool full;
};
// Within each weight the sizes must ascend and the full faces come first, because both Pick
// methods stop at the first face that is big enough.
constexpr FaceSpec kFaces[] = {
    {16, false, true},  {24, false, true}, {32, false, true}, {48, false, false},
    {72, false, false}, {24, true, true},  {36, true, true},  {56, true, false},
};

}  // namespace

bool FontSet::Load(ImFontAtlas* atlas, const std::string& fontDir) {
  const FontFiles files = FindUiFonts(fontDir);
  const std::string& regular = files.regular;
  const std::string& bold = files.bold;
  const bool haveRegular = !regular.empty();
  const bool haveBold = !bold.empty();
  if (!haveRegular) {
    log::Error("Fonts: DejaVu Sans is neither known to fontconfig nor in '" + fontDir +
               "' (install fonts-dejavu-core); using ImGui's built-in font");
    _fallback = atlas->AddFontDefault();
    return false;
  }
  for (const auto& f : kFaces) {
    // Without a bold file the bold sizes are still loaded, drawn from the regular file.
    const std::string& file = f.bold && haveBold ? bold : regular;
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    ImFont* font =
        atlas->AddFontFromFileTTF(file.c_str(), f.size, &cfg, f.full ? kFullRanges : kLatinRanges);
    if (!font) continue;
    (f.bold ? _bold : _regular).push_back({f.size, font, f.full});
  }
  if (_regular.empty()) {
    _fallback = atlas->AddFontDefault();
    return false;
  }
  // Reached when no bold size could be added; bold text then uses the regular list.
  if (_bold.empty()) _bold = _regular;
  _fallback = _regular.front().font;
  return true;
}

ImFont* FontSet::Pick(float pixelSize, bool bold) const {
  const auto& faces = bold ? _bold : _regular;
  if (faces.empty()) return _fallback;
  // Bold text at 30 px gets the 36 px face, and regular text at 80 px falls through to the 72 px
  // one.
  for (const auto& f : faces) {
    if (f.size >= pixelSize) return f.font;
  }
  return faces.back().font;
}

ImFont* FontSet::Pick(float pixelSize, bool bold, std::string_view text) const {
  if (LatinOnly(text)) return Pick(pixelSize, bold);
  const auto& faces = bold ? _bold : _regular;
  ImFont* best = nullptr;
  for (const auto& f : faces) {
    // `best` trails the loop, so running out of full faces leaves the largest. Regular Cyrillic
    // text at 60 px ends with the 32 px face, scaled up.
    if (!f.full) continue;
    best = f.font;
    if (f.size >= pixelSize) break;
  }
  return best != nullptr ? best : Pick(pixelSize, bold);
}

float FontSet::LineWidth(std::string_view text, float size, bool bold, float letterSpacing) const {
  ImFont* font = Pick(size, bold, text);
  if (!font || text.empty()) return 0;
  const float w = font->CalcTextSizeA(size, 1e9f, 0, text.data(), text.data() + text.size()).x;
  const auto glyphs = static_cast<float>(TextMetrics::CodePointCount(text));
  // Spacing goes between glyphs, not after the last one: five code points with a spacing of 2 add
  // 8.
  return w + letterSpacing * std::max(0.0f, glyphs - 1);
}

void FontSet::LayoutLines(std::string_view text, float size, bool bold, float letterSpacing,
                          float wrapWidth, std::vector<LineSpan>& out) const {
  out.clear();
  ImFont* font = Pick(size, bold, text);
  const char* base = text.data();
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    const size_t lineEnd = nl == std::string_view::npos ? text.size() : nl;
    size_t pos = start;
    // The body runs at least once, so an empty line still gets a span: "a\n\nb" gives three, and
    // an empty text gives one.
    do {
      size_t end = lineEnd;
      if (wrapWidth > 0 && font && pos < lineEnd) {
        // ImGui wraps in units of the face's base size, so text at 18 px in the 24 px face passes
        // a scale of 0.75.
        const float scale = size / font->FontSize;
        const char* brk = font->CalcWordWrapPositionA(scale, base + pos, base + lineEnd, wrapWidth);
        end = static_cast<size_t>(brk - base);
        // A single glyph wider than the line still has to go somewhere.
        if (end <= pos) end = std::min(lineEnd, pos + 1);
      }
      // Spaces at the end of a line are left out of its span and its width.
      size_t trimmed = end;
      while (trimmed > pos && base[trimmed - 1] == ' ')
        --trimmed;
      out.push_back(
          {pos, trimmed, LineWidth(text.substr(pos, trimmed - pos), size, bold, letterSpacing)});
      pos = end;
      // Spaces at a wrap point are swallowed, so the next line starts with a word and trailing
      // spaces do not make a line of their own.
      while (pos < lineEnd && base[pos] == ' ' && wrapWidth > 0)
        ++pos;
    } while (pos < lineEnd);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

Vec2 FontSet::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
  LayoutLines(text, style.size, style.bold, style.letterSpacing, wrapWidth, _scratch);
  float w = 0;
  for (const auto& l : _scratch)
    w = std::max(w, l.width);
  const auto lines = static_cast<float>(_scratch.size());
  // Line spacing counts between lines only: three lines of size 20 with a spacing of 4 are 3 × 24
  // + 2 × 4 = 80 high.
  const float h = lines * LineHeight(style.size) + std::max(0.0f, lines - 1) * style.lineSpacing;
  return {std::ceil(w), std::ceil(h)};
}

}  // namespace hd
