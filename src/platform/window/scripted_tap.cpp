// SPDX-License-Identifier: MIT
#include "platform/window/scripted_tap.h"

#include <charconv>
#include <cmath>

namespace hd {
namespace {

// Turns text such as "270,800@30" into a ScriptedTap by cutting it at the first comma and the
// first @, then parsing each piece to its last character, so an empty piece, a blank or trailing
// text rejects the whole tap.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<ScriptedTap> ParseScriptedTap(std::string_view text) {
  const size_t comma = text.find(',');
  const size_t at = text.find('@');
  if (comma == std::string_view::npos || at == std::string_view::npos || at < comma)
    return std::nullopt;
  ScriptedTap tap;
  if (!ParseWhole(text.substr(0, comma), tap.x) ||
      !ParseWhole(text.substr(comma + 1, at - comma - 1), tap.y) ||
      !ParseWhole(text.substr(at + 1), tap.frame))
    return std::nullopt;
  // from_chars reads "inf" and "nan" as valid floats, so such coordinates get past ParseWhole and
  // have to be refused here.
  if (tap.frame < 0 || !std::isfinite(tap.x) || !std::isfinite(tap.y)) return std::nullopt;
  return tap;
}

}  // namespace hd
