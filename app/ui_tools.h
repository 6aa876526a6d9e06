#pragma once

#include <iosfwd>
#include <string>

namespace hd::tools {

/// Prints the address of every item of every package file, one per line. Returns the exit code
/// (0, or 1 when a package file cannot be loaded).
int ListUi(const std::string& assetsDir, std::ostream& out);

struct RenderUiOptions {
  std::string url;
  std::string screenshot;
  std::string assetsDir;
  int width = 540;
  int height = 960;
};

/// Renders one package item on an empty screen and writes a PNG. Works without a display
/// (SDL's offscreen driver is chosen when none is set). Exit code 0, 1 when no GL context can
/// be made or the file cannot be written, 2 when the item cannot be created.
int RenderUi(const RenderUiOptions& options);

}  // namespace hd::tools
