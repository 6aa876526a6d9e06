/*
 * Works out which folders may hold the game's data. Configured() turns build-time macros into a
 * DataLayout, ExecutableDir() gives the folder of the running program, and Candidates() joins the
 * two into an ordered list. None of them checks that a folder exists, so a caller has to try the
 * candidates in turn.
 */
#include "platform/data_location.h"

#include <system_error>

namespace hd {
namespace fs = std::filesystem;

namespace {

// `inner` is `outer` or below it, compared on normalised absolute paths.
bool IsInside(const fs::path& inner, const fs::path& outer) {
  if (inner.empty() || outer.empty()) return false;
  const fs::path a = inner.lexically_normal();
  const fs::path b = outer.lexically_normal();
  auto ia = a.begin();
  for (auto ib = b.begin(); ib != b.end(); ++ib, ++ia) {
    if (ib->empty()) continue;  // the trailing "" of "dir/"
    // Whole path elements are compared, not characters, so "/src/build2" does not count as inside
    // "/src/build".
    if (ia == a.end() || *ia != *ib) return false;
  }
  return true;
}

}  // namespace

DataLayout DataLayout::Configured() {
  DataLayout layout;
#ifdef HOOPDROP_DATA_FROM_BINARY
  layout.fromBinary = HOOPDROP_DATA_FROM_BINARY;
#else
  layout.fromBinary = "../share/hoopdrop";
#endif
#ifdef HOOPDROP_BUILD_TREE
  layout.buildTree = HOOPDROP_BUILD_TREE;
#endif
#ifdef HOOPDROP_SOURCE_DATA_DIR
  layout.sourceData = HOOPDROP_SOURCE_DATA_DIR;
#endif
  return layout;
}

std::vector<fs::path> DataLayout::Candidates(const fs::path& exeDir) const {
  std::vector<fs::path> folders;
  if (!exeDir.empty() && !fromBinary.empty()) {
    folders.push_back((exeDir / fromBinary).lexically_normal());
  }
  if (!sourceData.empty() && IsInside(exeDir, buildTree)) folders.push_back(sourceData);
  return folders;
}

fs::path ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

}  // namespace hd
