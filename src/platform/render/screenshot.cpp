// SPDX-License-Identifier: MIT
#include "platform/render/screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/log.h"

namespace hd {

// Carries RGBA pictures, four bytes a pixel, between the bound GL framebuffer, memory and PNG
// files. ReadFramebuffer needs a current GL context and returns rows in the top-down order SavePng
// writes; LoadPng brings a file back as four channels, so CountDistinctColors can take either
// image. A non-positive size or a failed load yields an empty image, which SavePng refuses.
PixelImage ReadFramebuffer(int width, int height) {
  PixelImage img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // GL's origin is bottom-left; pictures go top-down.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(stride);
  // Swaps rows from both ends inward; with height 5, rows 0/4 and 1/3 trade places and middle row
  // 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = img.rgba.data() + static_cast<size_t>(y) * stride;
    uint8_t* b = img.rgba.data() + static_cast<size_t>(height - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  return img;
}

bool SavePng(const std::string& path, const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.rgba.empty()) {
    log::Error("Screenshot '" + path + "': nothing to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    log::Error("Screenshot '" + path + "': cannot be written");
    return false;
  }
  return true;
}

PixelImage LoadPng(const std::string& path) {
  PixelImage img;
  int n = 0;
  // The final 4 forces RGBA output whatever the file holds; n merely receives the file's own
  // channel count.
  unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
  if (!data) return {};
  img.rgba.assign(data,
                  data + static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  stbi_image_free(data);
  return img;
}

size_t CountDistinctColors(const PixelImage& image, size_t limit) {
  std::unordered_set<uint32_t> seen;
  const size_t count = image.rgba.size() / 4;
  // Stops once limit colours are found, so a result equal to limit means "at least that many".
  for (size_t i = 0; i < count && seen.size() < limit; ++i) {
    uint32_t v;
    // Alpha is part of the key: pixels differing only in alpha count separately.
    std::memcpy(&v, image.rgba.data() + i * 4, 4);
    seen.insert(v);
  }
  return seen.size();
}

}  // namespace hd
