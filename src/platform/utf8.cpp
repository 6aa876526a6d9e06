// SPDX-License-Identifier: MIT
#include "platform/utf8.h"

#include <cstdint>

namespace hd::utf8 {

// Decodes one sequence at a time: the lead byte sets the length, its own payload bits and the
// smallest code point allowed at that length, then each following byte adds six bits. An empty
// view is valid.
bool IsValid(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    int length = 0;
    uint32_t codePoint = 0;
    uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
      return false;  // continuation byte without a lead, or 0xF8..0xFF
    }
    // Must come before the loop, which would otherwise read past the end of a truncated sequence.
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    // For example, C0 AF decodes to 0x2F, below the two-byte minimum of 0x80.
    if (codePoint < smallest) return false;                        // overlong
    if (codePoint > 0x10FFFF) return false;                        // beyond Unicode
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;  // surrogate halves
    p += length;
  }
  return true;
}

}  // namespace hd::utf8
