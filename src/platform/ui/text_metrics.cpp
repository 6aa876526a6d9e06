// SPDX-License-Identifier: MIT
#include "platform/ui/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace hd {

size_t TextMetrics::CodePointCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) {
    // Bytes of the form 10xxxxxx continue a character, so "é" (C3 A9) counts once.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

Vec2 TextMetrics::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
  if (s_measurer) return s_measurer->Measure(text, style, wrapWidth);
  return Estimate(text, style, wrapWidth);
}

Vec2 TextMetrics::Estimate(std::string_view text, const TextStyle& style, float wrapWidth) {
  const float advance = style.size * 0.55f + style.letterSpacing;
  const float lineHeight = style.size * 1.2f;
  float maxWidth = 0;
  int lines = 0;
  size_t start = 0;
  while (true) {
    // The part after the last '\n' is still a line, so empty text measures one line high and "a\n"
    // two.
    const size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    float w = static_cast<float>(CodePointCount(line)) * advance;
    int wrapped = 1;
    if (wrapWidth > 0 && w > wrapWidth && advance > 0) {
      // At least one code point goes on each line, which keeps the division below away from zero.
      // At size 24 without letter spacing the advance is 13.2: 20 code points wrapped at 100 get 7
      // per line, so 3 lines and a width of 92.4, returned as 93.
      const float perLine = std::max(1.0f, std::floor(wrapWidth / advance));
      const float count = static_cast<float>(CodePointCount(line));
      wrapped = static_cast<int>(std::ceil(count / perLine));
      w = std::min(w, perLine * advance);
    }
    maxWidth = std::max(maxWidth, w);
    lines += wrapped;
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  const float h = static_cast<float>(lines) * lineHeight +
                  static_cast<float>(std::max(0, lines - 1)) * style.lineSpacing;
  return {std::ceil(maxWidth), std::ceil(h)};
}

}  // namespace hd
