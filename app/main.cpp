/*
 * Turns the command line into one mode of the program and returns that mode's result as the exit
 * code. Order matters: the assets folder is applied before the data files are looked for, and the
 * analytics log is opened only for the modes that play the game. The one-shot tools return from
 * the switch, while the headless and window runs pass through it.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "command_line.h"
#include "config_tools.h"
#include "exit_codes.h"
#include "game/data/store_dump.h"
#include "headless_session.h"
#include "odds_tool.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "root/game_root.h"
#include "sdk/analytics_log.h"
#include "ui_tools.h"
#include "window_session.h"

namespace {

/// The game's data files are found, or the run stops with the folders that were tried.
bool HaveGameData() {
  if (!hd::Assets::Root().empty()) return true;
  std::fprintf(stderr,
               "hoopdrop: the game's data files are missing; looked in %s (use --assets DIR)\n",
               hd::Assets::DescribeSearchedFolders().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hd::app;
  hd::GameRoot::Wire();
  CommandLine cl;
  // A value here means parsing has already settled the run, so nothing else starts.
  if (const std::optional<int> code = ParseCommandLine(argc, argv, cl)) return *code;
  AppOptions& options = cl.options;
  // The SDK's log switch is on off-device; keep stderr to warnings unless asked.
  hd::log::SetMinLevel(options.verbose ? hd::log::Level::Debug : hd::log::Level::Warn);

  if (!options.assetsDir.empty() && !UseAssetsDir(options.assetsDir)) return kExitUsage;
  // Handled ahead of the data check, so a store can be dumped without the game's data files.
  if (cl.mode == RunMode::DumpStore) {
    std::optional<std::filesystem::path> dir;
    // An empty dataDir leaves `dir` unset, and the choice of folder to RunDumpStore.
    if (!options.dataDir.empty()) dir = options.dataDir;
    return hd::RunDumpStore(dir, stdout);
  }
  if (!HaveGameData()) return kExitNoGameData;
  switch (cl.mode) {
    case RunMode::PrintConfig:
      return PrintConfig(options.dataDir, stdout);
    case RunMode::Odds:
      return RunOdds(cl.odds, stdout);
    case RunMode::ListUi:
      return hd::tools::ListUi(hd::Assets::Root().string(), std::cout);
    case RunMode::RenderUi:
      return hd::tools::RenderUi({cl.renderUi, options.screenshot, hd::Assets::Root().string()});
    default:
      break;
  }
  if (!options.analyticsLog.empty() && !hd::AnalyticsLog::Open(options.analyticsLog)) {
    return kExitUsage;
  }
  if (cl.mode == RunMode::Headless) return RunHeadless(options);
  return RunWindow(options);
}
