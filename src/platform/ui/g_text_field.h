// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ui/color.h"
#include "platform/ui/g_object.h"
#include "platform/ui/text_metrics.h"

namespace hd {

enum class AlignType : uint8_t { Left, Center, Right };
enum class VertAlignType : uint8_t { Top, Middle, Bottom };
/// None: fixed size. Both: the size follows the text. Height: fixed width, wrapped, the height
/// follows. Shrink: fixed size, the font shrinks until the text fits.
enum class AutoSizeType : uint8_t { None, Both, Height, Shrink };

/// A single-style text. With template variables on, "{name=default}" in the text is replaced by
/// the value set with SetVar (or the default) when FlushVars runs or the text is set.
class GTextField : public GObject, public IColored {
 public:
  ObjectKind kind() const override { return ObjectKind::TextField; }

  std::string text() const override { return _text; }
  void SetText(std::string_view text) override;
  /// The text as drawn: template variables substituted.
  const std::string& displayText() const { return _display; }

  const TextStyle& style() const { return _style; }
  float fontSize() const { return _style.size; }
  void SetFontSize(float size);
  bool bold() const { return _style.bold; }
  void SetBold(bool bold);
  void SetLetterSpacing(float spacing);
  void SetLineSpacing(float spacing);
  Color color() const override { return _color; }
  void SetColor(Color c) override;
  AlignType align() const { return _align; }
  void SetAlign(AlignType align) { _align = align; }
  VertAlignType verticalAlign() const { return _valign; }
  void SetVerticalAlign(VertAlignType align) { _valign = align; }
  /// Outline drawn around the glyphs; size 0 = none.
  float outlineSize() const { return _outlineSize; }
  Color outlineColor() const { return _outlineColor; }
  void SetOutline(float size, Color color) { _outlineSize = size, _outlineColor = color; }
  AutoSizeType autoSize() const { return _autoSize; }
  void SetAutoSize(AutoSizeType autoSize);
  bool singleLine() const { return _singleLine; }
  void SetSingleLine(bool single);
  /// Font size to draw with: the font size, or smaller for Shrink so the text fits.
  float drawFontSize() const;
  /// Size of the display text as laid out (wrapped for Height and fixed sizes).
  Vec2 textSize() const { return _textSize; }

  // -- Template variables -------------------------------------------------------------------
  bool templateVarsEnabled() const { return _varsEnabled; }
  void EnableTemplateVars(bool enabled);
  /// Sets a variable; takes effect at FlushVars. Returns the field, so calls chain.
  GTextField& SetVar(std::string_view name, std::string_view value);
  void FlushVars();
  const std::map<std::string, std::string, std::less<>>& vars() const { return _vars; }

  /// Replaces "{name=default}" and "{name}" with values from `vars` (or the default; a
  /// variable without value or default is left as written).
  static std::string ParseTemplate(std::string_view text,
                                   const std::map<std::string, std::string, std::less<>>& vars);

 protected:
  void HandleSizeChanged() override;
  /// Recomputes the display text and the layout size.
  virtual void UpdateText();
  void UpdateLayout();

  std::string _text;
  std::string _display;
  TextStyle _style;
  Color _color = Color::Black();
  AlignType _align = AlignType::Left;
  VertAlignType _valign = VertAlignType::Top;
  float _outlineSize = 0;
  Color _outlineColor = Color::Black();
  AutoSizeType _autoSize = AutoSizeType::Both;
  bool _singleLine = false;
  bool _varsEnabled = false;
  bool _updatingSize = false;
  std::map<std::string, std::string, std::less<>> _vars;
  Vec2 _textSize;
};

}  // namespace hd
