// SPDX-License-Identifier: MIT
#include "platform/ui/g_rich_text_field.h"

#include <charconv>

namespace hd {
namespace {

// Turns text with bracket tags into a flat list of runs, each carrying the complete style in force
// for its text. UpdateText expands template variables first, so a variable's value may itself
// contain tags, then parses the result and joins the runs into the plain string that the inherited
// layout step measures. The parser keeps one current style and a stack of saved ones, and copies
// whatever it cannot interpret into the output unchanged.
struct StyleState {
  Color color;
  float size;
  bool bold;
  bool underline;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::vector<TextRun> GRichTextField::ParseUBB(std::string_view text, Color baseColor,
                                              float baseSize, bool baseBold) {
  std::vector<TextRun> runs;
  // Each open tag pushes the style it replaces; a close tag pops only a matching open tag.
  struct Open {
    // Views a literal or the parsed text itself, so the stack must not outlive that text.
    std::string_view tag;
    StyleState saved;
  };
  std::vector<Open> stack;
  StyleState cur{baseColor, baseSize, baseBold, false};
  std::string pending;
  // Has to run before the current style changes, because the collected text takes the style found
  // at this moment.
  auto flush = [&] {
    if (pending.empty()) return;
    runs.push_back({pending, cur.color, cur.size, cur.bold, cur.underline, {}, {}, false});
    pending.clear();
  };
  size_t pos = 0;
  while (pos < text.size()) {
    const char ch = text[pos];
    if (ch != '[') {
      pending.push_back(ch);
      ++pos;
      continue;
    }
    const size_t close = text.find(']', pos);
    if (close == std::string_view::npos) {
      pending.append(text.substr(pos));
      break;
    }
    const std::string_view tag = text.substr(pos + 1, close - pos - 1);
    bool handled = true;
    if (StartsWith(tag, "color=")) {
      if (auto c = ParseColor(tag.substr(6))) {
        flush();
        stack.push_back({"color", cur});
        cur.color = *c;
      } else {
        handled = false;
      }
    } else if (StartsWith(tag, "size=")) {
      float size = 0;
      const std::string_view num = tag.substr(5);
      auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), size);
      // The number must fill the whole tag: "12px" is refused, as are 0 and 1000, and the tag then
      // shows as text.
      if (ec == std::errc{} && p == num.data() + num.size() && size > 0 && size < 1000) {
        flush();
        stack.push_back({"size", cur});
        cur.size = size;
      } else {
        handled = false;
      }
    } else if (tag == "b" || tag == "u") {
      flush();
      stack.push_back({tag, cur});
      if (tag == "b") cur.bold = true;
      if (tag == "u") cur.underline = true;
    } else if (tag == "img") {
      // Everything up to the closing tag is taken raw as the url; tags inside it are not parsed.
      const size_t end = text.find("[/img]", close + 1);
      if (end == std::string_view::npos) {
        handled = false;
      } else {
        flush();
        TextRun run{{}, cur.color, cur.size, cur.bold, cur.underline, {}, {}, false};
        run.imageUrl.assign(text.substr(close + 1, end - close - 1));
        runs.push_back(std::move(run));
        // Skips the six characters of "[/img]"; the continue bypasses the normal step past the
        // opening tag.
        pos = end + 6;
        continue;
      }
    } else if (!tag.empty() && tag[0] == '/' && !stack.empty() &&
               stack.back().tag == tag.substr(1)) {
      // Only the innermost open tag can close. In "[b][u]x[/b]" the top of the stack is "u", so
      // "[/b]" appears as text.
      flush();
      cur = stack.back().saved;
      stack.pop_back();
    } else {
      handled = false;
    }
    if (!handled) {
      pending.append(text.substr(pos, close - pos + 1));
    }
    pos = close + 1;
  }
  // Emits the text after the last tag, including text whose tag was never closed.
  flush();
  return runs;
}

void GRichTextField::UpdateText() {
  const std::string source = _varsEnabled ? ParseTemplate(_text, _vars) : _text;
  _runs = ParseUBB(source, _color, _style.size, _style.bold);
  _plain.clear();
  // Each picture adds one placeholder symbol, so it takes up room in the measured text.
  for (const auto& r : _runs)
    _plain += r.imageUrl.empty() ? r.text : std::string("\xE2\x96\xA0");
  _display = _plain;
  UpdateLayout();
}

}  // namespace hd
