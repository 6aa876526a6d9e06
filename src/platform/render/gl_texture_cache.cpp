// SPDX-License-Identifier: MIT
#include "platform/render/gl_texture_cache.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <vector>

#include "platform/log.h"

namespace hd {
namespace {

unsigned int Upload(const unsigned char* rgba, int w, int h) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return tex;
}

}  // namespace

GLTextureCache::~GLTextureCache() {
  Clear();
}

void GLTextureCache::Clear() {
  for (auto& [file, e] : _textures) {
    if (e.color) glDeleteTextures(1, &e.color);
    if (e.gray) glDeleteTextures(1, &e.gray);
  }
  _textures.clear();
}

void* GLTextureCache::Texture(const ImageData& image, bool gray) {
  if (image.file.empty()) return nullptr;
  // This creates the entry on first request, so a file that fails to decode is remembered too and
  // counts in size().
  Entry& e = _textures[image.file];
  if (e.failed) return nullptr;
  // Decoded pixels are not kept: a grey request after a colour one decodes the file again, while a
  // first request for grey makes both textures.
  if (!e.color || (gray && !e.gray)) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(image.file.c_str(), &w, &h, &n, 4);
    if (!data) {
      log::Error("Picture '" + image.url + "': cannot decode '" + image.file + "'");
      // Stays set until Clear, so a bad file is decoded and logged once, not every frame.
      e.failed = true;
      return nullptr;
    }
    if (!e.color) e.color = Upload(data, w, h);
    if (gray) {
      const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
      std::vector<unsigned char> g(data, data + count * 4);
      for (size_t i = 0; i < count; ++i) {
        unsigned char* p = &g[i * 4];
        // The weights add up to 256, so the shift keeps white at 255; pure red becomes 255 × 77 >>
        // 8 = 76. Alpha is left as it was.
        const auto l = static_cast<unsigned char>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
        p[0] = p[1] = p[2] = l;
      }
      e.gray = Upload(g.data(), w, h);
    }
    stbi_image_free(data);
  }
  const unsigned int tex = gray ? e.gray : e.color;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(tex));
}

}  // namespace hd
