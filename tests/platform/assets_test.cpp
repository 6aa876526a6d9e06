// SPDX-License-Identifier: MIT
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Checks that asset reads stay below a chosen root folder and that each failed read logs one
// error. SetUp builds a root with one JSON file, plus a real file just outside it, so a refused
// climb cannot be mistaken for a missing file. The log sink collects errors into the fixture;
// TearDown removes it because it captures `this`, and puts the process-wide root back for later
// tests.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetSink([this](log::Level level, std::string_view line) {
      if (level == log::Level::Error) errors_.emplace_back(line);
    });
    root_ = temp_.path() / "root";
    fs::create_directories(root_ / "jsonmeta");
    std::ofstream(root_ / "jsonmeta" / "a.json") << "{\"x\": 1}";
    std::ofstream(root_.parent_path() / "hoopdrop_outside.txt") << "secret";
  }
  void TearDown() override {
    Assets::ResetRoot();
    log::SetSink({});
  }

  testing::TempDir temp_;
  fs::path root_;
  std::vector<std::string> errors_;
};

TEST_F(AssetsTest, DefaultRootHoldsTheShippedResources) {
  Assets::ResetRoot();
  ASSERT_FALSE(Assets::Root().empty());
  EXPECT_TRUE(Assets::ReadText("jsonmeta/game_core_config.json").has_value());
}

TEST_F(AssetsTest, ReadsUnderTheChosenRoot) {
  ASSERT_TRUE(Assets::SetRoot(root_));
  EXPECT_EQ(Assets::ReadText("jsonmeta/a.json"), "{\"x\": 1}");
  EXPECT_EQ(Assets::ReadText("jsonmeta/./a.json"), "{\"x\": 1}");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AssetsTest, RefusesPathsThatLeaveTheRoot) {
  ASSERT_TRUE(Assets::SetRoot(root_));
  // The second path enters one folder and climbs two, which ends beside the root. "jsonmeta/.."
  // ends on the root itself and is refused too, so a ".." part is not allowed even where it would
  // stay inside.
  const char* refused[] = {"../hoopdrop_outside.txt",
                           "jsonmeta/../../hoopdrop_outside.txt",
                           "/etc/passwd",
                           "",
                           "jsonmeta/..",
                           ".."};
  for (const char* path : refused) {
    EXPECT_FALSE(Assets::IsSafeRelativePath(path)) << path;
    EXPECT_EQ(Assets::ReadText(path), std::nullopt) << path;
  }
  // The bare path check logs nothing and each read logs once, so six paths leave six errors.
  EXPECT_EQ(errors_.size(), std::size(refused));
  EXPECT_TRUE(Assets::IsSafeRelativePath("jsonmeta/a.json"));
  EXPECT_TRUE(Assets::IsSafeRelativePath("a..b/c"));  // only whole ".." parts climb
}

TEST_F(AssetsTest, MissingFilesAndFoldersAreLoggedErrors) {
  ASSERT_TRUE(Assets::SetRoot(root_));
  EXPECT_EQ(Assets::ReadText("jsonmeta/none.json"), std::nullopt);
  EXPECT_EQ(Assets::ReadText("jsonmeta"), std::nullopt);  // a folder is not a text
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[0].find("none.json"), std::string::npos);

  EXPECT_FALSE(Assets::SetRoot(root_ / "nope"));
  EXPECT_EQ(Assets::Root(), root_);  // a refused root changes nothing
}

}  // namespace
}  // namespace hd
