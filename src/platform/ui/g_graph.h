// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/g_object.h"

namespace hd {

enum class GraphShape : uint8_t { Empty, Rect, RoundRect, Ellipse, Polygon };

/// A vector shape filling its rectangle: a (rounded) rectangle, an ellipse or a polygon, with
/// an optional outline. The fill colour is its IColored colour.
class GGraph : public GObject, public IColored {
 public:
  ObjectKind kind() const override { return ObjectKind::Graph; }

  void DrawRect(float w, float h, float lineSize, Color lineColor, Color fillColor);
  void DrawRoundRect(float w, float h, Color fillColor, float radius);
  void DrawEllipse(float w, float h, Color fillColor);
  /// Points in local coordinates; the size stays as it is.
  void DrawPolygon(std::vector<Vec2> points, Color fillColor, float lineSize = 0,
                   Color lineColor = {});
  void Clear() { _shape = GraphShape::Empty; }

  GraphShape shape() const { return _shape; }
  Color fillColor() const { return _fill; }
  Color lineColor() const { return _line; }
  float lineSize() const { return _lineSize; }
  float cornerRadius() const { return _radius; }
  void SetCornerRadius(float r) { _radius = r; }
  void SetLine(float size, Color color) { _lineSize = size, _line = color; }
  void SetShape(GraphShape shape) { _shape = shape; }
  const std::vector<Vec2>& points() const { return _points; }

  Color color() const override { return _fill; }
  void SetColor(Color c) override;

  bool HitTestLocal(Vec2 p) const override;

 private:
  GraphShape _shape = GraphShape::Empty;
  Color _fill;
  Color _line = Color::Black();
  float _lineSize = 0;
  float _radius = 0;
  std::vector<Vec2> _points;
};

}  // namespace hd
