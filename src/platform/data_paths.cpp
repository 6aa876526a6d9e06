// SPDX-License-Identifier: MIT
#include "platform/data_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace hd {
namespace {

std::filesystem::path PasswdHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system sets no limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is reported as success with `found` left null, so both have to be
  // tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return {};
  }
  // pw_dir points into `buffer`; building the returned path copies the text before the buffer goes
  // away.
  return found->pw_dir;
}

}  // namespace

std::filesystem::path DataPaths::DefaultDataDir() {
  return DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path DataPaths::DefaultDataDir(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && *xdgDataHome) {
    std::filesystem::path xdg(xdgDataHome);
    if (xdg.is_absolute()) return xdg / kAppDirName;
  }
  // Only an unset or empty HOME falls back to the password database. A relative HOME is kept here
  // and then rejected below, giving an empty path.
  std::filesystem::path homeDir = (home && *home) ? std::filesystem::path(home) : PasswdHome();
  if (homeDir.empty() || !homeDir.is_absolute()) return {};
  return homeDir / ".local" / "share" / kAppDirName;
}

std::filesystem::path DataPaths::ResolveDataDir(
    const std::optional<std::filesystem::path>& overrideDir) {
  if (overrideDir && !overrideDir->empty()) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(*overrideDir, ec);
    // If the path cannot be made absolute, the override is still used as given rather than
    // replaced by the default.
    return ec ? *overrideDir : absolute;
  }
  return DefaultDataDir();
}

bool DataPaths::EnsureDirectory(const std::filesystem::path& dir, std::string& error) {
  namespace fs = std::filesystem;
  if (dir.empty()) {
    error = "no data directory (neither XDG_DATA_HOME nor a home directory is known)";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  if (fs::exists(dir, ec)) {
    error = "the data directory " + dir.string() + " exists but is not a directory";
    return false;
  }
  std::error_code createError;
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), createError);
  // True only when this call made the directory, so the permissions of one that already existed,
  // or that another process made in the meantime, stay untouched.
  if (fs::create_directory(dir, createError)) {
    // XDG asks for user-only access on directories we create.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  // The outcome is judged by what is on disk now, so losing a race to create the directory still
  // counts as success.
  if (!fs::is_directory(dir, ec)) {
    error = "cannot create the data directory " + dir.string() + ": " + createError.message();
    return false;
  }
  return true;
}

}  // namespace hd
