// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hd {

/// An RGBA picture, rows top to bottom.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// Reads the current GL framebuffer (back buffer before the swap) with rows flipped to top-down.
PixelImage ReadFramebuffer(int width, int height);
/// Writes a PNG; false (and an error) when the file cannot be written.
bool SavePng(const std::string& path, const PixelImage& image);
/// Loads a PNG or other stb-readable picture; empty on failure.
PixelImage LoadPng(const std::string& path);
/// Number of distinct colours (capped at `limit`, to stay cheap on photos).
size_t CountDistinctColors(const PixelImage& image, size_t limit = 4096);

}  // namespace hd
