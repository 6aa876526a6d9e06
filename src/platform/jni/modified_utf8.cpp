#include "platform/jni/modified_utf8.h"

#include <cstdint>

namespace hd::jni {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSurrogate(uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

void AppendThreeBytes(std::string& out, uint32_t unit) {
  out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
  out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
}

/// Standard UTF-8 of one scalar value (never a surrogate).
void AppendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    AppendThreeBytes(out, codePoint);
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

/// Decodes one sequence of up to `maxLength` bytes at `p` (1..4 for UTF-8, 1..3 for modified
/// UTF-8). Returns the bytes used (at least 1) and sets `codePoint`, or U+FFFD when ill-formed.
/// `allowSurrogates` lets a three-byte sequence carry a surrogate half (modified UTF-8);
/// `allowNulPair` accepts C0 80 as U+0000.
size_t DecodeOne(const unsigned char* p, const unsigned char* end, int maxLength,
                 bool allowSurrogates, bool allowNulPair, uint32_t& codePoint) {
  const unsigned char lead = *p;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  int length = 0;
  uint32_t value = 0;
  uint32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    codePoint = kReplacement;  // a stray continuation byte, or F8..FF
    return 1;
  }
  if (length > maxLength) {
    codePoint = kReplacement;
    return 1;
  }
  for (int i = 1; i < length; ++i) {
    // A missing or wrong continuation byte: replace what was read and resume at that byte.
    if (p + i >= end || (p[i] & 0xC0) != 0x80) {
      codePoint = kReplacement;
      return static_cast<size_t>(i);
    }
    value = (value << 6) | (p[i] & 0x3F);
  }
  const bool nulPair = allowNulPair && length == 2 && value == 0;
  if ((value < smallest && !nulPair) || value > 0x10FFFF ||
      (IsSurrogate(value) && !allowSurrogates)) {
    codePoint = kReplacement;
  } else {
    codePoint = value;
  }
  return static_cast<size_t>(length);
}

}  // namespace

std::string ToModifiedUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 2);
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    uint32_t codePoint = 0;
    p += DecodeOne(p, end, 4, /*allowSurrogates=*/false, /*allowNulPair=*/false, codePoint);
    if (codePoint == 0) {
      out.push_back(static_cast<char>(0xC0));
      out.push_back(static_cast<char>(0x80));
    } else if (codePoint >= 0x10000) {
      const uint32_t offset = codePoint - 0x10000;
      AppendThreeBytes(out, 0xD800 | (offset >> 10));
      AppendThreeBytes(out, 0xDC00 | (offset & 0x3FF));
    } else {
      AppendUtf8(out, codePoint);
    }
  }
  return out;
}

std::string FromModifiedUtf8(std::string_view modified) {
  std::string out;
  out.reserve(modified.size());
  const auto* p = reinterpret_cast<const unsigned char*>(modified.data());
  const auto* end = p + modified.size();
  while (p < end) {
    uint32_t unit = 0;
    p += DecodeOne(p, end, 3, /*allowSurrogates=*/true, /*allowNulPair=*/true, unit);
    if (unit >= 0xD800 && unit <= 0xDBFF && p < end) {
      // A high half joins the low half that follows it; otherwise it stands alone.
      uint32_t low = 0;
      const size_t used = DecodeOne(p, end, 3, true, true, low);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        p += used;
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    AppendUtf8(out, IsSurrogate(unit) ? kReplacement : unit);
  }
  return out;
}

}  // namespace hd::jni
