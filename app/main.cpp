#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app_options.h"
#include "config_tools.h"
#include "game/data/store_dump.h"
#include "headless_session.h"
#include "odds_tool.h"
#include "platform/log.h"
#include "sdk/analytics_log.h"
#include "ui_tools.h"

int main(int argc, char** argv) {
  hd::app::AppOptions options;
  CLI::App app{"hoopdrop: a casual basketball shooting game"};
  app.set_version_flag("--version", HOOPDROP_VERSION_TEXT);

  app.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
  auto* frames = app.add_option("--frames", options.frames, "Frames to run headless");
  app.add_option("--seconds", options.seconds, "Game seconds to run headless")->excludes(frames);
  app.add_option("--seed", options.seed, "Seed of the random generator (default: random)");
  app.add_option("--data-dir", options.dataDir,
                 "Directory of the saved data (default $XDG_DATA_HOME/hoopdrop, else "
                 "~/.local/share/hoopdrop)");
  app.add_option("--start-time", options.startTime,
                 "Device clock at start, Unix seconds (headless; default: now)");
  app.add_flag("--json", options.json, "End with one JSON line summarising the run");
  app.add_flag("--dump-store", options.dumpStore,
               "Print every stored setting as one JSON object, records decoded");
  app.add_option("--analytics-log", options.analyticsLog,
                 "Append every analytics event to FILE as one JSON line")
      ->option_text("FILE");
  app.add_option("--assets", options.assetsDir, "Read the game's resources from DIR")
      ->option_text("DIR");
  app.add_flag("--print-config", options.printConfig, "Print the tuning document in force as JSON");
  app.add_flag("--verbose", options.verbose, "Write debug and information lines to stderr");
  app.add_flag("--autoplay", options.autoplay,
               "Headless: load the shooting scene and tap whenever a shot is allowed");
  app.add_option("--start-diamond-ratio", options.startDiamondRatio,
                 "Fresh save at this diamond progress ratio (0..10000)")
      ->check(CLI::Range(0.0, 10000.0));
  app.add_option("--start-balls", options.startBalls, "Fresh save with this many balls")
      ->check(CLI::NonNegativeNumber);
  hd::app::OddsOptions oddsOptions;
  CLI::App* odds = hd::app::AddOddsCommand(app, oddsOptions);
  std::string renderUi, screenshot;
  bool listUi = false;
  app.add_option("--render-ui", renderUi, "Render one UI item (ui://Package/Item) and exit");
  app.add_option("--screenshot", screenshot, "PNG file for --render-ui")->option_text("FILE");
  app.add_flag("--list-ui", listUi, "Print the address of every UI package item and exit");
  CLI11_PARSE(app, argc, argv);
  // The SDK's log switch is on off-device; keep stderr to warnings unless asked.
  hd::log::SetMinLevel(options.verbose ? hd::log::Level::Debug : hd::log::Level::Warn);

  if (!options.assetsDir.empty() && !hd::app::UseAssetsDir(options.assetsDir)) return 2;
  if (options.printConfig) return hd::app::PrintConfig(stdout);
  if (odds->parsed()) return hd::app::RunOdds(oddsOptions, stdout);
  if (listUi) return hd::tools::ListUi(hd::tools::FindAssetsDir(options.assetsDir), std::cout);
  if (!renderUi.empty()) {
    return hd::tools::RenderUi({renderUi, screenshot, hd::tools::FindAssetsDir(options.assetsDir)});
  }

  if (!options.analyticsLog.empty() && !hd::AnalyticsLog::Open(options.analyticsLog)) return 2;

  if (options.dumpStore) {
    std::optional<std::filesystem::path> dir;
    if (!options.dataDir.empty()) dir = options.dataDir;
    return hd::RunDumpStore(dir, stdout);
  }
  // Until the window exists every run is headless.
  return hd::app::RunHeadless(options);
}
