// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui/color.h"
#include "platform/ui/g_graph.h"

namespace hd {

/// One vector shape of a picture, in the picture's own coordinates.
struct ShapeDef {
  GraphShape shape = GraphShape::Rect;
  /// x, y, width, height.
  float rect[4] = {0, 0, 0, 0};
  Color fill;
  Color line = Color::Black(0);
  float lineSize = 0;
  float radius = 0;
  std::vector<Vec2> points;
};

/// A picture of a package: a PNG file, or vector shapes drawn into its rectangle, or both (the
/// shapes above the file). Shared by every image that shows it; immutable once loaded.
struct ImageData {
  /// Address it was loaded under ("ui://Pkg/Item").
  std::string url;
  /// Absolute path of the PNG file, or empty.
  std::string file;
  float width = 0;
  float height = 0;
  std::vector<ShapeDef> shapes;
};

using ImageDataPtr = std::shared_ptr<const ImageData>;

}  // namespace hd
