#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// The deepest nesting of arrays and objects every JSON text the game reads may have: saved
/// records, scene and prefab files, UI packages, the language table, the sound index, the
/// tuning and the SDK's values. Real files nest fewer than 20 levels; the libraries that
/// print and walk a document recurse once per level, so a hostile file nested 100,000 deep
/// would otherwise exhaust the stack.
inline constexpr size_t kMaxJsonDepth = 128;

/// Nesting depth of the arrays and objects in `text`, counted without parsing (brackets in
/// strings do not count); stops counting once past `limit`.
size_t JsonNestingDepth(std::string_view text, size_t limit = kMaxJsonDepth);

/// The error for a text nested deeper than `limit` ("nested deeper than 128 levels"), or
/// nullopt when it is within the limit.
std::optional<std::string> JsonDepthProblem(std::string_view text, size_t limit = kMaxJsonDepth);

}  // namespace hd
