#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// The folder the game's text resources are read from (the "jsonmeta/" tables, the language
/// table). Main thread only.
///
/// Without SetRoot the first existing folder of DataLayout::Configured() wins, looked up once:
/// the installed data folder relative to the executable, then, for an executable inside the
/// build tree, the source tree's assets folder.
class Assets {
 public:
  /// Uses `dir` from now on (the --assets flag). Refused (false, logged) when it is not a folder.
  static bool SetRoot(const std::filesystem::path& dir);
  /// The folder in use; empty when none of the defaults exists.
  static const std::filesystem::path& Root();
  /// The default folders, comma-separated, for an error message when none exists.
  static std::string DescribeSearchedFolders();
  /// Forgets SetRoot and looks the defaults up again on the next use (tests).
  static void ResetRoot();

  /// The whole file at `relativePath` under the root. nullopt, with an error log naming the
  /// path, when the path is absolute, climbs out of the root ("..") or cannot be read.
  static std::optional<std::string> ReadText(std::string_view relativePath);

  /// Whether `relativePath` stays inside the root: not empty, not absolute, no ".." part.
  static bool IsSafeRelativePath(std::string_view relativePath);
};

}  // namespace hd
