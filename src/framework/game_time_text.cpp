// SPDX-License-Identifier: MIT
#include "framework/game_time_text.h"

#include <charconv>

namespace hd {

// Splits the day clock's comma-joined text into four integers and joins them back; Parse reports
// Ok only after all four parts convert.
GameTimeText::Parsed GameTimeText::Parse(std::string_view text) {
  Parsed parsed;
  std::array<std::string_view, 4> parts;
  size_t count = 0;
  size_t start = 0;
  while (count < parts.size()) {
    const size_t comma = text.find(',', start);
    parts[count++] = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // "1,2,3" leaves the loop with count 3 and returns the initial TooFewParts.
  if (count < parts.size()) return parsed;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), parsed.values[i]);
    // Comparing end refuses trailing characters, as in "12x"; from_chars itself refuses a leading
    // space or plus sign. Numbers read before the failing part stay in values.
    if (part.empty() || ec != std::errc{} || end != part.data() + part.size()) {
      parsed.status = Status::NotInteger;
      return parsed;
    }
  }
  parsed.status = Status::Ok;
  return parsed;
}

std::string GameTimeText::Format(const std::array<int64_t, 4>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text.push_back(',');
    text.append(std::to_string(values[i]));
  }
  return text;
}

}  // namespace hd
