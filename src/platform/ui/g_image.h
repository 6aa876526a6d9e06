// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/ui/color.h"
#include "platform/ui/g_object.h"
#include "platform/ui/image_data.h"

namespace hd {

enum class FillMethod : uint8_t { None, Horizontal, Vertical };

/// Shows a package picture stretched over its rectangle, tinted by its colour.
class GImage : public GObject, public IColored {
 public:
  ObjectKind kind() const override { return ObjectKind::Image; }

  const ImageDataPtr& image() const { return _image; }
  void SetImage(ImageDataPtr image) { _image = std::move(image); }
  /// The picture's address; empty when there is none.
  std::string icon() const override { return _image ? _image->url : std::string(); }

  Color color() const override { return _color; }
  void SetColor(Color c) override;
  bool flipX() const { return _flipX; }
  bool flipY() const { return _flipY; }
  void SetFlip(bool x, bool y) { _flipX = x, _flipY = y; }
  /// Part of the picture shown (progress looks): 1 = all of it.
  FillMethod fillMethod() const { return _fillMethod; }
  float fillAmount() const { return _fillAmount; }
  void SetFill(FillMethod method, float amount);

 private:
  ImageDataPtr _image;
  Color _color;
  bool _flipX = false, _flipY = false;
  FillMethod _fillMethod = FillMethod::None;
  float _fillAmount = 1;
};

}  // namespace hd
