// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hd::audio {

/// Maps the names the game asks for ("Sound/通用点击按钮音效") to files of the sound folder.
///
/// The folder's index.json maps names to file names; a name missing from the index is looked
/// up as "<name>.wav" or "<name>.ogg". Only plain file names inside the folder are ever
/// opened: a name or an index entry with a path separator, "..", a control character or
/// nothing at all resolves to nothing, so no text can point the loader elsewhere.
class SoundCatalog {
 public:
  /// Reads `soundDir`/index.json; a missing or broken index is logged and leaves only the
  /// fallback lookup.
  explicit SoundCatalog(std::string soundDir);

  /// Full path of the file for `name`, when one exists.
  std::optional<std::string> Resolve(std::string_view name) const;

  /// `name` without a leading "Sound/".
  static std::string_view StripPrefix(std::string_view name);
  /// True for a non-empty file name with no separator, no "..", no control character.
  static bool IsPlainFileName(std::string_view name);

  const std::string& soundDir() const { return _dir; }
  size_t indexSize() const { return _index.size(); }
  const std::map<std::string, std::string, std::less<>>& index() const { return _index; }

 private:
  std::string _dir;
  std::map<std::string, std::string, std::less<>> _index;
};

}  // namespace hd::audio
