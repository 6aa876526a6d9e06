#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "game/data/store_dump.h"

int main(int argc, char** argv) {
  CLI::App app{"hoopdrop: a casual basketball shooting game"};
  app.set_version_flag("--version", HOOPDROP_VERSION_TEXT);
  bool headless = false;
  app.add_flag("--headless", headless, "Run without a window");
  std::string dataDir;
  app.add_option("--data-dir", dataDir,
                 "Directory of the saved data (default $XDG_DATA_HOME/hoopdrop, else "
                 "~/.local/share/hoopdrop)");
  bool dumpStore = false;
  app.add_flag("--dump-store", dumpStore, "Print every stored setting as one JSON object");
  CLI11_PARSE(app, argc, argv);
  std::optional<std::filesystem::path> dataDirOverride;
  if (!dataDir.empty()) dataDirOverride = dataDir;
  if (dumpStore) return hd::RunDumpStore(dataDirOverride, stdout);
  std::puts("{}");
  return 0;
}
