// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/g_text_field.h"

namespace hd {

/// An editable single- or multi-line text. Typed text (InsertText, from the keyboard or a test)
/// is filtered by the allowed characters and cut at the maximum length; SetText from code is
/// taken as it is. Sends Changed after typed edits, FocusIn/FocusOut and Submit (Enter).
class GTextInput : public GTextField {
 public:
  GTextInput();
  ObjectKind kind() const override { return ObjectKind::TextInput; }

  const std::string& promptText() const { return _prompt; }
  void SetPromptText(std::string_view prompt) { _prompt.assign(prompt); }
  /// Maximum number of characters (code points); 0 = no limit.
  int32_t maxLength() const { return _maxLength; }
  void SetMaxLength(int32_t length) { _maxLength = length < 0 ? 0 : length; }
  /// Allowed characters as a set like "0-9a-zA-Z_@." (ranges with '-', a leading '^' negates,
  /// "\\-" is a literal '-'); empty = anything.
  const std::string& restrict() const { return _restrict; }
  void SetRestrict(std::string_view allowed);
  bool password() const { return _password; }
  void SetPassword(bool password) { _password = password; }
  bool editable() const { return _editable; }
  void SetEditable(bool editable) { _editable = editable; }
  bool focused() const { return _focused; }

  /// Whether the code point passes the allowed-character set.
  bool IsAllowed(char32_t cp) const;
  /// Types `text` at the end: filtered, cut at the maximum length. Returns what was kept.
  std::string InsertText(std::string_view text);
  /// Deletes the last character, as Backspace does.
  void DeleteBackward();
  /// Enter: sends Submit.
  void Submit();
  /// Called by GRoot when the focus moves.
  void SetFocused(bool focused);

  /// What to draw: the text (or dots for a password), or the prompt when empty.
  std::string drawText() const;
  bool showingPrompt() const { return _text.empty() && !_prompt.empty(); }

 private:
  struct Range {
    char32_t from, to;
  };
  std::string _prompt;
  int32_t _maxLength = 0;
  std::string _restrict;
  std::vector<Range> _ranges;
  bool _negate = false;
  bool _password = false;
  bool _editable = true;
  bool _focused = false;
};

/// Decodes UTF-8 one code point at a time; malformed bytes decode as U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace hd
