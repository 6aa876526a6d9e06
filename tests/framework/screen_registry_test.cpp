// SPDX-License-Identifier: MIT
#include "framework/screen_registry.h"

#include <gtest/gtest.h>

#include <any>

#include "support/log_capture.h"

namespace hd {
namespace {

// Takes one name through its whole life in the shared screen registry: opened while unknown,
// added, opened with an argument, removed and opened again. Log captures around the failing calls
// count the warnings, and the removal makes the name count as missing afresh.
TEST(ScreenRegistryTest, OpensByNameAndWarnsOnceForAMissingScreen) {
  ScreenRegistry& registry = ScreenRegistry::instance();
  const char* name = "ScreenRegistryTestDialog";
  int opened = 0;
  int lastArg = 0;
  {
    testing::LogCapture log;
    EXPECT_FALSE(registry.Open(name));
    EXPECT_FALSE(registry.Open(name, {7}));
    ASSERT_EQ(log.lines.size(), 1u) << "one warning per missing name";
    EXPECT_NE(log.lines[0].text.find(name), std::string::npos);
  }
  registry.Add(name, [&](const EventArgs& args) {
    ++opened;
    lastArg = args.empty() ? 0 : std::any_cast<int>(args[0]);
  });
  EXPECT_TRUE(registry.Has(name));
  EXPECT_TRUE(registry.Open(name, {7}));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(lastArg, 7);
  // The callback holds references to this test's locals, so it must leave the registry before they
  // do.
  registry.Remove(name);
  EXPECT_FALSE(registry.Has(name));
  testing::LogCapture log;
  EXPECT_FALSE(registry.Open(name));
  EXPECT_EQ(log.lines.size(), 1u) << "warned again after a removal";
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace hd
