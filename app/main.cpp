#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "ui_tools.h"

int main(int argc, char** argv) {
  CLI::App app{"hoopdrop: a casual basketball shooting game"};
  app.set_version_flag("--version", HOOPDROP_VERSION_TEXT);
  bool headless = false;
  app.add_flag("--headless", headless, "Run without a window");
  std::string assetsDir, renderUi, screenshot;
  bool listUi = false;
  app.add_option("--assets", assetsDir, "Assets folder (default: next to the program)");
  app.add_option("--render-ui", renderUi, "Render one UI item (ui://Package/Item) and exit");
  app.add_option("--screenshot", screenshot, "PNG file for --render-ui");
  app.add_flag("--list-ui", listUi, "Print the address of every UI package item and exit");
  CLI11_PARSE(app, argc, argv);
  if (listUi) return hd::tools::ListUi(hd::tools::FindAssetsDir(assetsDir), std::cout);
  if (!renderUi.empty()) {
    return hd::tools::RenderUi({renderUi, screenshot, hd::tools::FindAssetsDir(assetsDir)});
  }
  std::puts("{}");
  return 0;
}
