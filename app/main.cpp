#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app_options.h"
#include "config_tools.h"
#include "game/data/store_dump.h"
#include "headless_session.h"
#include "odds_tool.h"
#include "platform/log.h"
#include "root/game_root.h"
#include "sdk/analytics_log.h"
#include "sdk_choice.h"
#include "ui_tools.h"
#include "window_session.h"

int main(int argc, char** argv) {
  hd::GameRoot::Wire();
  hd::app::AppOptions options;
  CLI::App app{"hoopdrop: a casual basketball shooting game"};
  app.set_version_flag("--version", HOOPDROP_VERSION_TEXT);

  app.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
  auto* frames = app.add_option("--frames", options.frames,
                                "Frames to run (headless, or in the window on fixed 1/60 s "
                                "frames, then exit)");
  auto* seconds = app.add_option("--seconds", options.seconds, "Game seconds to run, as --frames")
                      ->excludes(frames);
  app.add_option("--seed", options.seed, "Seed of the random generator (default: random)");
  app.add_option("--data-dir", options.dataDir,
                 "Directory of the saved data (default $XDG_DATA_HOME/hoopdrop, else "
                 "~/.local/share/hoopdrop)");
  app.add_option("--start-time", options.startTime,
                 "Device clock at start, Unix seconds (headless; default: now)");
  app.add_flag("--json", options.json, "End with one JSON line summarising the run");
  app.add_flag("--dump-store", options.dumpStore,
               "Print every stored setting as one JSON object, records decoded");
  app.add_option("--assets", options.assetsDir, "Read the game's resources from DIR")
      ->option_text("DIR");
  app.add_flag("--print-config", options.printConfig, "Print the tuning document in force as JSON");
  app.add_flag("--verbose", options.verbose, "Write debug and information lines to stderr");
  app.add_option("--analytics-log", options.analyticsLog,
                 "Append every analytics event to FILE as one JSON line")
      ->option_text("FILE");
  app.add_flag("--autoplay", options.autoplay,
               "Play by itself: tap whenever a shot is allowed (in the window, on the HUD's "
               "shoot area)");
  app.add_option("--start-diamond-ratio", options.startDiamondRatio,
                 "Fresh save at this diamond progress ratio (0..10000)")
      ->check(CLI::Range(0.0, 10000.0));
  app.add_option("--start-balls", options.startBalls, "Fresh save with this many balls")
      ->check(CLI::NonNegativeNumber);
  hd::app::OddsOptions oddsOptions;
  CLI::App* odds = hd::app::AddOddsCommand(app, oddsOptions);
  std::string renderUi;
  bool listUi = false;
  app.add_option("--render-ui", renderUi, "Render one UI item (ui://Package/Item) and exit");
  app.add_option("--screenshot", options.screenshot,
                 "PNG of --render-ui, or of the window's last frame (with --frames)")
      ->option_text("FILE");
  std::vector<std::string> taps;
  app.add_option("--tap", taps,
                 "Tap the window at X,Y (design coordinates, 540x960) at frame FRAME; repeatable")
      ->option_text("X,Y@FRAME")
      ->check([](const std::string& text) {
        return hd::ParseScriptedTap(text) ? std::string() : "expected X,Y@FRAME, got " + text;
      });
  app.add_flag("--list-ui", listUi, "Print the address of every UI package item and exit");
  hd::app::SdkChoice sdkChoice;
  hd::app::AddSdkFlags(app, sdkChoice);
  CLI11_PARSE(app, argc, argv);
  for (const std::string& text : taps)
    options.taps.push_back(*hd::ParseScriptedTap(text));
  // The SDK's log switch is on off-device; keep stderr to warnings unless asked.
  hd::log::SetMinLevel(options.verbose ? hd::log::Level::Debug : hd::log::Level::Warn);

  if (!options.assetsDir.empty() && !hd::app::UseAssetsDir(options.assetsDir)) return 2;
  if (options.printConfig) return hd::app::PrintConfig(stdout);
  if (odds->parsed()) return hd::app::RunOdds(oddsOptions, stdout);
  if (listUi) return hd::tools::ListUi(hd::tools::FindAssetsDir(options.assetsDir), std::cout);
  if (!renderUi.empty()) {
    return hd::tools::RenderUi(
        {renderUi, options.screenshot, hd::tools::FindAssetsDir(options.assetsDir)});
  }

  if (!options.analyticsLog.empty() && !hd::AnalyticsLog::Open(options.analyticsLog)) return 2;
  if (!hd::app::InstallSdkChoice(sdkChoice)) return 2;

  if (options.dumpStore) {
    std::optional<std::filesystem::path> dir;
    if (!options.dataDir.empty()) dir = options.dataDir;
    return hd::RunDumpStore(dir, stdout);
  }
  if (options.headless) {
    if (!options.screenshot.empty() || !options.taps.empty()) {
      std::fprintf(stderr, "hoopdrop: --screenshot and --tap need the window (drop --headless)\n");
      return 2;
    }
    return hd::app::RunHeadless(options);
  }
  if (!options.screenshot.empty() && !frames->count() && !seconds->count()) {
    std::fprintf(stderr, "hoopdrop: --screenshot needs --frames N (or --seconds S)\n");
    return 2;
  }
  return hd::app::RunWindow(options);
}
