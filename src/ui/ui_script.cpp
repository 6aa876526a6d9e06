// SPDX-License-Identifier: MIT
#include "ui/ui_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace hd {
namespace {

using Kind = UiScriptCommand::Kind;

// Carriage returns count as blanks, so scripts with Windows line ends parse the same. The result
// is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

/// Splits off the first blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  // Given "click hud:a.b", this returns "click" and leaves "hud:a.b" in `rest`. An exhausted
  // `rest` yields an empty word, which the callers treat as a missing argument.
  rest = Trim(rest);
  size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t')
    ++end;
  const std::string_view word = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  return word;
}

/// The rest of a line as a text argument; surrounding double quotes keep outer spaces.
std::string TextArg(std::string_view rest) {
  rest = Trim(rest);
  // The length test keeps a lone quote character as ordinary text. Just one pair of quotes is
  // removed and there are no escapes, so quotes further inside stay.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
    rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

// Parses one trimmed line. Its methods return false after storing a message through Fail, so they
// can be chained with && and the first error is the one kept.
struct LineParser {
  int32_t line;
  std::string error;

  bool Fail(std::string message) {
    error = "line " + std::to_string(line) + ": " + std::move(message);
    return false;
  }

  // Checks only the form of a PATH and splits it into root, optional dialog class and dotted path.
  // Whether the object exists is decided when the command runs.
  bool Path(std::string_view word, UiScriptCommand& cmd) {
    if (word.empty()) return Fail("expected a PATH (hud:... or dialog:...)");
    cmd.pathText = std::string(word);
    std::string_view rest;
    if (word.substr(0, 4) == "hud:") {
      cmd.root = UiScriptCommand::Root::Hud;
      rest = word.substr(4);
    } else if (word.substr(0, 7) == "dialog:") {
      cmd.root = UiScriptCommand::Root::Dialog;
      rest = word.substr(7);
    } else if (const size_t colon = word.find(':');
               word.substr(0, 7) == "dialog@" && colon != std::string_view::npos && colon > 7) {
      // "dialog@Shop:list.#2" gives the class "Shop" and the path "list.#2". The colon must lie
      // beyond position 7, so "dialog@:" with no class is refused.
      cmd.root = UiScriptCommand::Root::Dialog;
      cmd.dialogClass = std::string(word.substr(7, colon - 7));
      rest = word.substr(colon + 1);
    } else {
      return Fail("a PATH starts with hud: or dialog:, found '" + std::string(word) + "'");
    }
    // Every part must be a name or #N.
    std::string_view parts = rest;
    // An empty remainder skips the loop, so "hud:" alone is valid and means the root itself.
    while (!parts.empty()) {
      const size_t dot = parts.find('.');
      const std::string_view part = parts.substr(0, dot);
      if (part.empty()) return Fail("empty name in PATH '" + std::string(word) + "'");
      if (part.front() == '#') {
        int index = -1;
        const auto [end, ec] = std::from_chars(part.data() + 1, part.data() + part.size(), index);
        // The number must fill the whole part: "#", "#2a", "#-1" and a value too large for int are
        // all refused.
        if (ec != std::errc() || end != part.data() + part.size() || index < 0)
          return Fail(std::string("'").append(part).append("' in PATH is not #N with N >= 0"));
      }
      if (dot == std::string_view::npos) break;
      parts = parts.substr(dot + 1);
      // Without this test the loop would simply end on the empty remainder and accept "hud:a.".
      if (parts.empty()) return Fail("PATH '" + std::string(word) + "' ends with a dot");
    }
    cmd.path = std::string(rest);
    return true;
  }

  bool NoMore(std::string_view rest, std::string_view usage) {
    if (!Trim(rest).empty())
      return Fail("unexpected '" + std::string(Trim(rest)) + "' after " + std::string(usage));
    return true;
  }

  bool Parse(std::string_view text, UiScriptCommand& cmd) {
    cmd.line = line;
    std::string_view rest = text;
    const std::string_view verb = NextWord(rest);
    if (verb == "wait") {
      cmd.kind = Kind::Wait;
      const std::string_view number = NextWord(rest);
      // strtod needs a terminated string, which a view into the script does not provide.
      const std::string copy(number);
      char* end = nullptr;
      const double s = copy.empty() ? NAN : std::strtod(copy.c_str(), &end);
      // The end test refuses "2s". strtod also accepts "inf" and "nan", which would make a wait
      // that never ends or compares falsely, so only finite values pass.
      if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(s) || s < 0)
        return Fail("wait needs seconds >= 0, found '" + copy + "'");
      cmd.seconds = s;
      return NoMore(rest, "wait S");
    }
    if (verb == "click") {
      cmd.kind = Kind::Click;
      // Path takes its word off `rest` before NoMore looks at what remains; the && guarantees that
      // order.
      return Path(NextWord(rest), cmd) && NoMore(rest, "click PATH");
    }
    if (verb == "type") {
      cmd.kind = Kind::Type;
      if (!Path(NextWord(rest), cmd)) return false;
      // Empty text is allowed here, unlike the file name of "shot".
      cmd.arg = TextArg(rest);
      return true;
    }
    if (verb == "shot") {
      cmd.kind = Kind::Shot;
      // The whole remainder is the file name, so it may contain blanks.
      cmd.arg = TextArg(rest);
      if (cmd.arg.empty()) return Fail("shot needs a FILE");
      return true;
    }
    if (verb == "tree") {
      cmd.kind = Kind::Tree;
      return NoMore(rest, "tree");
    }
    if (verb != "expect") {
      return Fail(verb.empty() ? "empty command"
                               : "unknown command '" + std::string(verb) +
                                     "' (wait, click, type, expect, shot, tree)");
    }
    const std::string_view what = NextWord(rest);
    if (what == "dialog") {
      cmd.kind = Kind::ExpectDialog;
      cmd.arg = std::string(NextWord(rest));
      if (cmd.arg.empty()) return Fail("expect dialog needs a NAME");
      return NoMore(rest, "expect dialog NAME");
    }
    if (what == "no-dialog") {
      cmd.kind = Kind::ExpectNoDialog;
      return NoMore(rest, "expect no-dialog");
    }
    if (what == "page") {
      cmd.kind = Kind::ExpectPage;
      if (!Path(NextWord(rest), cmd)) return false;
      cmd.arg = std::string(NextWord(rest));
      cmd.arg2 = std::string(NextWord(rest));
      if (cmd.arg.empty() || cmd.arg2.empty())
        return Fail("expect page needs PATH CONTROLLER PAGE");
      return NoMore(rest, "expect page PATH CONTROLLER PAGE");
    }
    if (what == "text") {
      cmd.kind = Kind::ExpectText;
      if (!Path(NextWord(rest), cmd)) return false;
      // Empty text is accepted; since the runner searches for a substring, it then matches
      // whatever the object shows.
      cmd.arg = TextArg(rest);
      return true;
    }
    if (what == "visible" || what == "hidden") {
      cmd.kind = what == "visible" ? Kind::ExpectVisible : Kind::ExpectHidden;
      return Path(NextWord(rest), cmd) && NoMore(rest, "expect " + std::string(what) + " PATH");
    }
    return Fail("unknown expectation '" + std::string(what) +
                "' (dialog, no-dialog, page, text, visible, hidden)");
  }
};

}  // namespace

UiScript ParseUiScript(std::string_view text) {
  UiScript script;
  int32_t line = 0;
  size_t start = 0;
  while (start < text.size()) {
    // Blank and comment lines are counted too, so the reported number matches the file.
    ++line;
    const size_t nl = text.find('\n', start);
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    const std::string_view body = Trim(text.substr(start, end - start));
    // After a last line without a newline this is one past the size, which the loop condition
    // handles.
    start = end + 1;
    // The line is already trimmed, so an indented # also starts a comment.
    if (body.empty() || body.front() == '#') continue;
    LineParser parser{line, {}};
    UiScriptCommand cmd;
    if (!parser.Parse(body, cmd)) {
      // Commands parsed before the error are discarded, so a broken script cannot be run halfway.
      script.commands.clear();
      script.error = parser.error;
      return script;
    }
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

UiScript LoadUiScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    UiScript script;
    script.error = "cannot read the UI script " + path;
    return script;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The temporary string lives until parsing returns, and the commands hold their own copies of
  // the text.
  return ParseUiScript(buffer.str());
}

}  // namespace hd
