#pragma once

#include <fribidi.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hd {

/// Puts one line of text into the order it is drawn in, left to right: right-to-left runs
/// (Arabic, Hebrew) reversed, Arabic letters replaced by their joined forms (the presentation
/// forms, which the fonts carry; the fonts themselves do no shaping), mirrored brackets
/// swapped. Left-to-right text passes through untouched and without work.
///
/// Lines, not paragraphs: wrap the logical text first, then turn each line visual, so a
/// wrapped right-to-left paragraph still reads from its first line down. Results are kept per
/// line (FriBidi allocates its runs on every call), so a steady frame, which shows the same
/// lines again, neither allocates nor reorders. Main thread only (one per drawer).
class BidiText {
 public:
  /// Whether `utf8` holds a character of a right-to-left script or an Arabic presentation
  /// form, the only texts that need ToVisual.
  static bool NeedsReordering(std::string_view utf8);

  /// The visual form of the logical line `utf8`. The view stays valid until the next call.
  /// `utf8` itself is returned when it needs no reordering.
  std::string_view ToVisual(std::string_view utf8);

  /// Lines kept before the cache starts again (a language switch changes every line).
  static constexpr size_t kMaxCachedLines = 512;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::string_view Reorder(std::string_view utf8);

  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> _cache;
  std::vector<FriBidiChar> _logical;
  std::vector<FriBidiChar> _visual;
  std::vector<FriBidiLevel> _levels;
  std::string _out;
};

}  // namespace hd
