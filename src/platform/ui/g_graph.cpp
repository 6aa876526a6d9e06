// SPDX-License-Identifier: MIT
#include "platform/ui/g_graph.h"

namespace hd {

// Stores the shape, colours and outline of a vector graphic and tests points against its real
// outline. The Draw methods replace the shape and write the fill directly, while SetColor also
// updates the colour gear unless gears are locked. HitTestLocal then depends on the shape and
// points last set.
void GGraph::DrawRect(float w, float h, float lineSize, Color lineColor, Color fillColor) {
  _shape = GraphShape::Rect;
  _lineSize = lineSize;
  _line = lineColor;
  _fill = fillColor;
  SetSize(w, h);
}

void GGraph::DrawRoundRect(float w, float h, Color fillColor, float radius) {
  _shape = GraphShape::RoundRect;
  _fill = fillColor;
  _radius = radius;
  SetSize(w, h);
}

void GGraph::DrawEllipse(float w, float h, Color fillColor) {
  _shape = GraphShape::Ellipse;
  _fill = fillColor;
  SetSize(w, h);
}

void GGraph::DrawPolygon(std::vector<Vec2> points, Color fillColor, float lineSize,
                         Color lineColor) {
  _shape = GraphShape::Polygon;
  _points = std::move(points);
  _fill = fillColor;
  _lineSize = lineSize;
  _line = lineColor;
}

void GGraph::SetColor(Color c) {
  _fill = c;
  if (!_gearLocked) UpdateGear(GearType::Color);
}

bool GGraph::HitTestLocal(Vec2 p) const {
  switch (_shape) {
    case GraphShape::Ellipse: {
      if (width() <= 0 || height() <= 0) return false;
      const float rx = width() / 2, ry = height() / 2;
      const float nx = (p.x - rx) / rx, ny = (p.y - ry) / ry;
      // Scaled to a unit circle: in a 100 by 50 ellipse, (100, 25) gives 1 and hits, while (90,
      // 45) gives 0.64 + 0.64 and misses.
      return nx * nx + ny * ny <= 1;
    }
    case GraphShape::Polygon: {
      // Even-odd rule.
      bool inside = false;
      const size_t n = _points.size();
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = _points[i], b = _points[j];
        // The first test passes only when the edge's ends differ in y, so the division cannot be
        // by zero. With no points the loop does not run and nothing is hit.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
          inside = !inside;
      }
      return inside;
    }
    default:
      return GObject::HitTestLocal(p);
  }
}

}  // namespace hd
