// Texts nested far deeper than any real file are refused with a clear error by every reader,
// instead of recursing until the stack runs out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/record_json.h"
#include "game/config/config_json.h"
#include "game/data/game_data.h"
#include "platform/base64.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/sqlite_settings_store.h"
#include "platform/ui/ui_package.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace hd {
namespace {

// Nested(3) is "[[[]]]", so the text is twice as long as the depth.
std::string Nested(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// NestedObject(2) is {"a":{"a":1}}. The braces are balanced, so the text is valid JSON and its
// depth is the one reason to refuse it.
std::string NestedObject(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i)
    text += R"({"a":)";
  text += "1";
  text += std::string(depth, '}');
  return text;
}

// Gives the same text to four readers, each in its own block. They report errors in different
// ways, but all must name the nesting limit; a general syntax error would not pass.
TEST(DeepNesting, EveryReaderRefusesTextNestedBeyondTheLimit) {
  const std::string deep = NestedObject(50000);
  {
    GameData record;
    const auto error = record_json::FromJsonText(deep, record);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("nested deeper than"), std::string::npos) << *error;
  }
  {
    nlohmann::json doc;
    const auto error = SceneLoader::Parse(deep, doc);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("nested deeper than"), std::string::npos) << *error;
  }
  {
    // This reader returns null and puts the reason in the log, so the log is captured to see the
    // message.
    testing::LogCapture logs;
    EXPECT_EQ(UIPackage::AddPackageFromText(deep, "Deep"), nullptr);
    UIPackage::RemoveAllPackages();
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_NE(logs.Errors()[0].find("nested deeper than"), std::string::npos);
  }
  {
    ConfigJson doc;
    std::string error;
    EXPECT_FALSE(ParseConfigJson(deep, doc, error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
  }
  // Real files are well inside the limit.
  GameData record;
  // An empty optional means success here. Without this check, a reader that refused everything
  // would pass the test.
  EXPECT_FALSE(record_json::FromJsonText(R"({"gold":5})", record).has_value());
  EXPECT_EQ(record.gold, 5);
}

// Two depths are tried, as a stack might survive the smaller one and still run out at the larger.
TEST(DeepNesting, DumpStoreShowsADeepRecordAsStoredAndDoesNotCrash) {
  for (const size_t depth : {size_t{10000}, size_t{100000}}) {
    SCOPED_TRACE(depth);
    testing::TempDir dir;
    {
      SqliteSettingsStore store(dir / "settings.sqlite3");
      // The record is stored as Base64, so the game has to decode it before it meets the nesting.
      // The scope closes the store before the game opens it.
      store.SetString("GameData", base64::Encode(Nested(depth)));
      ASSERT_TRUE(store.Flush());
    }
    const std::string command = std::string(HOOPDROP_BINARY) + " --dump-store --data-dir " +
                                dir.path().string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      out.append(buffer, n);
    // A stack overflow would end the game by a signal and give a status other than 0.
    EXPECT_EQ(pclose(pipe), 0);
    // With exceptions off, bad output gives a discarded value, which then fails the is_object
    // check.
    const nlohmann::json dump = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(dump.is_object());
    ASSERT_TRUE(dump["GameData"].is_string()) << "shown as the stored text";
    // At depth 10000 the text has 20000 brackets, or 26668 characters in Base64, and both fit
    // under 41000. An indented copy would grow with the square of the depth, since each level is
    // indented further than the last.
    EXPECT_LT(out.size(), 4 * depth + 1000) << "no decoded, indented copy";
  }
}

}  // namespace
}  // namespace hd
