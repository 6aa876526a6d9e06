/*
 * Runs the converters between standard UTF-8 and JNI's modified UTF-8 as plain string functions,
 * without a VM. One table of well-formed pairs serves both directions, so each entry must convert
 * exactly there and back. Ill-formed input has a table per direction, because a three-byte
 * surrogate half is an error in standard UTF-8 but half of a valid pair in the modified form.
 */
#include "platform/jni/modified_utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hd::jni {
namespace {

struct Case {
  const char* name;
  std::string utf8;
  std::string modified;
};

// Both directions of the same pairs.
const std::vector<Case>& RoundTrips() {
  // U+1F600 less 0x10000 is 0xF600, which splits into the halves 0xD83D and 0xDE00, written as ED
  // A0 BD and ED B8 80.
  static const std::vector<Case> cases = {
      {"empty", "", ""},
      {"ascii", "eid", "eid"},
      {"NUL is two bytes", std::string("a\0b", 3),
       "a\xC0\x80"
       "b"},
      {"two bytes", "\xC3\xA7", "\xC3\xA7"},
      {"three bytes", "\xE4\xB8\xAD", "\xE4\xB8\xAD"},
      {"U+FFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
      {"U+10000 is a six-byte pair", "\xF0\x90\x80\x80", "\xED\xA0\x80\xED\xB0\x80"},
      {"emoji", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
      {"mixed",
       "a\xF0\x9F\x8F\x80"
       "b",
       "a\xED\xA0\xBC\xED\xBF\x80"
       "b"},
  };
  return cases;
}

TEST(ModifiedUtf8Test, ConvertsBothWays) {
  for (const Case& c : RoundTrips()) {
    EXPECT_EQ(ToModifiedUtf8(c.utf8), c.modified) << c.name;
    EXPECT_EQ(FromModifiedUtf8(c.modified), c.utf8) << c.name;
  }
}

TEST(ModifiedUtf8Test, IllFormedInputBecomesReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Bad {
    const char* name;
    std::string input;
    std::string expected;
  };
  // One U+FFFD replaces a whole broken sequence, not each byte: E4 B8 cut off at the end gives
  // one, and so does ED A0 80.
  const std::vector<Bad> toModified = {
      {"stray continuation",
       "a\x80"
       "b",
       "a" + fffd + "b"},
      {"invalid lead", "\xFF", fffd},
      {"truncated at the end", "a\xE4\xB8", "a" + fffd},
      {"truncated before ascii",
       "\xE4"
       "b",
       fffd + "b"},
      {"overlong", "\xC0\xAF", fffd},
      {"encoded surrogate", "\xED\xA0\x80", fffd},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd},
  };
  for (const Bad& c : toModified)
    EXPECT_EQ(ToModifiedUtf8(c.input), c.expected) << c.name;

  // An unpaired half gives one U+FFFD for its three bytes, but F0 9F 98 80 gives four, one per
  // byte.
  const std::vector<Bad> fromModified = {
      {"lone high half",
       "\xED\xA0\x80"
       "a",
       fffd + "a"},
      {"lone low half", "\xED\xB0\x80", fffd},
      {"high half at the end", "a\xED\xA0\xBD", "a" + fffd},
      {"two high halves", "\xED\xA0\x80\xED\xA0\x80", fffd + fffd},
      {"four-byte form is not modified UTF-8", "\xF0\x9F\x98\x80", fffd + fffd + fffd + fffd},
  };
  for (const Bad& c : fromModified)
    EXPECT_EQ(FromModifiedUtf8(c.input), c.expected) << c.name;
}

}  // namespace
}  // namespace hd::jni
