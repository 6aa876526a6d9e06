// SPDX-License-Identifier: MIT
#include "config_tools.h"

#include "game/config/json_meta.h"
#include "platform/assets.h"

namespace hd::app {

bool UseAssetsDir(const std::string& dir) {
  return Assets::SetRoot(dir);
}

int PrintConfig(std::FILE* out) {
  JsonMeta& meta = JsonMeta::instance();
  meta.LoadConfig();
  const std::string text = WriteConfig(*meta.coreConfig).dump(2);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace hd::app
