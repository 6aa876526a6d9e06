// SPDX-License-Identifier: MIT
#include "platform/ui/g_loader.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/ui/ui_package.h"

namespace hd {

// Resolves an address to a picture or a child object and works out where it sits in the loader's
// rectangle. SetURL replaces the old content through Load, which records the source size;
// UpdateLayout then turns that size, the fill and the alignment into _rect and the child's
// position and scale. Changing a fitting option reruns only the layout, not the lookup.
GLoader::GLoader() = default;

void GLoader::SetURL(std::string_view url) {
  // An address that failed to load leaves nothing shown, so setting it again retries the lookup.
  if (url == _url && (_image || _content || url.empty())) return;
  _url.assign(url);
  if (!_gearLocked) UpdateGear(GearType::Icon);
  Load();
}

GComponent* GLoader::component() const {
  return _content ? _content->As<GComponent>() : nullptr;
}

void GLoader::ClearContent() {
  _image.reset();
  if (_content) {
    RemoveChild(_content.get(), true);
    _content.reset();
  }
  // UpdateLayout takes a zero source size as nothing to show and zeroes _rect.
  _sourceW = _sourceH = 0;
}

void GLoader::Load() {
  ClearContent();
  if (_url.empty()) {
    UpdateLayout();
    return;
  }
  const PackageItem* item = UIPackage::GetItemByURL(_url);
  if (!item) {
    log::Error("GLoader '" + name() + "': cannot load '" + _url + "'");
    UpdateLayout();
    return;
  }
  if (item->type == PackageItemType::Image) {
    _image = item->image;
    _sourceW = item->width;
    _sourceH = item->height;
  } else {
    _content = UIPackage::CreateObjectFromItem(*item);
    if (_content) {
      _sourceW = _content->width();
      _sourceH = _content->height();
      AddChild(_content);
    }
  }
  UpdateLayout();
}

void GLoader::SetFill(LoaderFill fill) {
  _fill = fill;
  UpdateLayout();
}

void GLoader::SetAlign(AlignType h, VertAlignType v) {
  _align = h;
  _valign = v;
  UpdateLayout();
}

void GLoader::SetAutoSize(bool autoSize) {
  _autoSize = autoSize;
  UpdateLayout();
}

void GLoader::SetShrinkOnly(bool shrinkOnly) {
  _shrinkOnly = shrinkOnly;
  UpdateLayout();
}

void GLoader::SetColor(Color c) {
  _color = c;
  if (!_gearLocked) UpdateGear(GearType::Color);
}

void GLoader::HandleSizeChanged() {
  GComponent::HandleSizeChanged();
  if (!_updatingLayout) UpdateLayout();
}

// A 200x100 source in a 100x100 loader gives sx 0.5 and sy 1. Scale takes the smaller and yields
// 100x50, at y 25 when aligned to the middle; ScaleNoBorder takes the larger and yields 200x100,
// at x -50 when centred.
void GLoader::UpdateLayout() {
  if (_sourceW <= 0 || _sourceH <= 0) {
    std::fill(_rect, _rect + 4, 0.0f);
    return;
  }
  // SetSize calls HandleSizeChanged, which would start a nested layout without this flag.
  _updatingLayout = true;
  if (_autoSize) SetSize(_sourceW, _sourceH);
  _updatingLayout = false;
  float w = _sourceW, h = _sourceH;
  const float sx = width() / _sourceW, sy = height() / _sourceH;
  float fx = 1, fy = 1;
  switch (_fill) {
    case LoaderFill::None:
      break;
    case LoaderFill::Scale:
      fx = fy = std::min(sx, sy);
      break;
    case LoaderFill::ScaleMatchHeight:
      fx = fy = sy;
      break;
    case LoaderFill::ScaleMatchWidth:
      fx = fy = sx;
      break;
    case LoaderFill::ScaleFree:
      fx = sx, fy = sy;
      break;
    case LoaderFill::ScaleNoBorder:
      fx = fy = std::max(sx, sy);
      break;
  }
  // Clamped per axis, so ScaleFree may shrink one axis while the other stays at 1.
  if (_shrinkOnly) fx = std::min(fx, 1.0f), fy = std::min(fy, 1.0f);
  w *= fx;
  h *= fy;
  float x = 0, y = 0;
  if (_align == AlignType::Center) x = (width() - w) / 2;
  if (_align == AlignType::Right) x = width() - w;
  if (_valign == VertAlignType::Middle) y = (height() - h) / 2;
  if (_valign == VertAlignType::Bottom) y = height() - h;
  _rect[0] = x, _rect[1] = y, _rect[2] = w, _rect[3] = h;
  if (_content) {
    _content->SetXY(x, y);
    _content->SetScale(fx, fy);
  }
}

bool GLoader::HitTestLocal(Vec2 p) const {
  if (opaque() && GObject::HitTestLocal(p)) return true;
  // Unless the loader is opaque, only the picture's rectangle counts; a child object does not
  // count here.
  if (!_image) return false;
  return p.x >= _rect[0] && p.y >= _rect[1] && p.x < _rect[0] + _rect[2] &&
         p.y < _rect[1] + _rect[3];
}

void GLoader::Dispose() {
  _image.reset();
  _content.reset();
  GComponent::Dispose();
}

}  // namespace hd
