// SPDX-License-Identifier: MIT
#include "platform/ui/g_text_input.h"

#include "platform/ui/text_metrics.h"

namespace hd {

// Reads one code point starting at `pos` and always moves `pos` forward, so a caller looping to
// the end terminates; `pos` must be below the size on entry. The bytes C3 A9 give extra 1 and cp
// 3, then (3 << 6) | 0x29 = 0xE9.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++pos;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // A sequence cut short by the end of the input consumes what is left and yields a single U+FFFD.
  if (pos + static_cast<size_t>(extra) >= s.size()) {
    pos = s.size();
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char cc = byte(pos + static_cast<size_t>(i));
    // Stopping on the byte that breaks the sequence, not after it, lets the next call read that
    // byte as a new start.
    if ((cc & 0xC0) != 0x80) {
      pos += static_cast<size_t>(i);
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  pos += static_cast<size_t>(extra) + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

GTextInput::GTextInput() {
  // The inherited default, Both, would make the box follow the typed text.
  _autoSize = AutoSizeType::None;
  SetTouchable(true);
}

void GTextInput::SetRestrict(std::string_view allowed) {
  _restrict.assign(allowed);
  _ranges.clear();
  _negate = false;
  std::vector<char32_t> cps;
  for (size_t pos = 0; pos < allowed.size();)
    cps.push_back(DecodeUtf8(allowed, pos));
  // Packages may write the set in brackets, as in a regular expression.
  if (cps.size() >= 2 && cps.front() == '[' && cps.back() == ']') {
    cps.erase(cps.begin());
    cps.pop_back();
  }
  size_t i = 0;
  if (!cps.empty() && cps[0] == '^') _negate = true, i = 1;
  while (i < cps.size()) {
    char32_t c = cps[i];
    if (c == '\\' && i + 1 < cps.size()) {
      c = cps[++i];
      _ranges.push_back({c, c});
      ++i;
      continue;
    }
    // Needs a code point on both sides of '-', so the '-' in "a-" is stored as itself; "9-0" is
    // swapped into 0 to 9.
    if (i + 2 < cps.size() && cps[i + 1] == '-') {
      char32_t to = cps[i + 2];
      if (to < c) std::swap(c, to);
      _ranges.push_back({c, to});
      i += 3;
      continue;
    }
    _ranges.push_back({c, c});
    ++i;
  }
}

bool GTextInput::IsAllowed(char32_t cp) const {
  // Newline and control characters are settled before the set is consulted, so no set can let them
  // in or keep a newline out of a multi-line field.
  if (cp == '\n') return !_singleLine;
  if (cp < 0x20 || cp == 0x7F) return false;
  if (_ranges.empty()) return !_negate;
  bool in = false;
  for (const auto& r : _ranges) {
    if (cp >= r.from && cp <= r.to) {
      in = true;
      break;
    }
  }
  return in != _negate;
}

std::string GTextInput::InsertText(std::string_view text) {
  if (!_editable) return {};
  // The limit counts code points already in the field: with a limit of 5 and "abc" present, typing
  // "defg" keeps "de".
  size_t count = TextMetrics::CodePointCount(_text);
  std::string kept;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t cp = DecodeUtf8(text, pos);
    if (cp == 0xFFFD || !IsAllowed(cp)) continue;
    if (_maxLength > 0 && count >= static_cast<size_t>(_maxLength)) break;
    AppendUtf8(kept, cp);
    ++count;
  }
  if (kept.empty()) return kept;
  _text += kept;
  UpdateText();
  DispatchEvent(UIEvent::Changed);
  return kept;
}

void GTextInput::DeleteBackward() {
  if (!_editable || _text.empty()) return;
  size_t end = _text.size() - 1;
  // Steps back over continuation bytes to the lead byte, so a two-byte character goes as a whole.
  while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80)
    --end;
  _text.erase(end);
  UpdateText();
  DispatchEvent(UIEvent::Changed);
}

void GTextInput::Submit() {
  DispatchEvent(UIEvent::Submit);
}

void GTextInput::SetFocused(bool focused) {
  if (_focused == focused) return;
  // Stored before the event, so handlers already see the new state.
  _focused = focused;
  DispatchEvent(focused ? UIEvent::FocusIn : UIEvent::FocusOut);
}

std::string GTextInput::drawText() const {
  if (_text.empty()) return _prompt;
  if (!_password) return _display;
  return std::string(TextMetrics::CodePointCount(_display), '*');
}

}  // namespace hd
