#pragma once

#include <filesystem>

namespace hd {

/// The user's pictures folder, as the desktop names it: `$XDG_PICTURES_DIR` when set to an
/// absolute path, else the XDG_PICTURES_DIR line of `$XDG_CONFIG_HOME/user-dirs.dirs` (else
/// `~/.config/user-dirs.dirs`), "$HOME" expanded. Empty when neither names an existing folder.
std::filesystem::path PicturesDir();

/// The same rule over given values (null = unset), for tests.
std::filesystem::path PicturesDir(const char* xdgPicturesDir, const char* xdgConfigHome,
                                  const char* home);

}  // namespace hd
