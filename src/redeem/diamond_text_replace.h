// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hd {

/// Rewrites the currency words of the language table for a game with its own currency look:
/// "diamonds" becomes "token" (and its equivalents) in every supported language, in place in
/// the table, then the shown texts are refreshed. Nothing while the default look is used.
/// Running it again finds nothing left to replace. Main thread only.
class DiamondTextReplace {
 public:
  static void RefreshText();
  /// Replaces every occurrence of the language's search word by its replacement in every
  /// entry of the table (case-sensitive plain text).
  struct Word {
    std::string_view language;
    std::string_view search;
    std::string_view replace;
  };
  static void RefreshConfigText(const Word* words, size_t count);
};

}  // namespace hd
