#pragma once

#include <filesystem>
#include <vector>

namespace hd {

/// Where an executable looks for the game's data files (tuning tables, UI packages, sounds,
/// the language table), decided when the build is configured.
struct DataLayout {
  /// The data folder relative to the folder of the installed executable: "../share/hoopdrop"
  /// for the usual layout, "../share/games/hoopdrop" for the games one.
  std::filesystem::path fromBinary;
  /// The build tree; an executable inside it is a developer's run, which may read the source
  /// tree's data. Empty: never.
  std::filesystem::path buildTree;
  /// The source tree's data folder.
  std::filesystem::path sourceData;

  /// The layout this build was configured with.
  static DataLayout Configured();

  /// The folders to try, in order, for an executable in `exeDir`: the installed data folder,
  /// then, only when `exeDir` is inside the build tree, the source tree's.
  std::vector<std::filesystem::path> Candidates(const std::filesystem::path& exeDir) const;
};

/// The folder of the running executable; empty when the system does not say.
std::filesystem::path ExecutableDir();

}  // namespace hd
