// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/ui/color.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/image_data.h"

namespace hd {

/// How a loader fits its content into its rectangle.
enum class LoaderFill : uint8_t {
  None,
  /// Keep the aspect ratio, fit inside.
  Scale,
  ScaleMatchHeight,
  ScaleMatchWidth,
  /// Stretch to the rectangle.
  ScaleFree,
  /// Keep the aspect ratio, cover the rectangle.
  ScaleNoBorder,
};

/// Shows what an address names: a picture, a movie clip or a component (created from its
/// package item and held as the loader's only child, see `component()`). A bad or unknown
/// address logs an error and leaves the loader blank.
class GLoader : public GComponent, public IColored {
 public:
  GLoader();
  ObjectKind kind() const override { return ObjectKind::Loader; }

  const std::string& url() const { return _url; }
  void SetURL(std::string_view url);
  std::string icon() const override { return _url; }
  void SetIcon(std::string_view url) override { SetURL(url); }

  /// The picture shown, or null.
  const ImageDataPtr& image() const { return _image; }
  /// The component shown, or null.
  GComponent* component() const;
  /// The shown object (component or movie clip), or null.
  GObject* content() const { return _content.get(); }

  LoaderFill fill() const { return _fill; }
  void SetFill(LoaderFill fill);
  AlignType align() const { return _align; }
  VertAlignType verticalAlign() const { return _valign; }
  void SetAlign(AlignType h, VertAlignType v);
  /// The loader takes the content's size.
  bool autoSize() const { return _autoSize; }
  void SetAutoSize(bool autoSize);
  /// Never scale the content up.
  void SetShrinkOnly(bool shrinkOnly);

  Color color() const override { return _color; }
  void SetColor(Color c) override;

  /// Where the picture is drawn, in local coordinates: x, y, width, height.
  const float* contentRect() const { return _rect; }

  bool HitTestLocal(Vec2 p) const override;
  void Dispose() override;

 protected:
  void HandleSizeChanged() override;

 private:
  void Load();
  void ClearContent();
  void UpdateLayout();

  std::string _url;
  ImageDataPtr _image;
  GObjectPtr _content;
  float _sourceW = 0, _sourceH = 0;
  float _rect[4] = {0, 0, 0, 0};
  LoaderFill _fill = LoaderFill::None;
  AlignType _align = AlignType::Left;
  VertAlignType _valign = VertAlignType::Top;
  bool _autoSize = false;
  bool _shrinkOnly = false;
  bool _updatingLayout = false;
  Color _color;
};

}  // namespace hd
