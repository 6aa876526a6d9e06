/*
 * Checks the tools that print the game configuration, by running the real binary and decoding its
 * output with the game's own config code. RunGame() returns stdout and reports the exit code
 * through a pointer, while DataDirFlag() points the run at a temporary directory. A test that
 * needs stored settings writes them with SqliteSettingsStore first and closes the store before the
 * game starts. The tests also check that printing leaves the settings as they were.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/config/game_core_config.h"
#include "game/config/game_core_text.h"
#include "game/config/s_game_core_ab_manager.h"
#include "platform/data_paths.h"
#include "platform/sqlite_settings_store.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

// Runs the game binary from another working directory and collects its standard output.
std::string RunGame(const std::string& args, int* exitCode) {
  // Starting from the root directory shows that the binary finds its files without help from the
  // directory the tests run in.
  const std::string command = "cd / && '" HOOPDROP_BINARY "' " + args + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // exitCode is left untouched here, so callers set it to -1 beforehand to tell a run that never
  // started from a success.
  if (pipe == nullptr) return out;
  std::array<char, 4096> buf;
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    out.append(buf.data(), n);
  const int status = pclose(pipe);
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// The quotes keep a path with spaces together as one shell argument.
std::string DataDirFlag(const testing::TempDir& dir) {
  return "--data-dir '" + dir.path().string() + "'";
}

// An empty directory has no stored revision, so the built-in config must come out. Comparing
// decoded objects leaves the layout of the text free to change.
TEST(ConfigToolsTest, PrintConfigWritesTheDocumentInForce) {
  testing::TempDir empty;
  int exitCode = -1;
  const std::string out = RunGame("--print-config " + DataDirFlag(empty), &exitCode);
  EXPECT_EQ(exitCode, 0);
  std::string error;
  auto printed = DecodeConfigText<GameCoreConfig>(out, error);
  ASSERT_TRUE(printed.has_value()) << error;
  EXPECT_EQ(*printed, GameCoreConfig::BuiltIn());
}

// The stored A/B revision is what start-up puts in force, so it is what gets printed; the
// settings are only read.
TEST(ConfigToolsTest, PrintConfigShowsTheStoredRevisionOfTheDataDirectory) {
  testing::TempDir dir;
  GameCoreConfig revision = GameCoreConfig::BuiltIn();
  revision.subVersion += 1;
  revision.minSubVersion = GameCoreConfig::BuiltIn().subVersion;
  // This value differs from the built-in one, so printing the built-in config by mistake would
  // fail below.
  revision.crazyNeedCount += 3;
  {
    // The inner scope closes the database before the game opens it from another process; Flush
    // confirms that the revision was written.
    SqliteSettingsStore store(DataPaths::SettingsFile(dir.path()));
    store.SetString(SGameCoreAbManager::kAbGameCoreDataKey, EncodeGameCoreAbText(revision));
    ASSERT_TRUE(store.Flush());
  }
  int exitCode = -1;
  const std::string out = RunGame("--print-config " + DataDirFlag(dir), &exitCode);
  EXPECT_EQ(exitCode, 0);
  std::string error;
  auto printed = DecodeConfigText<GameCoreConfig>(out, error);
  ASSERT_TRUE(printed.has_value()) << error;
  EXPECT_EQ(printed->subVersion, revision.subVersion);
  EXPECT_EQ(printed->crazyNeedCount, revision.crazyNeedCount);
  SqliteSettingsStore reopened(DataPaths::SettingsFile(dir.path()));
  // The test never set this key, so finding it would mean that printing had written to the
  // settings.
  EXPECT_FALSE(reopened.HasKey(SGameCoreAbManager::kPlayCoreDataVersionKey));

  // A data directory without a database stays without one.
  testing::TempDir empty;
  RunGame("--print-config " + DataDirFlag(empty), &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(DataPaths::SettingsFile(empty.path())));
}

// The run has to fail even though --print-config opens no game, so a mistyped folder does not pass
// unnoticed.
TEST(ConfigToolsTest, AssetsFolderThatDoesNotExistIsRefused) {
  int exitCode = -1;
  RunGame("--assets /no/such/folder --print-config", &exitCode);
  EXPECT_EQ(exitCode, 2);
}

}  // namespace
}  // namespace hd
