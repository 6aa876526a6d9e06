// SPDX-License-Identifier: MIT
#include "platform/ui/g_text_field.h"

#include <algorithm>

namespace hd {

// Derives the displayed string from a source text, measures it and fits the object's size to it.
// Text and variable changes enter at UpdateText, which rebuilds the string and goes on to
// UpdateLayout; style changes enter at UpdateLayout directly. Resizing can come back through
// HandleSizeChanged, so _updatingSize marks sizes set by the layout itself and stops the loop.
void GTextField::SetText(std::string_view text) {
  _text.assign(text);
  if (!_gearLocked) UpdateGear(GearType::Text);
  UpdateText();
}

void GTextField::SetFontSize(float size) {
  _style.size = std::max(1.0f, size);
  UpdateLayout();
}

void GTextField::SetBold(bool bold) {
  _style.bold = bold;
  UpdateLayout();
}

void GTextField::SetLetterSpacing(float spacing) {
  _style.letterSpacing = spacing;
  UpdateLayout();
}

void GTextField::SetLineSpacing(float spacing) {
  _style.lineSpacing = spacing;
  UpdateLayout();
}

void GTextField::SetColor(Color c) {
  _color = c;
  if (!_gearLocked) UpdateGear(GearType::Color);
}

void GTextField::SetAutoSize(AutoSizeType autoSize) {
  _autoSize = autoSize;
  UpdateLayout();
}

void GTextField::SetSingleLine(bool single) {
  _singleLine = single;
  UpdateLayout();
}

void GTextField::EnableTemplateVars(bool enabled) {
  _varsEnabled = enabled;
  UpdateText();
}

// Stores the value without refreshing the display, so several calls can be chained and then
// applied by one FlushVars.
GTextField& GTextField::SetVar(std::string_view name, std::string_view value) {
  auto it = _vars.find(name);
  if (it == _vars.end()) {
    _vars.emplace(std::string(name), std::string(value));
  } else {
    it->second.assign(value);
  }
  // Setting a variable implies the text uses them, as the package may not have said so.
  _varsEnabled = true;
  return *this;
}

void GTextField::FlushVars() {
  UpdateText();
}

// Replaces {name} and {name=default}. With no value for n, "Hi {n=you}" gives "Hi you", while a
// plain {n} stays as written. Inserted values are not scanned again.
std::string GTextField::ParseTemplate(std::string_view text,
                                      const std::map<std::string, std::string, std::less<>>& vars) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('{', pos);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    const std::string_view body = text.substr(open + 1, close - open - 1);
    const size_t eq = body.find('=');
    // Without '=' the position is npos, and substr then takes the whole body as the name.
    const std::string_view name = body.substr(0, eq);
    auto it = vars.find(name);
    if (it != vars.end()) {
      out.append(it->second);
    } else if (eq != std::string_view::npos) {
      out.append(body.substr(eq + 1));
    } else {
      out.append(text.substr(open, close - open + 1));
    }
    pos = close + 1;
  }
  // Adds what follows the last replaced placeholder, including an opening brace that is never
  // closed.
  out.append(text.substr(std::min(pos, text.size())));
  return out;
}

void GTextField::UpdateText() {
  _display = _varsEnabled ? ParseTemplate(_text, _vars) : _text;
  if (_singleLine) std::replace(_display.begin(), _display.end(), '\n', ' ');
  UpdateLayout();
}

void GTextField::UpdateLayout() {
  // Only Height and multi-line None measure against the current width; the other modes pass 0.
  const float wrap =
      (_autoSize == AutoSizeType::Height || (_autoSize == AutoSizeType::None && !_singleLine))
          ? width()
          : 0;
  _textSize = TextMetrics::Measure(_display, _style, wrap);
  // A nested call still refreshes the measured size but must not resize again.
  if (_updatingSize) return;
  _updatingSize = true;
  if (_autoSize == AutoSizeType::Both) {
    SetSize(_textSize.x, _textSize.y);
  } else if (_autoSize == AutoSizeType::Height) {
    SetSize(width(), _textSize.y);
  }
  _updatingSize = false;
}

void GTextField::HandleSizeChanged() {
  if (!_updatingSize) UpdateLayout();
}

float GTextField::drawFontSize() const {
  // Empty measurements leave here, before they could become divisors.
  if (_autoSize != AutoSizeType::Shrink || _textSize.x <= 0 || _textSize.y <= 0) {
    return _style.size;
  }
  const float fx = width() / _textSize.x, fy = height() / _textSize.y;
  // Shrinks but does not enlarge: text measured 200 by 20 in a box of 100 by 30 gives 0.5, so size
  // 24 is drawn at 12.
  const float f = std::min({1.0f, fx, fy});
  return std::max(1.0f, _style.size * f);
}

}  // namespace hd
