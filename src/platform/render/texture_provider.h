// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/ui/image_data.h"

namespace hd {

/// Gives the drawer a texture handle for a picture file, so drawing needs no GL of its own.
class ITextureProvider {
 public:
  virtual ~ITextureProvider() = default;
  /// A handle (an ImTextureID) for the picture's file, in colour or grey; null when it cannot
  /// be loaded (the picture then draws its shapes only).
  virtual void* Texture(const ImageData& image, bool gray) = 0;
};

}  // namespace hd
