#include "platform/render/bidi_text.h"

#include <algorithm>

namespace hd {
namespace {

// What FriBidi's Arabic ligatures leave where the second letter of a pair was.
constexpr FriBidiChar kLigatureFill = 0xFEFF;

bool IsRightToLeftCodePoint(uint32_t cp) {
  return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
         (cp >= 0xFE70 && cp <= 0xFEFF);
}

}  // namespace

bool BidiText::NeedsReordering(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan...: U+0590-U+08FF, leads 0xD6-0xE0.
    if (lead >= 0xD6 && lead <= 0xDF) return true;
    // The presentation forms, U+FB1D-U+FEFF: 0xEF 0xAC..0xBB.
    if (lead == 0xEF && i + 2 < utf8.size()) {
      const uint32_t cp = ((lead & 0x0Fu) << 12) |
                          ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      if (IsRightToLeftCodePoint(cp) && cp != kLigatureFill) return true;
    }
    if (lead == 0xE0 && i + 1 < utf8.size() &&
        static_cast<unsigned char>(utf8[i + 1]) < 0xA4) {  // U+0800-U+08FF
      return true;
    }
  }
  return false;
}

std::string_view BidiText::ToVisual(std::string_view utf8) {
  if (!NeedsReordering(utf8) || utf8.size() > 0x7FFFFFF) return utf8;
  if (const auto it = _cache.find(utf8); it != _cache.end()) return it->second;
  if (_cache.size() >= kMaxCachedLines) _cache.clear();
  const std::string_view visual = Reorder(utf8);
  return _cache.emplace(std::string(utf8), std::string(visual)).first->second;
}

std::string_view BidiText::Reorder(std::string_view utf8) {
  // At most one code point per byte; resize keeps the capacity between calls.
  _logical.resize(utf8.size() + 1);
  const FriBidiStrIndex n =
      fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data(),
                                 static_cast<FriBidiStrIndex>(utf8.size()), _logical.data());
  if (n <= 0) return utf8;
  _visual.resize(static_cast<size_t>(n) + 1);
  _levels.resize(static_cast<size_t>(n) + 1);
  // The direction of the line follows its first strong letter, as in a text editor.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  // fribidi_log2vis applies the Unicode bidi algorithm, Arabic joining, shaping into the
  // presentation forms and the lam-alef ligatures.
  if (fribidi_log2vis(_logical.data(), n, &direction, _visual.data(), nullptr, nullptr,
                      _levels.data()) == 0) {
    return utf8;
  }
  const auto end = std::remove(_visual.begin(), _visual.begin() + n, kLigatureFill);
  const auto count = static_cast<FriBidiStrIndex>(end - _visual.begin());
  _out.resize(static_cast<size_t>(count) * 4 + 1);
  const FriBidiStrIndex bytes =
      fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, _visual.data(), count, _out.data());
  return std::string_view(_out.data(), static_cast<size_t>(std::max(0, bytes)));
}

}  // namespace hd
