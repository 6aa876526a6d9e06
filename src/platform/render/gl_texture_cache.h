// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <unordered_map>

#include "platform/render/texture_provider.h"

namespace hd {

/// Picture files decoded with stb_image and uploaded as GL textures, each once, with a grey copy
/// made on first use for greyed objects. Needs a current GL context. Main thread only.
class GLTextureCache final : public ITextureProvider {
 public:
  GLTextureCache() = default;
  GLTextureCache(const GLTextureCache&) = delete;
  GLTextureCache& operator=(const GLTextureCache&) = delete;
  ~GLTextureCache() override;

  void* Texture(const ImageData& image, bool gray) override;
  /// Deletes every texture (before the GL context goes).
  void Clear();
  size_t size() const { return _textures.size(); }

 private:
  struct Entry {
    unsigned int color = 0;
    unsigned int gray = 0;
    bool failed = false;
  };
  std::unordered_map<std::string, Entry> _textures;
};

}  // namespace hd
