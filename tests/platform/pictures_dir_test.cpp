/*
 * Checks how PicturesDir chooses a folder from three arguments: the variable's value, the config
 * home and the home path. The fixture builds real directories in a temporary folder, since a
 * candidate that is absent on disk must be passed over, and each test writes its user-dirs file
 * before asking. Everything arrives as an argument, so the tests set no environment variables.
 */
#include "platform/pictures_dir.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

/// A home with a pictures folder named in its user-dirs file, and a second folder for the
/// environment variable.
class PicturesDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = dir.path() / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(home / "Bilder");
    fs::create_directories(dir.path() / "shots");
  }
  // Replaces the whole file on each call. The comment and the desktop entry stand before the given
  // line, so the lookup has to get past both to find it.
  void WriteUserDirs(const fs::path& configDir, const std::string& line) {
    fs::create_directories(configDir);
    std::ofstream(configDir / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                << line << "\n";
  }

  testing::TempDir dir;
  fs::path home;
};

TEST_F(PicturesDirTest, FollowsTheVariableThenTheUserDirsFileElseNothing) {
  WriteUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"");
  // The table below keeps only c_str() pointers into these strings, so they have to outlive the
  // loop.
  const std::string shots = (dir.path() / "shots").string();
  const std::string h = home.string();
  struct Case {
    const char* name;
    const char* variable;
    const char* configHome;
    fs::path expected;
  };
  const std::string otherConfig = (dir.path() / "cfg").string();
  WriteUserDirs(otherConfig, "XDG_PICTURES_DIR=\"" + shots + "\"");
  const Case cases[] = {
      {"the variable wins", shots.c_str(), nullptr, shots},
      {"a relative variable counts as unset", "shots", nullptr, home / "Bilder"},
      {"a missing folder counts as unset", "/nonexistent/pics", nullptr, home / "Bilder"},
      {"the user-dirs file, $HOME expanded", nullptr, nullptr, home / "Bilder"},
      {"XDG_CONFIG_HOME moves the file", nullptr, otherConfig.c_str(), shots},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicturesDir(c.variable, c.configHome, h.c_str()), c.expected) << c.name;
  }
}

TEST_F(PicturesDirTest, AFolderThatDoesNotExistIsNotUsed) {
  // SetUp creates Bilder but no Pictures folder, so this entry is well formed and fails only on
  // existence.
  WriteUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Pictures\"");
  EXPECT_EQ(PicturesDir(nullptr, nullptr, home.string().c_str()), fs::path());
  EXPECT_EQ(PicturesDir(nullptr, nullptr, nullptr), fs::path());
}

}  // namespace
}  // namespace hd
