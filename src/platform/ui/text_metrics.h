// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/math.h"

namespace hd {

struct TextStyle {
  float size = 24;
  bool bold = false;
  float letterSpacing = 0;
  /// Extra pixels between lines.
  float lineSpacing = 0;
};

/// Measures laid-out text. The renderer installs one that matches what it draws; without it a
/// fixed-advance estimate is used, so layout works headless and stays deterministic in tests.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  /// Size of `text` in `style`, wrapped at `wrapWidth` when it is > 0. '\n' breaks lines.
  virtual Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth) = 0;
};

class TextMetrics {
 public:
  /// Not owned; null restores the estimate.
  static void SetMeasurer(ITextMeasurer* measurer) { s_measurer = measurer; }
  static ITextMeasurer* measurer() { return s_measurer; }
  static Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0);
  /// The estimate: every code point advances 0.55 × size, lines are 1.2 × size apart.
  static Vec2 Estimate(std::string_view text, const TextStyle& style, float wrapWidth);
  /// Number of UTF-8 code points (continuation bytes not counted).
  static size_t CodePointCount(std::string_view text);

 private:
  static inline ITextMeasurer* s_measurer = nullptr;
};

}  // namespace hd
