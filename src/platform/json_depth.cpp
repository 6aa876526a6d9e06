/*
 * Measures how deeply a JSON text nests in one pass over its characters, without recursion, so
 * deep input costs no stack here.
 */
#include "platform/json_depth.h"

namespace hd {

size_t JsonNestingDepth(std::string_view text, size_t limit) {
  size_t depth = 0;
  size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped whatever it is: \" does not end the string,
      // while in \\" the quote does.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // With a limit of 2, "[[[[" returns 3 at the third bracket.
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::optional<std::string> JsonDepthProblem(std::string_view text, size_t limit) {
  if (JsonNestingDepth(text, limit) <= limit) return std::nullopt;
  return "nested deeper than " + std::to_string(limit) + " levels";
}

}  // namespace hd
