// SPDX-License-Identifier: MIT
#include "platform/render/font_atlas_texture.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <ctime>

namespace hd {
namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

FontAtlasTexture::~FontAtlasTexture() {
  Release();
}

void FontAtlasTexture::Release() {
  if (_texture != 0) glDeleteTextures(1, &_texture);
  _texture = 0;
}

bool FontAtlasTexture::Upload(ImFontAtlas* atlas) {
  Release();
  if (!atlas->IsBuilt()) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    atlas->Build();
    _buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    _buildCpuSeconds = ThreadCpuSeconds() - cpuStart;
  }
  unsigned char* pixels = nullptr;
  atlas->GetTexDataAsAlpha8(&pixels, &_width, &_height);
  if (pixels == nullptr || _width <= 0 || _height <= 0) return false;

  // ImGui's backend makes its shader and buffers and an RGBA font texture in one call, which
  // would convert the whole atlas to RGBA. It is pointed at a one-pixel stand-in atlas for
  // that call, and its stand-in texture is dropped right after.
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas standIn;
  standIn.TexWidth = 1;
  standIn.TexHeight = 1;
  standIn.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
  standIn.TexPixelsRGBA32[0] = 0xFFFFFFFFu;
  ImFontAtlas* const real = io.Fonts;
  io.Fonts = &standIn;
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts = real;

  GLint lastTexture = 0, lastAlignment = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &lastAlignment);
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Coverage in red; sampled as (1, 1, 1, coverage), the colour ImGui expects from its atlas.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, lastAlignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
  atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_texture)));
  // The glyph metrics stay; the pixels live in the texture now.
  atlas->ClearTexData();
  return true;
}

}  // namespace hd
