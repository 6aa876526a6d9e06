// SPDX-License-Identifier: MIT
#include "redeem/diamond_text_replace.h"

#include <set>
#include <string>

#include "redeem/diamond_icon_manager.h"
#include "services/language_mgr.h"

namespace hd {

namespace {

using Word = DiamondTextReplace::Word;

// Special forms first, so the general rules below do not cut them in half.
constexpr Word kRule1[] = {
    {"in", "berlianmu", "token"},
    {"ru", "бриллиантов", "жетон"},
    {"de", "Diamanten", "Token"},
};
// The later Russian rows look for "алмаз", "Алмазов" and "АЛМАЗ", and matching is case-sensitive,
// so none of them would catch this capitalised form.
constexpr Word kRule2[] = {{"ru", "Алмазы", "жетон"}};
// Plural lower case.
constexpr Word kRule3[] = {
    {"en", "diamonds", "token"},  {"es", "diamantes", "token"}, {"pt", "diamantes", "token"},
    {"ms", "berlian", "token"},   {"in", "berlian", "token"},   {"hi", "डायमंड", "टोकन"},
    {"th", "เพชร", "สัญลักษณ์"},     {"vi", "kim cương", "Sắc"},   {"ru", "алмаз", "жетон"},
    {"de", "diamants", "token"},  {"fr", "diamants", "jetons"}, {"ko", "다이아몬드", "토큰"},
    {"ja", "ダイヤ", "トークン"},
};
// Singular lower case.
constexpr Word kRule4[] = {
    {"en", "diamond", "token"},   {"es", "diamante", "token"}, {"pt", "diamante", "token"},
    {"ms", "berlian", "token"},   {"in", "berlian", "token"},  {"hi", "डायमंड", "टोकन"},
    {"th", "เพชร", "สัญลักษณ์"},     {"vi", "kim cương", "Sắc"},  {"ru", "алмаз", "жетон"},
    {"de", "diamant", "token"},   {"fr", "diamant", "jetons"}, {"ko", "다이아몬드", "토큰"},
    {"ja", "ダイヤ", "トークン"},
};
// Capitalised.
constexpr Word kRule5[] = {
    {"en", "Diamond", "Token"},   {"es", "Diamantes", "Token"}, {"pt", "Diamantes", "Token"},
    {"ms", "Berlian", "Token"},   {"in", "Berlian", "Token"},   {"hi", "डायमंड", "Token"},
    {"th", "เพชร", "สัญลักษณ์"},     {"vi", "Kim cương", "Sắc"},   {"ru", "Алмазов", "жетон"},
    {"de", "Diamanten", "Token"}, {"fr", "Diamants", "Jetons"}, {"ko", "다이아몬드가", "토큰"},
    {"ja", "ダイヤ", "トークン"},
};
// Upper case.
constexpr Word kRule6[] = {
    {"en", "DIAMOND", "TOKEN"},   {"es", "DIAMANTE", "TOKEN"}, {"pt", "DIAMANTE", "TOKEN"},
    {"ms", "BERLIAN", "TOKEN"},   {"in", "BERLIAN", "TOKEN"},  {"hi", "डायमंड", "TOKEN"},
    {"th", "เพชร", "สัญลักษณ์"},     {"vi", "KIM CƯƠNG", "Sắc"},  {"ru", "АЛМАЗ", "жетон"},
    {"de", "DIAMANT", "TOKEN"},   {"fr", "DIAMANT", "JETONS"}, {"ko", "다이아몬드", "토큰"},
    {"ja", "ダイヤ", "トークン"},
};
// Singular lower case again (Korean: with the trailing space).
constexpr Word kRule7[] = {
    {"en", "diamond", "token"},   {"es", "diamante", "token"}, {"pt", "diamante", "token"},
    {"ms", "berlian", "token"},   {"in", "berlian", "token"},  {"hi", "डायमंड", "टोकन"},
    {"th", "เพชร", "สัญลักษณ์"},     {"vi", "kim cương", "Sắc"},  {"ru", "алмаз", "жетон"},
    {"de", "diamant", "token"},   {"fr", "diamant", "jetons"}, {"ko", "다이아몬드 ", "토큰"},
    {"ja", "ダイヤ", "トークン"},
};

// Edits the text in place from left to right, resuming each search just behind the last
// replacement.
void ReplaceAll(std::string& text, std::string_view search, std::string_view replace) {
  // An empty search string is found at every position, so the loop below would never finish.
  if (search.empty()) return;
  size_t pos = 0;
  while ((pos = text.find(search, pos)) != std::string::npos) {
    text.replace(pos, search.size(), replace);
    // Skipping the inserted text keeps a replacement that contains its own search word from being
    // matched again. In "diamonds diamonds" the first hit at 0 leaves "token diamonds", the search
    // resumes at 5 and the next hit is at 6.
    pos += replace.size();
  }
}

}  // namespace

// The pointer carries no length, so count must be the size of the array behind it. Within a row
// the words are applied in array order.
void DiamondTextReplace::RefreshConfigText(const Word* words, size_t count) {
  LanguageMgr& languages = LanguageMgr::Instance();
  // Keys joined by '#' share one row: rewrite each row once.
  std::set<LanguageMgr::Row*> rows;
  for (auto& [key, row] : languages.languageConfig())
    rows.insert(row);
  // The set is ordered by address, so rows come in no meaningful order. That does not matter,
  // because no row's result depends on another row.
  for (LanguageMgr::Row* row : rows) {
    for (size_t i = 0; i < count; ++i) {
      const Word& word = words[i];
      if (!languages.IsSupported(word.language)) continue;
      // Looking the language up with find leaves a row without that language unchanged, where
      // operator[] would add an empty text to it.
      auto text = row->find(word.language);
      if (text == row->end()) continue;
      ReplaceAll(text->second, word.search, word.replace);
    }
  }
}

// The order of the passes is part of the result, since each one works on the text left by the one
// before.
void DiamondTextReplace::RefreshText() {
  if (DiamondIconManager::useDefaultIcon()) return;
  // Must precede the "berlian" rows: "berlianmu" becomes "token" here, but would end up as
  // "tokenmu" if the shorter word were replaced first.
  RefreshConfigText(kRule1, std::size(kRule1));
  RefreshConfigText(kRule2, std::size(kRule2));
  // Plurals go before singulars. With kRule4 first, "diamonds" would turn into "tokens" and this
  // pass would no longer find it.
  RefreshConfigText(kRule3, std::size(kRule3));
  RefreshConfigText(kRule4, std::size(kRule4));
  RefreshConfigText(kRule5, std::size(kRule5));
  RefreshConfigText(kRule6, std::size(kRule6));
  RefreshConfigText(kRule7, std::size(kRule7));
  // Done once, after the last pass, so the texts on screen are never refreshed from a
  // half-converted table.
  LanguageMgr::Instance().ReapplyAllText();
}

}  // namespace hd
