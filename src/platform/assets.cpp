/*
 * Finds the assets folder and reads whole text files below it. One shared state holds the folder:
 * SetRoot fills it directly, otherwise the first call to Root searches the default folders and
 * keeps the answer. ReadText checks the path before it asks for the root, then reports each
 * failure as a log line and nullopt, not as an exception.
 */
#include "platform/assets.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/data_location.h"
#include "platform/log.h"

namespace hd {
namespace fs = std::filesystem;

namespace {

// `resolved` is kept apart from `root` so that a search that found nothing is remembered too and
// not repeated on each read.
struct AssetsState {
  fs::path root;
  bool resolved = false;
};

AssetsState& State() {
  static AssetsState state;
  return state;
}

bool IsDirectory(const fs::path& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir, ec);
}

fs::path FindDefaultRoot() {
  for (const fs::path& dir : DataLayout::Configured().Candidates(ExecutableDir())) {
    if (IsDirectory(dir)) return dir;
  }
  return {};
}

}  // namespace

bool Assets::SetRoot(const fs::path& dir) {
  if (!IsDirectory(dir)) {
    log::Error("Assets->not a folder: " + dir.string());
    return false;
  }
  AssetsState& state = State();
  state.root = dir;
  state.resolved = true;
  return true;
}

// The reference points into the shared state, so a later SetRoot or ResetRoot changes what the
// caller sees through it.
const fs::path& Assets::Root() {
  AssetsState& state = State();
  if (!state.resolved) {
    state.root = FindDefaultRoot();
    state.resolved = true;
  }
  return state.root;
}

std::string Assets::DescribeSearchedFolders() {
  std::string text;
  for (const fs::path& dir : DataLayout::Configured().Candidates(ExecutableDir())) {
    if (!text.empty()) text += ", ";
    text += dir.string();
  }
  return text.empty() ? std::string("no folder (the executable's location is unknown)") : text;
}

void Assets::ResetRoot() {
  AssetsState& state = State();
  state.root.clear();
  state.resolved = false;
}

// Judges the text alone, without touching the disk: "a/../b" is refused although it would stay
// inside. Absolute paths must go because `root / path` drops the root for them, and a NUL because
// file calls would end the path there.
bool Assets::IsSafeRelativePath(std::string_view relativePath) {
  if (relativePath.empty() || relativePath.find('\0') != std::string_view::npos) return false;
  const fs::path path(relativePath);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const fs::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::string> Assets::ReadText(std::string_view relativePath) {
  if (!IsSafeRelativePath(relativePath)) {
    log::Error("Assets->refused path outside the assets folder: " + std::string(relativePath));
    return std::nullopt;
  }
  const fs::path& root = Root();
  if (root.empty()) {
    log::Error("Assets->cannot read " + std::string(relativePath) + ": no assets folder");
    return std::nullopt;
  }
  const fs::path file = root / fs::path(relativePath);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    log::Error("Assets->no such file: " + file.string());
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Error("Assets->cannot open " + file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  // For an empty file this sets the fail bit on `text`, not on `in`, so the result is an empty
  // string and not nullopt.
  text << in.rdbuf();
  if (in.bad()) {
    log::Error("Assets->read failed: " + file.string());
    return std::nullopt;
  }
  return std::move(text).str();
}

}  // namespace hd
