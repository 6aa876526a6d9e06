#pragma once

#include <string>
#include <string_view>

namespace hd::jni {

// Java's JNI string functions speak "modified UTF-8": U+0000 is the two bytes C0 80, and a code
// point beyond U+FFFF is its UTF-16 surrogate pair with each half written as a three-byte
// sequence (six bytes in all). The game's texts are standard UTF-8.

/// Standard UTF-8 to modified UTF-8. Ill-formed input bytes become U+FFFD, so the result is
/// always acceptable to `NewStringUTF`.
std::string ToModifiedUtf8(std::string_view utf8);

/// Modified UTF-8 (as `GetStringUTFChars` gives it) to standard UTF-8. Surrogate pairs join into
/// one four-byte sequence; a lone surrogate half or an ill-formed sequence becomes U+FFFD.
std::string FromModifiedUtf8(std::string_view modified);

}  // namespace hd::jni
