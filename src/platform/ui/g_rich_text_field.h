// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/ui/g_text_field.h"
#include "platform/ui/image_data.h"

namespace hd {

/// One styled piece of a rich text.
struct TextRun {
  std::string text;
  Color color;
  float size = 0;
  bool bold = false;
  bool underline = false;
  /// [img]url[/img]: a picture instead of text.
  std::string imageUrl;
  /// The picture, looked up by the renderer on first draw.
  mutable ImageDataPtr image;
  mutable bool imageResolved = false;
};

/// A text with a small UBB markup: [color=#RRGGBB]…[/color], [size=N]…[/size], [b]…[/b],
/// [u]…[/u], [img]ui://Pkg/Item[/img]. Unknown or unbalanced tags are shown as written.
class GRichTextField : public GTextField {
 public:
  ObjectKind kind() const override { return ObjectKind::RichTextField; }
  const std::vector<TextRun>& runs() const { return _runs; }
  /// Splits UBB text into runs starting from the base style.
  static std::vector<TextRun> ParseUBB(std::string_view text, Color baseColor, float baseSize,
                                       bool baseBold);
  /// The text without markup (what is measured for layout).
  const std::string& plainText() const { return _plain; }

 protected:
  void UpdateText() override;

 private:
  std::vector<TextRun> _runs;
  std::string _plain;
};

}  // namespace hd
