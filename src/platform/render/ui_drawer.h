#pragma once

#include <vector>

#include "platform/render/bidi_text.h"
#include "platform/render/font_set.h"
#include "platform/render/texture_provider.h"
#include "platform/ui/color.h"
#include "platform/ui/g_object.h"
#include "platform/ui/image_data.h"

struct ImDrawList;
struct ImVec2;

namespace hd {

class GComponent;
class GGraph;
class GImage;
class GTextField;
class GRichTextField;
class GLoader;
class GMovieClip;

/// Turns a UI tree into ImGui draw-list geometry: shapes, pictures, text, alpha, greying and
/// clipping, with scale and rotation. It needs no GL context (textures come through the
/// provider), so draw lists can be built headless. Scratch buffers are kept between frames, so
/// a steady frame allocates nothing here. Main thread only.
class UIDrawer {
 public:
  UIDrawer(FontSet* fonts, ITextureProvider* textures) : _fonts(fonts), _textures(textures) {}

  /// Appends `root` and everything below it to `dl`; `scale` is window pixels per UI unit.
  void Draw(GObject& root, ImDrawList* dl, float scale);

  struct Stats {
    int objects = 0;
    int vertices = 0;
  };
  /// Counts of the last Draw.
  const Stats& stats() const { return _stats; }

 private:
  /// How local coordinates reach the draw list for one object: directly (axis-aligned) or in
  /// scaled local space first and rotated afterwards.
  struct Canvas {
    Affine m;
    float sx = 1, sy = 1;
    bool rotated = false;
    ImVec2 P(float x, float y) const;
    float Len(float v) const { return v * (sx < sy ? sx : sy); }
  };

  void DrawObject(GObject& obj, const Affine& parent, float alpha, bool gray);
  void DrawGraph(const GGraph& g, const Canvas& c, float alpha, bool gray);
  void DrawShape(GraphShape shape, const float rect[4], float radius, Color fill, Color line,
                 float lineSize, const std::vector<Vec2>& points, const Canvas& c, float alpha,
                 bool gray, float mapX = 1, float mapY = 1, float offX = 0, float offY = 0);
  void DrawPicture(const ImageData& img, float x, float y, float w, float h, Color tint,
                   const Canvas& c, float alpha, bool gray, bool flipX = false, bool flipY = false,
                   int fillMethod = 0, float fillAmount = 1);
  void DrawText(const GTextField& tf, const Canvas& c, float alpha, bool gray);
  void DrawRichText(const GRichTextField& tf, const Canvas& c, float alpha, bool gray);
  void DrawTextLines(std::string_view text, float x, float y, float w, float h, float size,
                     bool bold, int align, int valign, float lineSpacing, float wrap, Color color,
                     float outlineSize, Color outline, const Canvas& c, float alpha, bool gray);
  void FillPolygon(const Canvas& c, unsigned int col);
  void RotateVertices(const Canvas& c, int fromVertex);

  FontSet* _fonts;
  ITextureProvider* _textures;
  ImDrawList* _dl = nullptr;
  float _scale = 1;
  Stats _stats;
  std::vector<LineSpan> _lines;
  std::vector<int> _ear;
  /// Right-to-left lines are drawn in visual order, Arabic joined.
  BidiText _bidi;
};

}  // namespace hd
