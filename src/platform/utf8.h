// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hd::utf8 {

/// True when `bytes` is well-formed UTF-8: no stray continuation bytes, no truncated or
/// overlong sequences, no surrogates and nothing above U+10FFFF.
bool IsValid(std::string_view bytes);

}  // namespace hd::utf8
