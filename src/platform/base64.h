// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hd::base64 {

/// Standard Base64 (RFC 4648 alphabet, '=' padding) of arbitrary bytes.
std::string Encode(std::string_view bytes);

/// Strict decode: any character outside the alphabet, bad padding or trailing garbage
/// gives nullopt rather than a partial result.
std::optional<std::string> Decode(std::string_view text);

}  // namespace hd::base64
