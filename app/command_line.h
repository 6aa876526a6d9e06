#pragma once

#include <optional>
#include <string>

#include "app_options.h"
#include "odds_tool.h"

namespace hd::app {

/// What one start of `hoopdrop` does; exactly one mode per run.
enum class RunMode {
  Window,
  Headless,
  Odds,
  PrintConfig,
  ListUi,
  RenderUi,
  DumpStore,
};

/// The parsed and checked command line.
struct CommandLine {
  RunMode mode = RunMode::Window;
  AppOptions options;
  OddsOptions odds;
  /// The item of --render-ui (ui://Package/Item).
  std::string renderUi;
};

/// Where bugs are reported; ends `--help` and appears in the man page and the metainfo.
inline constexpr const char* kBugReportUrl = "https://hoopdrop.example.org/bugs";

/// "hoopdrop 0.1.0 (5af6fad)" from the build's version text "0.1.0+5af6fad" (a build outside
/// git has no revision: "hoopdrop 0.1.0").
std::string VersionLine(const std::string& versionText);

/// A --seed value: a whole number 0..2^63-1 is used as it is; any other text that is not a
/// number (a word, a phrase) is hashed to a seed in that range. Numbers out of range (negative,
/// too big) give nullopt.
std::optional<uint64_t> SeedFromText(const std::string& text, bool& hashed);

/// Parses argv into `out`. Returns the exit code when the process should stop now: 0 after
/// --help or --version, kExitUsage after a usage error (one line on stderr saying what is
/// wrong, pointing at --help). nullopt when the run goes on in `out.mode`.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& out);

}  // namespace hd::app
