// SPDX-License-Identifier: MIT
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace hd {
namespace {

// Each row pairs raw bytes with the expected verdict; `why` is printed on a mismatch, as the bytes
// themselves may not be readable.
TEST(Utf8, AcceptsWellFormedAndRejectsEveryMalformedShape) {
  struct Case {
    // A std::string carries its own length, so "a\0b" built with length 3 keeps its NUL; a bare
    // literal would end after "a".
    std::string bytes;
    bool valid;
    const char* why;
  };
  const Case cases[] = {
      {"", true, "empty"},
      {"{\"gold\":5}", true, "ASCII"},
      {"\xe6\x8e\xa8\xe8\x8d\x90", true, "Chinese"},
      {"\xf0\x9f\x8f\x80", true, "emoji (4 bytes)"},
      {std::string("a\0b", 3), true, "NUL is a valid code point"},
      {"\xff", false, "0xFF never appears"},
      {"\x80", false, "lone continuation byte"},
      {"\xe6\x8e", false, "truncated sequence"},
      {"\xc0\xaf", false, "overlong '/'"},
      {"\xe0\x80\xaf", false, "overlong 3-byte"},
      {"\xed\xa0\x80", false, "surrogate half"},
      {"\xf4\x90\x80\x80", false, "above U+10FFFF"},
      {"\xc3(", false, "bad continuation"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utf8::IsValid(c.bytes), c.valid) << c.why;
}

}  // namespace
}  // namespace hd
