// The sound index (index.json in the sound folder): whatever it maps, a name never resolves
// to a file outside the folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_common.h"
#include "platform/audio/sound_catalog.h"

namespace {

std::string Folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hoopdrop-sound-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = (hd::fuzz::Quiet(), true);
  (void)init;
  static const std::string dir = Folder();
  {
    std::ofstream out(dir + "/index.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const hd::audio::SoundCatalog catalog(dir);
  for (const char* name : {"ball_shoot", "Sound/net_swish", "../etc/passwd", "", "a/b"}) {
    if (auto path = catalog.Resolve(name)) {
      hd::fuzz::Require(path->rfind(dir + "/", 0) == 0);
      hd::fuzz::Require(path->find("..") == std::string::npos);
    }
  }
  return 0;
}
