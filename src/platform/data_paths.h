// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// Where the game keeps its files, following the XDG base directories.
class DataPaths {
 public:
  static constexpr std::string_view kAppDirName = "hoopdrop";
  static constexpr std::string_view kSettingsFileName = "settings.sqlite3";

  /// `$XDG_DATA_HOME/hoopdrop`, else `$HOME/.local/share/hoopdrop` (the password database's
  /// home when HOME is unset). An empty or relative XDG_DATA_HOME counts as unset. Empty when
  /// no home can be found.
  static std::filesystem::path DefaultDataDir();
  /// The same rule over given values (null = unset), for tests.
  static std::filesystem::path DefaultDataDir(const char* xdgDataHome, const char* home);

  /// The override when given and non-empty (made absolute), else DefaultDataDir().
  static std::filesystem::path ResolveDataDir(
      const std::optional<std::filesystem::path>& overrideDir);

  /// Creates `dir` and its parents (the last level private to the user). False with `error`
  /// set when it cannot be made or is not a directory.
  static bool EnsureDirectory(const std::filesystem::path& dir, std::string& error);

  static std::filesystem::path SettingsFile(const std::filesystem::path& dataDir) {
    return dataDir / kSettingsFileName;
  }
};

}  // namespace hd
