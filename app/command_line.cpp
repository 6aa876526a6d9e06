/*
 * Turns argv into a CommandLine, or into an exit code when the process should stop.
 * ParseCommandLine registers the options with CLI11, whose validators refuse malformed values
 * during the parse. It then picks one run mode, refuses options that do nothing in that mode by
 * looking them up in kOptionUses, and checks combinations of the remaining ones. The seed, the
 * seconds and the taps wait in local strings and reach AppOptions only after those first steps.
 * Refusals go through UsageError, which prints one line to stderr and gives kExitUsage.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

#include "exit_codes.h"
#include "platform/window/scripted_tap.h"

namespace hd::app {
namespace {

/// Modes as bits, for the table of which option means something where.
constexpr unsigned Bit(RunMode mode) {
  // The enum's position is the bit number: Window is 0 and gives 1, Headless is 1 and gives 2, so
  // kPlay below is 3.
  return 1u << static_cast<unsigned>(mode);
}
constexpr unsigned kPlay = Bit(RunMode::Window) | Bit(RunMode::Headless);
// Sixteen bits cover the seven modes with room to spare; a mode numbered 16 or higher would fall
// outside this mask.
constexpr unsigned kEveryMode = 0xFFFFu;

/// Every option of the main command and the modes it does something in. An option given in a
/// mode it does nothing in is refused, so a mistyped run never silently drops a flag.
struct OptionUse {
  const char* name;
  // An OR of Bit() values. An option missing from the table is not refused in any mode, so a new
  // option needs a row here.
  unsigned modes;
};
constexpr OptionUse kOptionUses[] = {
    {"--headless", Bit(RunMode::Headless)},
    {"--frames", kPlay},
    {"--seconds", kPlay},
    {"--seed", kPlay},
    {"--start-time", kPlay},
    {"--data-dir", kPlay | Bit(RunMode::DumpStore) | Bit(RunMode::PrintConfig)},
    {"--in-memory", kPlay},
    {"--json", kPlay},
    {"--autoplay", kPlay},
    {"--start-diamond-ratio", kPlay},
    {"--start-balls", kPlay},
    {"--force", kPlay},
    {"--language", kPlay},
    {"--analytics-log", kPlay},
    {"--test-mode", Bit(RunMode::Window)},
    {"--screenshot", Bit(RunMode::Window) | Bit(RunMode::RenderUi)},
    {"--tap", Bit(RunMode::Window)},
    {"--ui-script", kPlay},
    {"--assets", kEveryMode},
    {"--verbose", kEveryMode},
    {"--dump-store", Bit(RunMode::DumpStore)},
    {"--print-config", Bit(RunMode::PrintConfig)},
    {"--list-ui", Bit(RunMode::ListUi)},
    {"--render-ui", Bit(RunMode::RenderUi)},
};

const char* ModeFlag(RunMode mode) {
  switch (mode) {
    case RunMode::Window:
      return "the window";
    case RunMode::Headless:
      return "--headless";
    case RunMode::Odds:
      return "odds";
    case RunMode::PrintConfig:
      return "--print-config";
    case RunMode::ListUi:
      return "--list-ui";
    case RunMode::RenderUi:
      return "--render-ui";
    case RunMode::DumpStore:
      return "--dump-store";
  }
  // Reached only by a value outside the enum. With no default case, compilers that check enum
  // switches can point out a new mode that has no name here.
  return "?";
}

int UsageError(std::string message) {
  // CLI11 messages may span lines; joining them keeps the promise of one line on stderr.
  std::replace(message.begin(), message.end(), '\n', ' ');
  while (!message.empty() && message.back() == ' ')
    message.pop_back();
  std::fprintf(stderr, "hoopdrop: %s (see hoopdrop --help)\n", message.c_str());
  return kExitUsage;
}

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // The extension is compared in lower case, so "shot.PNG" passes. The lambda takes unsigned char
  // because tolower is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

bool LooksNumeric(std::string_view text) {
  // At most one sign is dropped and at least one digit must follow: "-12" looks numeric, while
  // "-", "1.5" and "" do not.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The first option given that does nothing in `mode`, or null.
const CLI::Option* FirstIdleOption(const CLI::App& app, RunMode mode) {
  // Goes in table order, not in the order typed, and reports one option only. For example, --tap
  // has mask 1 and Headless is bit 2, so 1 & 2 is 0 and --tap is returned for a headless run.
  for (const OptionUse& use : kOptionUses) {
    const CLI::Option* opt = app.get_option_no_throw(use.name);
    if (opt != nullptr && opt->count() > 0 && (use.modes & Bit(mode)) == 0) return opt;
  }
  return nullptr;
}

/// A whole number at least `least`, with a message that says so.
CLI::Validator WholeAtLeast(long long least) {
  // `least` is captured by value because the validator runs during the parse, after this function
  // has returned. An empty result means the text is accepted.
  return CLI::Validator(
      [least](std::string& text) -> std::string {
        long long value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // The whole text must be consumed: "12a" stops at the "a" and is refused. Numbers too big
        // for long long fail through ec, and from_chars takes neither a leading "+" nor spaces.
        if (ec != std::errc() || ptr != end || value < least) {
          return (least > 0 ? "expected a positive whole number, got "
                            : "expected a whole number from 0, got ") +
                 text;
        }
        return {};
      },
      least > 0 ? "N>0" : "N>=0");
}

std::string PositiveFinite(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return "expected a number of seconds, got " + text;
  // from_chars also reads "inf" and "nan" as numbers, so they pass the check above and have to be
  // refused here.
  if (!std::isfinite(value) || value <= 0) return "must be positive and finite, got " + text;
  return {};
}

}  // namespace

std::string VersionLine(const std::string& versionText) {
  // Only the first "+" splits the text; whatever follows it goes into the parentheses.
  const size_t plus = versionText.find('+');
  if (plus == std::string::npos) return "hoopdrop " + versionText;
  return "hoopdrop " + versionText.substr(0, plus) + " (" + versionText.substr(plus + 1) + ")";
}

std::optional<uint64_t> SeedFromText(const std::string& text, bool& hashed) {
  hashed = false;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // Text that looks like a number is never hashed, so "-5" or a value above 2^63-1 is refused
  // instead of quietly becoming some other seed. "1.5" does not look numeric here and is hashed
  // like a word.
  if (LooksNumeric(text)) {
    if (text.front() == '-') return std::nullopt;
    // from_chars does not accept a leading "+", so it is stepped over: "+7" gives 7.
    const size_t skip = text.front() == '+' ? 1 : 0;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data() + skip, end, value);
    if (ec != std::errc() || ptr != end || value > kMax) return std::nullopt;
    return value;
  }
  if (text.empty()) return std::nullopt;
  // FNV-1a: stable across builds and machines, so a phrase names the same game everywhere.
  uint64_t hash = 14695981039346656037ull;
  // Works on raw bytes, so case and spaces count: "Hoop" and "hoop" give different seeds.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  hashed = true;
  // Clears the top bit, which keeps a hashed seed in the same 0..2^63-1 range as a typed one.
  return hash & kMax;
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
  // CLI11 writes straight into `out` through this reference, so `out` may be partly filled when an
  // exit code is returned.
  AppOptions& o = out.options;
  CLI::App app{"hoopdrop: a casual basketball shooting game", "hoopdrop"};
  app.get_formatter()->column_width(30);
  app.footer(std::string("Exit codes: 0 done, 1 failed, 2 usage, 3 no window, 4 data\n"
                         "directory unusable, 5 already running, 6 no game data.\n"
                         "Report bugs at ") +
             kBugReportUrl);
  app.set_version_flag("--version", VersionLine(HOOPDROP_VERSION_TEXT), "Print the version");

  app.add_flag("--headless", o.headless, "No window: fixed 1/60 s frames");
  auto* frames = app.add_option("--frames", o.frames, "Run N frames (1/60 s each), then exit")
                     ->option_text("N")
                     ->check(WholeAtLeast(1));
  std::string secondsText;
  auto* seconds = app.add_option("--seconds", secondsText, "Run S game seconds, as --frames")
                      ->option_text("S")
                      ->check(PositiveFinite)
                      ->excludes(frames);
  std::string seedText;
  auto* seed =
      app.add_option("--seed", seedText, "Random seed 0..2^63-1, or a word (default: random)")
          ->option_text("SEED");
  app.add_option("--start-time", o.startTime, "Device clock at start, Unix seconds")
      ->option_text("T")
      ->check(WholeAtLeast(0));
  auto* dataDir =
      app.add_option("--data-dir", o.dataDir, "Saves in DIR (default ~/.local/share/hoopdrop)")
          ->option_text("DIR");
  auto* inMemory =
      app.add_flag("--in-memory", o.inMemory, "Keep nothing: play on an empty save in memory");
  app.add_flag("--json", o.json, "End with one JSON line summarising the run");
  auto* autoplay = app.add_flag("--autoplay", o.autoplay, "Play by itself (the bot taps)");
  auto* startRatio = app.add_option("--start-diamond-ratio", o.startDiamondRatio,
                                    "With --autoplay: start at this diamond progress")
                         ->option_text("0..10000")
                         ->check(CLI::Range(0.0, 10000.0));
  auto* startBalls =
      app.add_option("--start-balls", o.startBalls, "With --autoplay: start with N balls")
          ->option_text("N")
          ->check(WholeAtLeast(0));
  auto* force = app.add_flag("--force", o.force, "Let --start-* replace an existing save");
  app.add_option("--language", o.language, "Play in language CODE (en, pt, ar, ...)")
      ->option_text("CODE");
  app.add_option("--analytics-log", o.analyticsLog, "Append analytics events to FILE (JSON)")
      ->option_text("FILE");
  app.add_flag("--test-mode", o.testMode, "Show the TEST button (tuning shortcuts)");
  auto* screenshot =
      app.add_option("--screenshot", o.screenshot, "PNG of --render-ui or of the last of --frames")
          ->option_text("FILE.png");
  std::vector<std::string> taps;
  app.add_option("--tap", taps, "Tap at X,Y (540x960 units) in frame F")
      ->option_text("X,Y@F")
      ->check([](const std::string& text) {
        return ParseScriptedTap(text) ? std::string() : "expected X,Y@FRAME, got " + text;
      });
  // The script decides when the run ends, so a frame or time limit beside it is a parse error.
  auto* uiScript =
      app.add_option("--ui-script", o.uiScript, "Run a UI script (exit 1: a line failed)")
          ->option_text("FILE")
          ->excludes(frames)
          ->excludes(seconds);
  app.add_option("--assets", o.assetsDir, "Read the game's data files from DIR")
      ->option_text("DIR");
  app.add_flag("--verbose", o.verbose, "Debug and information lines on stderr");
  // These flags serve only to choose the mode after the parse.
  bool dumpStore = false, printConfig = false, listUi = false;
  app.add_flag("--dump-store", dumpStore, "Print the stored settings as JSON and exit");
  app.add_flag("--print-config", printConfig, "Print the tuning in force as JSON and exit");
  app.add_flag("--list-ui", listUi, "Print every UI item's address and exit");
  auto* renderUi =
      app.add_option("--render-ui", out.renderUi, "Render one UI item to --screenshot and exit")
          ->option_text("URL");
  CLI::App* odds = AddOddsCommand(app, out.odds);

  // CLI11 reports --help and --version as exceptions derived from ParseError, so their handlers
  // must come before the general one or they would not be reached.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", app.help().c_str());
    return kExitOk;
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    // An exit code of 0 marks a request that was met, not an error, so CLI11 finishes it itself.
    if (e.get_exit_code() == 0) return app.exit(e);
    return UsageError(e.what());
  }

  // One mode per run; the first mode flag wins and the others are refused below.
  RunMode& mode = out.mode;
  // The order of this chain decides, not the order typed. With --headless --list-ui the mode is
  // ListUi, and --headless is then refused as idle. With no mode flag, out.mode keeps the value it
  // came with, so pass in a fresh CommandLine, which starts as Window.
  if (odds->parsed()) {
    mode = RunMode::Odds;
  } else if (printConfig) {
    mode = RunMode::PrintConfig;
  } else if (listUi) {
    mode = RunMode::ListUi;
  } else if (renderUi->count() > 0) {
    mode = RunMode::RenderUi;
  } else if (dumpStore) {
    mode = RunMode::DumpStore;
  } else if (o.headless) {
    mode = RunMode::Headless;
  }
  // Needs the final mode, so it follows the chain. The checks below can then assume that each
  // option given has a use in this mode.
  if (const CLI::Option* idle = FirstIdleOption(app, mode)) {
    return UsageError(idle->get_name() + " does nothing with " + ModeFlag(mode));
  }

  // Both options are valid in the play modes, so the table lets the pair through.
  if (dataDir->count() > 0 && inMemory->count() > 0) {
    return UsageError("--in-memory and --data-dir contradict each other: choose one");
  }
  // Elsewhere an empty dataDir means the default directory, so an empty name would silently use
  // the player's usual save.
  if (dataDir->count() > 0 && o.dataDir.empty()) {
    return UsageError("--data-dir: the folder name is empty");
  }
  if (seed->count() > 0) {
    bool hashed = false;
    o.seed = SeedFromText(seedText, hashed);
    if (!o.seed)
      return UsageError("--seed: expected 0..9223372036854775807 or a word, got " +
                        (seedText.empty() ? std::string("nothing") : seedText));
    // Shows the number behind the word. Typed back as --seed, it gives the same seed, since it is
    // within the numeric range.
    if (hashed) {
      std::fprintf(stderr, "hoopdrop: seed \"%s\" is %llu\n", seedText.c_str(),
                   static_cast<unsigned long long>(*o.seed));
    }
  }
  if (seconds->count() > 0) o.seconds = std::stod(secondsText);
  if (screenshot->count() > 0 && !EndsWithPng(o.screenshot)) {
    return UsageError("--screenshot: only PNG is written; name the file *.png, not " +
                      o.screenshot);
  }
  if (mode == RunMode::RenderUi && o.screenshot.empty()) {
    return UsageError("--render-ui needs --screenshot FILE.png");
  }
  // A window run has a last frame to capture only when something ends it: a frame count, a time or
  // a script. Headless runs do not get here with --screenshot, as the table has refused it.
  if (mode == RunMode::Window && !o.screenshot.empty() && frames->count() == 0 &&
      seconds->count() == 0 && uiScript->count() == 0) {
    return UsageError("--screenshot needs --frames N, --seconds S or --ui-script FILE");
  }
  const bool startOptions = startRatio->count() > 0 || startBalls->count() > 0;
  // When both start options are given, the message names the ratio.
  if (startOptions && autoplay->count() == 0) {
    return UsageError(
        std::string(startRatio->count() > 0 ? "--start-diamond-ratio" : "--start-balls") +
        " needs --autoplay");
  }
  // --force only lets start options replace a save, so alone it is refused.
  if (force->count() > 0 && !startOptions) {
    return UsageError("--force does nothing without --start-balls or --start-diamond-ratio");
  }
  // Each text already passed ParseScriptedTap in the option's check, so the result can be
  // dereferenced here.
  for (const std::string& text : taps)
    o.taps.push_back(*ParseScriptedTap(text));
  return std::nullopt;
}

}  // namespace hd::app
