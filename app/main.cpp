#include <CLI/CLI.hpp>
#include <cstdio>

#include "config_tools.h"

int main(int argc, char** argv) {
  CLI::App app{"hoopdrop: a casual basketball shooting game"};
  app.set_version_flag("--version", HOOPDROP_VERSION_TEXT);
  bool headless = false;
  app.add_flag("--headless", headless, "Run without a window");
  std::string assetsDir;
  app.add_option("--assets", assetsDir, "Read the game's resources from DIR")->option_text("DIR");
  bool printConfig = false;
  app.add_flag("--print-config", printConfig, "Print the tuning document in force as JSON");
  CLI11_PARSE(app, argc, argv);
  if (!assetsDir.empty() && !hd::app::UseAssetsDir(assetsDir)) return 2;
  if (printConfig) return hd::app::PrintConfig(stdout);
  std::puts("{}");
  return 0;
}
