// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

struct ImFontAtlas;

namespace hd {

/// The UI font atlas as a single-channel GL texture (GL_R8, sampled as white with the glyph
/// coverage as alpha), in place of the RGBA copy ImGui's GL backend would upload: a quarter of
/// the memory, and no RGBA conversion at start-up. Needs a current GL 3.3 context and ImGui's
/// GL backend initialised; the context must still be current when it is destroyed.
class FontAtlasTexture {
 public:
  FontAtlasTexture() = default;
  ~FontAtlasTexture();
  FontAtlasTexture(const FontAtlasTexture&) = delete;
  FontAtlasTexture& operator=(const FontAtlasTexture&) = delete;

  /// Builds `atlas` if it is not built yet, creates the backend's device objects without its
  /// RGBA font texture, uploads the coverage and frees the atlas's CPU pixels. Returns false
  /// when the atlas has no pixels.
  bool Upload(ImFontAtlas* atlas);
  /// Deletes the texture (also in the destructor).
  void Release();

  int width() const { return _width; }
  int height() const { return _height; }
  /// Bytes of texture memory the atlas takes.
  size_t bytes() const { return static_cast<size_t>(_width) * static_cast<size_t>(_height); }
  /// Wall time of building the atlas (rasterizing the glyphs), seconds; 0 when it was built
  /// before Upload.
  double buildSeconds() const { return _buildSeconds; }
  /// The same build's CPU time on this thread, seconds (steadier than wall time on a busy
  /// machine).
  double buildCpuSeconds() const { return _buildCpuSeconds; }

 private:
  uint32_t _texture = 0;
  int _width = 0;
  int _height = 0;
  double _buildSeconds = 0;
  double _buildCpuSeconds = 0;
};

}  // namespace hd
