#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text_metrics.h"

struct ImFont;
struct ImFontAtlas;

namespace hd {

/// One laid-out line of a text: a byte range and its width.
struct LineSpan {
  size_t begin = 0, end = 0;
  float width = 0;
};

/// The DejaVu faces at several sizes in an ImGui font atlas, and text layout that matches what
/// is drawn (it is installed as the UI's text measurer). Main thread only.
class FontSet final : public ITextMeasurer {
 public:
  /// Debian's fonts-dejavu-core: where the faces are looked for when fontconfig does not know
  /// them.
  static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

  /// Adds the faces to `atlas`, which must not be built yet: DejaVu Sans as fontconfig finds it,
  /// else from `fontDir`. When neither has it, an error is logged and ImGui's built-in font
  /// stands in (ASCII only, one size).
  bool Load(ImFontAtlas* atlas, const std::string& fontDir = kDefaultFontDir);
  bool loaded() const { return !_regular.empty(); }

  /// The face to draw `pixelSize` with: the smallest base size not below it, else the largest.
  ImFont* Pick(float pixelSize, bool bold) const;
  /// The same, for drawing `text`: a text outside Latin-1 gets the largest face that carries
  /// every script, scaled.
  ImFont* Pick(float pixelSize, bool bold, std::string_view text) const;

  /// Splits `text` into lines at '\n' and, when `wrapWidth` > 0, at word boundaries. `out` is
  /// cleared first and reused, so a steady frame allocates nothing.
  void LayoutLines(std::string_view text, float size, bool bold, float letterSpacing,
                   float wrapWidth, std::vector<LineSpan>& out) const;
  /// Width of a single line (no wrapping).
  float LineWidth(std::string_view text, float size, bool bold, float letterSpacing) const;
  float LineHeight(float size) const { return size * kLineHeight; }

  Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth) override;

  static constexpr float kLineHeight = 1.2f;

 private:
  struct Face {
    float size;
    ImFont* font;
    /// Carries every script of the game, not only Latin.
    bool full;
  };
  std::vector<Face> _regular;
  std::vector<Face> _bold;
  ImFont* _fallback = nullptr;
  mutable std::vector<LineSpan> _scratch;
};

}  // namespace hd
