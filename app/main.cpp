#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"hoopdrop: a casual basketball shooting game"};
  app.set_version_flag("--version", HOOPDROP_VERSION_TEXT);
  bool headless = false;
  app.add_flag("--headless", headless, "Run without a window");
  CLI11_PARSE(app, argc, argv);
  std::puts("{}");
  return 0;
}
