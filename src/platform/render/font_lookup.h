#pragma once

#include <string>

namespace hd {

/// The files of the faces the UI draws with.
struct FontFiles {
  std::string regular;
  std::string bold;
};

/// DejaVu Sans and DejaVu Sans Bold as fontconfig finds them (wherever the system keeps
/// them), else the files in `fallbackDir` (Debian's fonts-dejavu-core folder). A face that
/// fontconfig resolves to another family is not taken: the atlas's ranges are chosen for
/// DejaVu's coverage. Empty strings when neither has the face.
FontFiles FindUiFonts(const std::string& fallbackDir);

}  // namespace hd
