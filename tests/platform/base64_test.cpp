// SPDX-License-Identifier: MIT
#include "platform/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace hd {
namespace {

// Checks Base64 encoding and decoding against fixed pairs, by round trips over growing input, and
// by text the decoder must refuse. Each fixed pair is used in both directions; its bytes pass as a
// C string, so they cannot contain a zero byte.
struct RoundTripCase {
  const char* bytes;
  const char* text;
};

TEST(Base64, EncodesAndDecodesStandardAlphabetWithPadding) {
  const RoundTripCase cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"1555100000,0,0,0", "MTU1NTEwMDAwMCwwLDAsMA=="},
      {"\xff\xfe?>", "//4/Pg=="},  // the two symbols of the standard alphabet
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64::Encode(c.bytes), c.text) << c.bytes;
    auto decoded = base64::Decode(c.text);
    ASSERT_TRUE(decoded.has_value()) << c.text;
    EXPECT_EQ(*decoded, c.bytes);
  }
}

// The encoder is our own and the decoder libsodium's: every length and every tail must meet.
TEST(Base64, EveryLengthRoundTripsThroughTheStrictDecoder) {
  std::string bytes;
  uint32_t state = 12345;
  for (int length = 0; length <= 300; ++length) {
    const std::string text = base64::Encode(bytes);
    // Each started group of 3 bytes becomes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4) << length;
    auto decoded = base64::Decode(text);
    ASSERT_TRUE(decoded.has_value()) << length << ": " << text;
    EXPECT_EQ(*decoded, bytes) << length;
    // Unsigned overflow wraps, so the sequence is the same on each run. The top byte is taken
    // because the low bits of such a generator repeat quickly.
    state = state * 1664525u + 1013904223u;
    bytes.push_back(static_cast<char>(state >> 24));
  }
}

TEST(Base64, RejectsMalformedText) {
  for (const char* bad : {"Zg=", "Z", "Zm9v!", "Zm9v Zm9v", "-_8=", "Zg==Zg==", "Zm9vZg==x"}) {
    EXPECT_FALSE(base64::Decode(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace hd
