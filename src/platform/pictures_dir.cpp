/*
 * Finds the user's pictures folder from environment values and, failing that, from the desktop's
 * user-dirs.dirs file. Each candidate passes through one check for an absolute, existing folder,
 * and an empty path means nothing was found.
 */
#include "platform/pictures_dir.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace hd {
namespace fs = std::filesystem;

namespace {

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

fs::path ExistingFolder(const fs::path& dir) {
  std::error_code ec;
  // The error_code overload makes an unreadable path count as missing instead of throwing.
  return dir.is_absolute() && fs::is_directory(dir, ec) ? dir : fs::path();
}

/// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs; the file is written by
/// xdg-user-dirs-update in this shell-like form.
fs::path FromUserDirsFile(const fs::path& file, const char* home) {
  std::ifstream in(file);
  std::string line;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    // Matches only at the very start of the line, so a commented-out entry is skipped.
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.rfind("$HOME", 0) == 0) {
      if (!IsSet(home)) return {};
      // 5 is the length of "$HOME": with home "/home/u", "$HOME/Pictures" becomes
      // "/home/u/Pictures".
      value = std::string(home) + value.substr(5);
    }
    // The first matching line decides, even if its folder does not exist.
    return ExistingFolder(value);
  }
  return {};
}

}  // namespace

fs::path PicturesDir(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home) {
  if (IsSet(xdgPicturesDir)) {
    // A variable naming a missing folder falls through to the file.
    if (fs::path dir = ExistingFolder(xdgPicturesDir); !dir.empty()) return dir;
  }
  fs::path config;
  if (IsSet(xdgConfigHome) && fs::path(xdgConfigHome).is_absolute()) {
    config = xdgConfigHome;
  } else if (IsSet(home)) {
    config = fs::path(home) / ".config";
  } else {
    return {};
  }
  return FromUserDirsFile(config / "user-dirs.dirs", home);
}

fs::path PicturesDir() {
  return PicturesDir(std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"),
                     std::getenv("HOME"));
}

}  // namespace hd
