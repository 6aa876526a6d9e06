// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

#include "game/config/game_core_config.h"

namespace hd {
namespace {

// Runs the game binary from another working directory and collects its standard output.
std::string RunGame(const std::string& args, int* exitCode) {
  const std::string command = "cd / && '" HOOPDROP_BINARY "' " + args + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buf;
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    out.append(buf.data(), n);
  const int status = pclose(pipe);
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(ConfigToolsTest, PrintConfigWritesTheDocumentInForce) {
  int exitCode = -1;
  const std::string out = RunGame("--print-config", &exitCode);
  EXPECT_EQ(exitCode, 0);
  std::string error;
  auto printed = DecodeConfigText<GameCoreConfig>(out, error);
  ASSERT_TRUE(printed.has_value()) << error;
  EXPECT_EQ(*printed, GameCoreConfig::BuiltIn());
}

TEST(ConfigToolsTest, AssetsFolderThatDoesNotExistIsRefused) {
  int exitCode = -1;
  RunGame("--assets /no/such/folder --print-config", &exitCode);
  EXPECT_EQ(exitCode, 2);
}

}  // namespace
}  // namespace hd
