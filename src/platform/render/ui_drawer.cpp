// Draws the UI tree with ImGui draw lists.
//
// Sections: colours · canvas and rotation · tree walk · shapes · pictures · text.

#include "platform/render/ui_drawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/g_component.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_group.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_movie_clip.h"
#include "platform/ui/g_rich_text_field.h"
#include "platform/ui/g_text_input.h"
#include "platform/ui/ui_package.h"

namespace hd {
namespace {

// -- Colours ----------------------------------------------------------------------------------

ImU32 Col(Color c, float alpha, bool gray) {
  // Starts from the colour's own 8-bit channels; alpha is handled apart, so greying never changes
  // how see-through a thing is.
  unsigned r = c.r, g = c.g, b = c.b;
  // The weights add up to 256, so the shift by 8 divides by their sum: white stays 255 and pure
  // red becomes 255 * 77 >> 8 = 76.
  if (gray) r = g = b = (r * 77 + g * 150 + b * 29) >> 8;
  // The inherited alpha scales the colour's own, rounded to the nearest step: 255 at 0.5 gives
  // 128. The clamp keeps the value within the 8 bits it has in the packed colour.
  const auto a = static_cast<unsigned>(std::lround(std::clamp(c.a * alpha, 0.0f, 255.0f)));
  return IM_COL32(r, g, b, a);
}

// Multiplies channel by channel on a 0 to 255 scale. Adding 127 before the division rounds to
// nearest, so a white tint leaves the base unchanged and 128 by 128 gives 64.
Color Tint(Color base, Color tint) {
  auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  return {mul(base.r, tint.r), mul(base.g, tint.g), mul(base.b, tint.b), mul(base.a, tint.a)};
}

// Vertex buffers persist across frames in the draw list; these only hold scratch points.
thread_local std::vector<ImVec2> t_points;

// Twice the signed area of the triangle o, a, b. With y pointing down, a positive result means the
// turn is clockwise on screen; the convexity, inside and ear tests below all rest on this sign.
float Cross(ImVec2 o, ImVec2 a, ImVec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Walks round the outline and compares the direction of each turn; one turn against the first real
// one makes it concave, which sends FillPolygon to ear clipping.
bool IsConvex(const std::vector<ImVec2>& p) {
  const size_t n = p.size();
  if (n < 4) return true;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    // Nearly straight corners have no reliable sign, so points along an edge do not make a shape
    // concave.
    if (std::abs(c) < 1e-6f) continue;
    const int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

// Shoelace sum over the edges, starting with the closing edge from the last point to the first.
// Positive means clockwise on screen: the square (0,0), (1,0), (1,1), (0,1) gives 1.
float SignedArea(const std::vector<ImVec2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += (p[j].x * p[i].y - p[i].x * p[j].y);
  return a / 2;
}

// Compares on which side of each edge the point lies, so either winding works. A zero sets neither
// flag, so a point on an edge counts as inside.
bool PointInTriangle(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c) {
  const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

}  // namespace

// -- Canvas and rotation ----------------------------------------------------------------------

ImVec2 UIDrawer::Canvas::P(float x, float y) const {
  // Only the scale is applied here. Rotation, flip and offset are added by RotateVertices once the
  // object's vertices are written, so ImGui can build them axis-aligned.
  if (rotated) return {x * sx, y * sy};
  return {m.a * x + m.tx, m.d * y + m.ty};
}

// Second half of the rotated path. It moves the vertices from fromVertex to the end of the buffer,
// so it must run exactly once per object and before its children are drawn: they write their
// vertices with their own full matrix.
void UIDrawer::RotateVertices(const Canvas& c, int fromVertex) {
  if (!c.rotated) return;
  // Columns of the matrix without its scale: the rotation (and any flip), then the offset.
  const float ra = c.m.a / c.sx, rb = c.m.b / c.sx, rc = c.m.c / c.sy, rd = c.m.d / c.sy;
  // For a quarter turn at scale 2 (a 0, b 2, c -2, d 0), P turns (10, 0) into (20, 0) and this
  // loop moves it to (0, 20) plus the offset. The scale is not applied twice because it was
  // divided out above.
  for (int i = fromVertex; i < _dl->VtxBuffer.Size; ++i) {
    ImVec2& p = _dl->VtxBuffer[i].pos;
    const float x = p.x, y = p.y;
    p.x = ra * x + rc * y + c.m.tx;
    p.y = rb * x + rd * y + c.m.ty;
  }
}

// -- Tree walk --------------------------------------------------------------------------------

void UIDrawer::Draw(GObject& root, ImDrawList* dl, float scale) {
  // The list is kept for the whole walk, as every helper below writes through this pointer.
  _dl = dl;
  _scale = scale;
  _stats = {};
  // The list may already hold other geometry, so the vertex count is taken as a difference.
  const int before = dl->VtxBuffer.Size;
  // The root's own placement is ignored: it is the stage.
  DrawObject(root, Affine{scale, 0, 0, scale, 0, 0} * root.LocalMatrix().Inverse(), 1, false);
  _stats.vertices = dl->VtxBuffer.Size - before;
}

// Draws the object's own content first, then its children over it in list order. Matrix, alpha and
// grey are handed down, so an early return drops the whole subtree, not just this object.
void UIDrawer::DrawObject(GObject& obj, const Affine& parent, float alpha, bool gray) {
  if (!obj.internalVisible() || obj.isDisposed()) return;
  alpha *= obj.alpha();
  // At this alpha even an opaque colour comes to about half a step out of 255, so nothing below is
  // worth building.
  if (alpha <= 0.002f) return;
  gray = gray || obj.drawGrayed();
  const Affine m = parent * obj.LocalMatrix();
  Canvas c;
  c.m = m;
  // The lengths of the matrix columns are the scales along the local x and y axes, whatever the
  // rotation.
  c.sx = std::hypot(m.a, m.b);
  c.sy = std::hypot(m.c, m.d);
  // A collapsed object shows nothing, and RotateVertices divides by both scales.
  if (c.sx < 1e-4f || c.sy < 1e-4f) return;
  // Negative diagonal terms catch mirroring and half turns, where b and c are zero but the direct
  // path would give swapped rectangle corners.
  c.rotated = std::abs(m.b) > 1e-5f || std::abs(m.c) > 1e-5f || m.a < 0 || m.d < 0;
  // Counts objects that pass the checks above, including containers that draw nothing themselves.
  ++_stats.objects;

  // Marks where this object's vertices begin, for RotateVertices.
  const int start = _dl->VtxBuffer.Size;
  // ImGui culls text against the clip rectangle before we rotate it into place.
  if (c.rotated) _dl->PushClipRect({-1e6f, -1e6f}, {1e6f, 1e6f}, false);
  switch (obj.kind()) {
    case ObjectKind::Graph:
      DrawGraph(static_cast<const GGraph&>(obj), c, alpha, gray);
      break;
    case ObjectKind::Image: {
      const auto& img = static_cast<const GImage&>(obj);
      if (img.image()) {
        DrawPicture(*img.image(), 0, 0, img.width(), img.height(), img.color(), c, alpha, gray,
                    img.flipX(), img.flipY(), static_cast<int>(img.fillMethod()), img.fillAmount());
      }
      break;
    }
    case ObjectKind::MovieClip: {
      const auto& mc = static_cast<const GMovieClip&>(obj);
      if (const auto& img = mc.currentFrameImage()) {
        DrawPicture(*img, 0, 0, mc.width(), mc.height(), mc.color(), c, alpha, gray);
      }
      break;
    }
    case ObjectKind::TextField:
    case ObjectKind::TextInput:
      // Inputs share the text path; DrawText looks at the kind again to add the prompt, password
      // and caret handling.
      DrawText(static_cast<const GTextField&>(obj), c, alpha, gray);
      break;
    case ObjectKind::RichTextField:
      DrawRichText(static_cast<const GRichTextField&>(obj), c, alpha, gray);
      break;
    case ObjectKind::Loader: {
      const auto& ld = static_cast<const GLoader&>(obj);
      if (ld.image()) {
        const float* r = ld.contentRect();
        DrawPicture(*ld.image(), r[0], r[1], r[2], r[3], ld.color(), c, alpha, gray);
      }
      break;
    }
    default:
      break;
  }
  // The wide clip must be popped before the children are drawn, or it would replace the clip of
  // their ancestors.
  if (c.rotated) {
    _dl->PopClipRect();
    RotateVertices(c, start);
  }

  auto* com = obj.As<GComponent>();
  if (!com || com->numChildren() == 0) return;
  const bool clip = com->clipsChildren();
  if (clip) {
    // ImGui clips only to upright rectangles, so the clip is the box around the four transformed
    // corners. A 100 by 100 container turned by 45 degrees clips to about 141 by 141.
    const Vec2 corners[4] = {m.Apply({0, 0}), m.Apply({com->width(), 0}),
                             m.Apply({0, com->height()}), m.Apply({com->width(), com->height()})};
    ImVec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vec2& p : corners) {
      lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
      hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
    }
    // Intersecting with the current clip keeps a nested container within its parent's area.
    _dl->PushClipRect(lo, hi, true);
  }
  const Vec2 s = com->scrollPos();
  // Scrolling moves the children in the container's local space while the clip, built from m,
  // stays put. With scrollPos y at 30, a child at y 50 appears at y 20.
  const Affine childBase = (s.x != 0 || s.y != 0) ? m * Affine{1, 0, 0, 1, -s.x, -s.y} : m;
  for (const auto& child : com->children())
    DrawObject(*child, childBase, alpha, gray);
  if (clip) _dl->PopClipRect();
}

// -- Shapes -----------------------------------------------------------------------------------

void UIDrawer::DrawGraph(const GGraph& g, const Canvas& c, float alpha, bool gray) {
  const float rect[4] = {0, 0, g.width(), g.height()};
  // The mapping arguments keep their defaults, as a graph's points are already in its own local
  // units.
  DrawShape(g.shape(), rect, g.cornerRadius(), g.fillColor(), g.lineColor(), g.lineSize(),
            g.points(), c, alpha, gray);
}

void UIDrawer::FillPolygon(const Canvas& c, unsigned int col) {
  (void)c;
  // The outline comes in through the shared scratch points, which DrawShape fills just before the
  // call. They may be reversed in place here, so a caller must not count on their order
  // afterwards.
  std::vector<ImVec2>& p = t_points;
  if (p.size() < 3) return;
  if (IsConvex(p)) {
    // ImGui's anti-aliased fill wants clockwise points on screen (y down).
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    _dl->AddConvexPolyFilled(p.data(), static_cast<int>(p.size()), col);
    return;
  }
  // Concave: ear clipping into plain triangles (no anti-aliasing on those edges).
  const int n = static_cast<int>(p.size());
  // Holds the indices of the corners not yet cut off; the points themselves stay where they are.
  _ear.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    _ear[static_cast<size_t>(i)] = i;
  // True when the points run clockwise on screen, as y points down. It tells which sign of Cross
  // marks a corner that bulges outwards.
  const bool ccw = SignedArea(p) > 0;
  // Sampling the white pixel of the font texture leaves the vertex colour as it is, so plain
  // triangles can share that texture.
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  // Each pass cuts one corner or leaves the loop, so n - 3 passes are enough; the guard is only an
  // upper bound.
  int guard = n * n;
  while (_ear.size() > 3 && guard-- > 0) {
    const int m = static_cast<int>(_ear.size());
    bool clipped = false;
    for (int i = 0; i < m; ++i) {
      // The candidate triangle is the corner b with its two remaining neighbours, wrapping round
      // at both ends of the index list.
      const ImVec2 a = p[static_cast<size_t>(_ear[static_cast<size_t>((i + m - 1) % m)])];
      const ImVec2 b = p[static_cast<size_t>(_ear[static_cast<size_t>(i)])];
      const ImVec2 d = p[static_cast<size_t>(_ear[static_cast<size_t>((i + 1) % m)])];
      const float cr = Cross(a, b, d);
      // An inward or flat corner cannot be an ear: its triangle would lie outside the shape or
      // have no area.
      if (ccw ? cr <= 0 : cr >= 0) continue;
      bool inside = false;
      for (int j = 0; j < m && !inside; ++j) {
        // The triangle's own corners lie on its edges and would always count as inside.
        if (j == i || j == (i + m - 1) % m || j == (i + 1) % m) continue;
        inside = PointInTriangle(p[static_cast<size_t>(_ear[static_cast<size_t>(j)])], a, b, d);
      }
      if (inside) continue;
      // Space has to be reserved before the writes, and PrimVtx adds one index with each vertex,
      // hence 3 and 3.
      _dl->PrimReserve(3, 3);
      _dl->PrimVtx(a, uv, col);
      _dl->PrimVtx(b, uv, col);
      _dl->PrimVtx(d, uv, col);
      // Dropping b leaves a polygon with one corner fewer. A pentagon loses two ears here and its
      // last triangle is drawn after the loop, three in all.
      _ear.erase(_ear.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting: draw what we have
  }
  // Other sizes mean the loop stopped early, and the remainder is left undrawn.
  if (_ear.size() == 3) {
    _dl->PrimReserve(3, 3);
    for (int i : _ear)
      _dl->PrimVtx(p[static_cast<size_t>(i)], uv, col);
  }
}

void UIDrawer::DrawShape(GraphShape shape, const float rect[4], float radius, Color fill,
                         Color line, float lineSize, const std::vector<Vec2>& points,
                         const Canvas& c, float alpha, bool gray, float mapX, float mapY,
                         float offX, float offY) {
  // A shape coordinate v lands at off + v * map in the object's local space; Canvas::P then takes
  // it to the draw list. Pictures use this to stretch their shapes to the drawn size.
  const float x = offX + rect[0] * mapX, y = offY + rect[1] * mapY;
  const float w = rect[2] * mapX, h = rect[3] * mapY;
  const ImU32 fillCol = Col(fill, alpha, gray);
  const ImU32 lineCol = Col(line, alpha, gray);
  // Tested after alpha is applied, so a colour that fades to zero adds no vertices.
  const bool hasFill = (fillCol & IM_COL32_A_MASK) != 0;
  const bool hasLine = lineSize > 0 && (lineCol & IM_COL32_A_MASK) != 0;
  // A stroke has one width in pixels, so the smaller scale is used on both levels: a line of 2
  // with maps 1.5 and 1 on a canvas scaled by 2 is 4 pixels thick.
  const float thick = c.Len(lineSize * std::min(mapX, mapY));
  switch (shape) {
    case GraphShape::Empty:
      return;
    case GraphShape::Rect:
    case GraphShape::RoundRect: {
      if (w <= 0 || h <= 0) return;
      // The radius is in pixels and limited to half the shorter side: at scale 1, a 40 by 20 box
      // with radius 30 gets 10.
      const float r =
          shape == GraphShape::RoundRect
              ? std::min(c.Len(radius * std::min(mapX, mapY)), std::min(c.sx * w, c.sy * h) / 2)
              : 0;
      const ImVec2 a = c.P(x, y), b = c.P(x + w, y + h);
      if (hasFill) _dl->AddRectFilled(a, b, fillCol, r);
      if (hasLine) {
        // Keep the outline inside the shape, as the package author sees it.
        const float in = thick / 2;
        _dl->AddRect({a.x + in, a.y + in}, {b.x - in, b.y - in}, lineCol, std::max(0.0f, r - in), 0,
                     thick);
      }
      return;
    }
    case GraphShape::Ellipse: {
      if (w <= 0 || h <= 0) return;
      const float rx = w / 2, ry = h / 2;
      const float pixels = (c.sx * rx + c.sy * ry);
      // Larger ellipses get more segments: a circle of 50 pixels radius gives 100 * 0.6 = 60. The
      // limits keep tiny ones round and huge ones affordable.
      const int segs = std::clamp(static_cast<int>(pixels * 0.6f), 12, 128);
      auto& p = t_points;
      p.clear();
      for (int i = 0; i < segs; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segs) * 6.2831853f;
        p.push_back(c.P(x + rx + rx * std::cos(t), y + ry + ry * std::sin(t)));
      }
      if (hasFill) _dl->AddConvexPolyFilled(p.data(), segs, fillCol);
      if (hasLine) {
        p.clear();
        // The stroke is centred on its path, so the path is drawn in by half the line size to keep
        // the outline within the ellipse.
        const float inX = lineSize * mapX / 2, inY = lineSize * mapY / 2;
        for (int i = 0; i < segs; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(segs) * 6.2831853f;
          p.push_back(c.P(x + rx + (rx - inX) * std::cos(t), y + ry + (ry - inY) * std::sin(t)));
        }
        _dl->AddPolyline(p.data(), segs, lineCol, ImDrawFlags_Closed, thick);
      }
      return;
    }
    case GraphShape::Polygon: {
      auto& p = t_points;
      p.clear();
      for (const Vec2& v : points)
        p.push_back(c.P(offX + v.x * mapX, offY + v.y * mapY));
      if (p.size() < 3) return;
      if (hasFill) FillPolygon(c, fillCol);
      if (hasLine) {
        // Rebuilt from the source points, as FillPolygon may have reversed the scratch list.
        p.clear();
        for (const Vec2& v : points)
          p.push_back(c.P(offX + v.x * mapX, offY + v.y * mapY));
        _dl->AddPolyline(p.data(), static_cast<int>(p.size()), lineCol, ImDrawFlags_Closed, thick);
      }
      return;
    }
  }
}

// -- Pictures ---------------------------------------------------------------------------------

void UIDrawer::DrawPicture(const ImageData& img, float x, float y, float w, float h, Color tint,
                           const Canvas& c, float alpha, bool gray, bool flipX, bool flipY,
                           int fillMethod, float fillAmount) {
  if (w <= 0 || h <= 0) return;
  float fw = w, fh = h, u1 = 1, v1 = 1;
  // A partial fill crops instead of squeezing: 100 wide at 0.25 draws 25 units with the first
  // quarter of the texture. Fill methods other than these two draw the whole picture.
  if (fillMethod == static_cast<int>(FillMethod::Horizontal)) fw = w * fillAmount, u1 = fillAmount;
  if (fillMethod == static_cast<int>(FillMethod::Vertical)) fh = h * fillAmount, v1 = fillAmount;
  if (fw <= 0 || fh <= 0) return;
  if (!img.file.empty() && _textures) {
    if (void* tex = _textures->Texture(img, gray)) {
      ImVec2 uv0{0, 0}, uv1{u1, v1};
      if (flipX) std::swap(uv0.x, uv1.x);
      if (flipY) std::swap(uv0.y, uv1.y);
      // Grey is false because the provider was already asked for a grey texture; the tint itself
      // keeps its colour.
      _dl->AddImage(tex, c.P(x, y), c.P(x + fw, y + fh), uv0, uv1, Col(tint, alpha, false));
    }
  }
  // The shapes are drawn in addition to a texture, not only as a replacement when none could be
  // loaded.
  if (img.shapes.empty() || img.width <= 0 || img.height <= 0) return;
  const bool partial = fw < w || fh < h;
  // The shapes have no texture coordinates to crop, so a clip rectangle cuts them. RotateVertices
  // moves vertices but not clip rectangles, hence only for unrotated canvases.
  if (partial && !c.rotated) _dl->PushClipRect(c.P(x, y), c.P(x + fw, y + fh), true);
  // Shapes are stored in the picture's own size; a 64 wide picture drawn 128 wide gets mapX 2.
  const float mapX = w / img.width, mapY = h / img.height;
  for (const auto& s : img.shapes) {
    DrawShape(s.shape, s.rect, s.radius, Tint(s.fill, tint), Tint(s.line, tint), s.lineSize,
              s.points, c, alpha, gray, flipX ? -mapX : mapX, flipY ? -mapY : mapY,
              flipX ? x + w : x, flipY ? y + h : y);
  }
  if (partial && !c.rotated) _dl->PopClipRect();
}

// -- Text -------------------------------------------------------------------------------------

void UIDrawer::DrawTextLines(std::string_view text, float x, float y, float w, float h, float size,
                             bool bold, int align, int valign, float lineSpacing, float wrap,
                             Color color, float outlineSize, Color outline, const Canvas& c,
                             float alpha, bool gray) {
  if (text.empty() || !_fonts) return;
  // Lines are byte ranges into text, kept in a reused buffer, so text must stay alive until the
  // loop below ends.
  _fonts->LayoutLines(text, size, bold, 0, wrap, _lines);
  const float lineH = _fonts->LineHeight(size);
  const auto n = static_cast<float>(_lines.size());
  // Spacing goes between lines only: three lines of 20 with spacing 4 make 68.
  const float total = n * lineH + std::max(0.0f, n - 1) * lineSpacing;
  float ty = y;
  // When the text is taller than the box this offset is negative, so it spills over evenly at top
  // and bottom.
  if (valign == static_cast<int>(VertAlignType::Middle)) ty = y + (h - total) / 2;
  if (valign == static_cast<int>(VertAlignType::Bottom)) ty = y + h - total;
  // Layout is done in UI units, while glyphs are drawn at their size in draw-list pixels.
  const float pixelSize = size * c.sy;
  ImFont* font = _fonts->Pick(pixelSize, bold, text);
  if (!font) return;
  const ImU32 col = Col(color, alpha, gray);
  const ImU32 ocol = Col(outline, alpha, gray);
  // Glyphs sit a little below the top of the line box.
  const float pad = (lineH - size) / 2;
  for (const auto& line : _lines) {
    // Wrapped in logical order, drawn in visual order: a right-to-left line is reversed and
    // joined here, and measured again, as the joined forms are narrower.
    const std::string_view logical = text.substr(line.begin, line.end - line.begin);
    const std::string_view shown = _bidi.ToVisual(logical);
    // An unchanged data pointer is taken to mean that nothing was reordered, so the width from the
    // layout still holds.
    const float width =
        shown.data() == logical.data() ? line.width : _fonts->LineWidth(shown, size, bold, 0);
    float lx = x;
    if (align == static_cast<int>(AlignType::Center)) lx = x + (w - width) / 2;
    if (align == static_cast<int>(AlignType::Right)) lx = x + w - width;
    const ImVec2 p = c.P(lx, ty + pad);
    const char* b = shown.data();
    const char* e = shown.data() + shown.size();
    // The outline is made of eight shifted copies drawn before the text, so the text covers their
    // middle. It is at least one pixel wide, and each outlined line costs nine AddText calls.
    if (outlineSize > 0) {
      const float o = std::max(1.0f, outlineSize * c.sy);
      static constexpr float kDirs[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                            {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
      for (const auto& d : kDirs) {
        _dl->AddText(font, pixelSize, {p.x + d[0] * o, p.y + d[1] * o}, ocol, b, e);
      }
    }
    _dl->AddText(font, pixelSize, p, col, b, e);
    ty += lineH + lineSpacing;
  }
}

void UIDrawer::DrawText(const GTextField& tf, const Canvas& c, float alpha, bool gray) {
  const float size = tf.drawFontSize();
  // Height fields wrap at their width even when single-line; None and Shrink wrap only when
  // multi-line. The rest pass 0.
  const float wrap =
      (tf.autoSize() == AutoSizeType::Height ||
       ((tf.autoSize() == AutoSizeType::None || tf.autoSize() == AutoSizeType::Shrink) &&
        !tf.singleLine()))
          ? tf.width()
          : 0;
  const auto* input =
      tf.kind() == ObjectKind::TextInput ? static_cast<const GTextInput*>(&tf) : nullptr;
  if (input && (input->showingPrompt() || input->password())) {
    // Kept in a named string because DrawTextLines takes only a view of it.
    const std::string shown = input->drawText();
    Color col = tf.color();
    // A prompt is drawn at half the text's alpha, which tells it apart from typed text.
    if (input->showingPrompt()) col.a = static_cast<uint8_t>(col.a / 2);
    DrawTextLines(shown, 0, 0, tf.width(), tf.height(), size, tf.bold(),
                  static_cast<int>(tf.align()), static_cast<int>(tf.verticalAlign()),
                  tf.style().lineSpacing, wrap, col, tf.outlineSize(), tf.outlineColor(), c, alpha,
                  gray);
  } else {
    DrawTextLines(tf.displayText(), 0, 0, tf.width(), tf.height(), size, tf.bold(),
                  static_cast<int>(tf.align()), static_cast<int>(tf.verticalAlign()),
                  tf.style().lineSpacing, wrap, tf.color(), tf.outlineSize(), tf.outlineColor(), c,
                  alpha, gray);
  }
  if (input && input->focused() && _fonts) {
    // Caret after the last character.
    const float lineH = _fonts->LineHeight(size);
    // With a prompt showing nothing has been typed, so the width is 0; long text is limited to the
    // field so the caret stays near its edge.
    const float tw =
        input->showingPrompt()
            ? 0
            : std::min(tf.width(), _fonts->LineWidth(tf.displayText(), size, tf.bold(), 0));
    float cx = tw;
    // Centred text of width 60 in a field of 200 starts at 70 and ends at 130, which is (200 + 60)
    // / 2.
    if (tf.align() == AlignType::Center) cx = (tf.width() + tw) / 2;
    if (tf.align() == AlignType::Right) cx = tf.width();
    float cy = 0;
    if (tf.verticalAlign() == VertAlignType::Middle) cy = (tf.height() - lineH) / 2;
    _dl->AddRectFilled(c.P(cx + 1, cy + 2), c.P(cx + 3, cy + lineH - 2),
                       Col(tf.color(), alpha, gray));
  }
}

void UIDrawer::DrawRichText(const GRichTextField& tf, const Canvas& c, float alpha, bool gray) {
  if (!_fonts) return;
  // Lay the runs out word by word; lines take the height of their tallest run.
  const float maxW = (tf.autoSize() == AutoSizeType::Both || tf.singleLine()) ? 1e9f : tf.width();
  const float baseLine = _fonts->LineHeight(tf.fontSize());
  const Vec2 textSize = tf.textSize();
  float y = 0;
  if (tf.verticalAlign() == VertAlignType::Middle) y = (tf.height() - textSize.y) / 2;
  if (tf.verticalAlign() == VertAlignType::Bottom) y = tf.height() - textSize.y;
  // Centre and right alignment shift the whole block by its widest extent.
  float shift = 0;
  if (tf.align() == AlignType::Center) shift = (tf.width() - textSize.x) / 2;
  if (tf.align() == AlignType::Right) shift = tf.width() - textSize.x;
  // The pen position carries over from one run to the next, so differently styled runs share a
  // line.
  float x = 0;
  // Each line advances by this one height, taken from the field's own font size; run sizes do not
  // change it.
  const float lineH = baseLine;
  for (const auto& run : tf.runs()) {
    const float size = run.size > 0 ? run.size : tf.fontSize();
    if (!run.imageUrl.empty()) {
      const float ih = _fonts->LineHeight(size);
      // Wrapping only when something is already on the line keeps an item wider than the field
      // from leaving an empty line before it.
      if (x + ih > maxW && x > 0) x = 0, y += lineH;
      if (!run.imageResolved) {
        // Set before the lookup, so a picture that is not found is not searched for again on each
        // frame.
        run.imageResolved = true;
        const PackageItem* item = UIPackage::FindItemByURL(run.imageUrl);
        if (item && item->type == PackageItemType::Image) run.image = item->image;
      }
      if (run.image) {
        DrawPicture(*run.image, shift + x, y, ih, ih, Color::White(), c, alpha, gray);
      }
      // The pen advances even without a picture, which leaves a square gap in its place.
      x += ih;
      continue;
    }
    std::string_view rest = run.text;
    while (!rest.empty()) {
      size_t cut = rest.find(' ');
      // A word keeps its trailing space, so spaces are measured and drawn with it: "ab cd" is cut
      // into "ab " and "cd".
      cut = cut == std::string_view::npos ? rest.size() : cut + 1;
      const size_t nl = rest.find('\n');
      const bool newline = nl != std::string_view::npos && nl < cut;
      // A newline before the space ends the word early and is not drawn. For "one\ntwo x" the word
      // is "one", and four bytes are consumed once the newline is added below.
      if (newline) cut = nl;
      const std::string_view word = rest.substr(0, cut);
      const float ww = _fonts->LineWidth(word, size, run.bold, 0);
      if (x + ww > maxW && x > 0) x = 0, y += lineH;
      ImFont* font = _fonts->Pick(size * c.sy, run.bold, word);
      // Runs are centred in the line height: size 16 in a line of 24 starts 4 lower.
      const ImVec2 p = c.P(shift + x, y + (lineH - size) / 2);
      if (tf.outlineSize() > 0) {
        const float o = std::max(1.0f, tf.outlineSize() * c.sy);
        const ImU32 oc = Col(tf.outlineColor(), alpha, gray);
        // Here the outline uses only the four diagonal copies, with the same one-pixel minimum as
        // DrawTextLines.
        for (float dx : {-o, o}) {
          for (float dy : {-o, o}) {
            _dl->AddText(font, size * c.sy, {p.x + dx, p.y + dy}, oc, word.data(),
                         word.data() + word.size());
          }
        }
      }
      _dl->AddText(font, size * c.sy, p, Col(run.color, alpha, gray), word.data(),
                   word.data() + word.size());
      // Drawn per word with its trailing space included, so the underline runs unbroken between
      // words.
      if (run.underline) {
        const ImVec2 a = c.P(shift + x, y + lineH - 3), b = c.P(shift + x + ww, y + lineH - 1.5f);
        _dl->AddRectFilled(a, b, Col(run.color, alpha, gray));
      }
      x += ww;
      if (newline) {
        x = 0;
        y += lineH;
        cut += 1;
      }
      // At least one byte is removed on each pass, a lone newline included, so the loop ends.
      rest.remove_prefix(std::min(cut, rest.size()));
    }
  }
}

}  // namespace hd
