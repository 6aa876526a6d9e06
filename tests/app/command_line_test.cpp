/*
 * Runs the built game through the shell and checks what a user of the command line sees: exit
 * codes, the text on both streams and the files left behind. Hoopdrop() starts the binary inside a
 * temporary directory and returns a CommandRun, and Lines() splits its text where a test counts or
 * inspects lines. Refused command lines come from a table, with one run per row. The other tests
 * cover the help and the man page, word seeds, unusable data directories and the protection of an
 * existing save. The tests share no state, as each makes its own directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace hd {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The exit code stays -1 when the pipe could not be opened, and is also -1 when the shell was
// ended by a signal, so it never equals a real exit code.
struct CommandRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs the game binary headless-safe (no display, no sound) from `dir` and collects both
/// streams.
CommandRun Hoopdrop(const std::string& args, const std::filesystem::path& dir) {
  // popen hands over a single stream, so stderr goes through a file. Each run in the same
  // directory overwrites it.
  const std::string errFile = (dir / "stderr.txt").string();
  // The cd makes relative paths in args land in the test's directory. The args are left unquoted
  // so that the shell splits them and honours quotes of their own, as in --seed ''.
  const std::string command = "cd '" + dir.string() +
                              "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" HOOPDROP_BINARY
                              "' " +
                              args + " 2>'" + errFile + "'";
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buf;
  size_t n = 0;
  // Reading goes on to the end of the stream before pclose waits, because a child blocked on a
  // full pipe could not finish.
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    run.out.append(buf.data(), n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not the exit code itself, so the code has to be taken out with
  // the macros.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The file is read after pclose, when the command has ended and its error text is complete.
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  return run;
}

// A final newline adds no empty line: "a" and "a\n" both give one line, and an empty text gives
// none. The one-line check on refusals relies on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// One row of the table: the arguments go to the shell as written, so a row can hold several
// options and quoted empty values.
struct Refusal {
  const char* args;
  /// A word the one line must contain: it says what is wrong.
  const char* names;
};

// Each is refused before anything starts: no window, no save, no file written.
const Refusal kRefusals[] = {
    {"--frames -5", "--frames"},
    {"--frames 0", "--frames"},
    {"--frames 2.5", "--frames"},
    {"--seconds nan", "--seconds"},
    {"--seconds inf", "--seconds"},
    {"--seconds -1", "--seconds"},
    {"--seconds 3x", "--seconds"},
    {"--seed -1", "--seed"},
    {"--seed 9223372036854775808", "--seed"},
    {"--seed ''", "--seed"},
    {"--data-dir ''", "--data-dir"},
    {"--in-memory --data-dir somewhere", "--data-dir"},
    {"--render-ui ui://Main/Main", "--screenshot"},
    {"--render-ui ui://Main/Main --screenshot x.jpg", "PNG"},
    {"--frames 2 --screenshot x.jpg", "PNG"},
    {"--screenshot x.png", "--frames"},
    {"--start-balls 5", "--autoplay"},
    {"--start-diamond-ratio 10 --headless", "--autoplay"},
    {"--autoplay --force", "--force"},
    {"--bogus", "--bogus"},
    {"--list-ui --frames 3", "--frames"},
    {"--print-config --seed 1", "--seed"},
    {"--dump-store --autoplay", "--autoplay"},
    {"--print-config --list-ui", "--list-ui"},
    {"--headless --tap 1,2@0", "--tap"},
    {"--headless --test-mode", "--test-mode"},
    {"odds --diamond-ratio 1 --gold-ratio 1 --frames 2", "--frames"},
    {"odds --diamond-ratio 1", "--gold-ratio"},
    {"--start-time -4", "--start-time"},
    {"--headless --frames 2 --in-memory --language xx", "xx"},
};

// All rows share one directory, so the file checks after the loop cover every refused run at once.
TEST(CommandLineTest, NonsenseExitsTwoWithOneLineThatPointsAtHelp) {
  testing::TempDir dir;
  for (const Refusal& r : kRefusals) {
    const CommandRun run = Hoopdrop(r.args, dir.path());
    EXPECT_EQ(run.exitCode, 2) << r.args << "\n" << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    // This has to be fatal, since lines[0] is read next. It also ends the test at the first row
    // that prints no line or several.
    ASSERT_EQ(lines.size(), 1u) << r.args << "\n" << run.err;
    EXPECT_THAT(lines[0], StartsWith("hoopdrop: ")) << r.args;
    EXPECT_THAT(lines[0], HasSubstr(r.names)) << r.args;
    EXPECT_THAT(lines[0], HasSubstr("--help")) << r.args;
    // Messages belong on stderr; a script that reads stdout must get nothing from a refused run.
    EXPECT_TRUE(run.out.empty()) << r.args << ": " << run.out;
  }
  // Nothing was created where the refused runs started.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.jpg"));
  // These are the output names and the data directory used by rows of the table. As the runs start
  // in this directory, a file made too early would show up here.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "somewhere"));
}

TEST(CommandLineTest, VersionAndHelpAreShortAndSayWhereBugsGo) {
  testing::TempDir dir;
  const CommandRun version = Hoopdrop("--version", dir.path());
  EXPECT_EQ(version.exitCode, 0);
  // MatchesRegex has to match the whole text, so the version is exactly one line: "hoopdrop 1.2.3"
  // passes with or without a suffix such as " (abc)", but extra output does not.
  EXPECT_THAT(version.out,
              ::testing::MatchesRegex("hoopdrop [0-9]+\\.[0-9]+\\.[0-9]+( \\(.+\\))?\n"));

  for (const char* args : {"--help", "odds --help"}) {
    const CommandRun help = Hoopdrop(args, dir.path());
    EXPECT_EQ(help.exitCode, 0) << args;
    // Help has to fit a terminal of 80 columns; size() counts bytes and leaves out the newline
    // that Lines() removed.
    for (const std::string& line : Lines(help.out))
      EXPECT_LE(line.size(), 80u) << args << ": " << line;
  }
  const std::vector<std::string> lines = Lines(Hoopdrop("--help", dir.path()).out);
  // Calling back() on an empty vector is undefined, so an empty help text must stop the test here.
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back(), StartsWith("Report bugs at https://"));
}

// Takes the options from the live --help output, so an option added to the help fails here until
// the man page has it too.
TEST(CommandLineTest, TheManPageNamesEveryOptionOfHelp) {
  testing::TempDir dir;
  std::ifstream in(std::string(HOOPDROP_SOURCE_ASSETS_DIR) + "/../packaging/hoopdrop.6");
  std::stringstream page;
  page << in.rdbuf();
  ASSERT_FALSE(page.str().empty());
  // roff writes "--frames" as "\-\-frames".
  std::string man;
  const std::string roff = page.str();
  for (size_t i = 0; i < roff.size(); ++i) {
    // Drops a backslash only when a hyphen follows, so other roff escapes stay as they are and the
    // hyphen itself is copied on the next round.
    if (roff[i] == '\\' && i + 1 < roff.size() && roff[i + 1] == '-') continue;
    man.push_back(roff[i]);
  }
  for (const std::string& line : Lines(Hoopdrop("--help", dir.path()).out)) {
    const size_t dash = line.find("--");
    // The rfind with position 0 tests for a prefix, so only lines that begin with two spaces and a
    // long option count. Wrapped descriptions that mention an option are skipped.
    if (line.rfind("  --", 0) != 0 || dash == std::string::npos) continue;
    // Cuts the option at the first space or comma. In "  --seed N" the dashes start at 2 and the
    // space is at 8, which gives the 6 characters "--seed". If neither follows, the length is huge
    // and substr stops at the end of the line.
    const std::string option = line.substr(dash, line.find_first_of(" ,", dash) - dash);
    EXPECT_THAT(man, HasSubstr(option)) << "hoopdrop.6 lacks " << option;
  }
}

// The number is not written into the test: it is read from the message on stderr and must come
// back in the JSON on stdout.
TEST(CommandLineTest, AWordSeedIsHashedPrintedAndRepeatable) {
  testing::TempDir dir;
  const std::string args = "--headless --frames 1 --in-memory --json --seed 'blue moon'";
  const CommandRun first = Hoopdrop(args, dir.path());
  const CommandRun second = Hoopdrop(args, dir.path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_THAT(first.err, HasSubstr("seed \"blue moon\" is "));
  EXPECT_EQ(first.err, second.err);
  // Skips the 4 characters of " is " and keeps the rest; the next line cuts at the newline. A
  // message ending in "is 12" thus looks for "seed":12.
  const std::string seed = first.err.substr(first.err.find(" is ") + 4);
  EXPECT_THAT(first.out, HasSubstr("\"seed\":" + seed.substr(0, seed.find('\n'))));
}

TEST(CommandLineTest, ADataDirectoryThatCannotBeUsedIsAnErrorOfItsOwn) {
  testing::TempDir dir;
  // A regular file stands where a parent folder is needed, so "file/saves" cannot be created, not
  // even by root. The temporary stream closes at the end of this statement, before the game
  // starts.
  std::ofstream(dir.path() / "file") << "not a folder";
  const CommandRun run = Hoopdrop("--headless --frames 2 --data-dir file/saves", dir.path());
  EXPECT_EQ(run.exitCode, 4) << run.err;
  EXPECT_THAT(run.err, HasSubstr("cannot be used"));
  EXPECT_THAT(run.err, HasSubstr("--in-memory"));
  // The way out that the message names must work from the same directory.
  const CommandRun memory = Hoopdrop("--headless --frames 2 --in-memory", dir.path());
  EXPECT_EQ(memory.exitCode, 0) << memory.err;
}

// The order matters: the first run creates the save, the second is refused because of it, and the
// third gets past the same save with --force.
TEST(CommandLineTest, StartOptionsRefuseAnExistingSaveUnlessForced) {
  testing::TempDir dir;
  const std::string data = " --data-dir '" + (dir.path() / "saves").string() + "'";
  const std::string start = "--headless --frames 2 --autoplay --start-balls 7" + data;
  EXPECT_EQ(Hoopdrop(start, dir.path()).exitCode, 0) << "a fresh save";
  const CommandRun again = Hoopdrop(start, dir.path());
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_THAT(again.err, HasSubstr("--force"));
  EXPECT_EQ(Hoopdrop(start + " --force", dir.path()).exitCode, 0);
}

}  // namespace
}  // namespace hd
