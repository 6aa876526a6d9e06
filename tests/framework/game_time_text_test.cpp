// SPDX-License-Identifier: MIT
#include "framework/game_time_text.h"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(GameTimeText, ParsesFourIntegersAndTellsShortFromBroken) {
  using Status = GameTimeText::Status;
  struct Case {
    const char* text;
    Status status;
    std::array<int64_t, 4> values;
  };
  // Parts past the fourth are dropped, and each of the four must be a plain whole number: a
  // leading space is refused, and so is 99999999999999999999, which is above the 64-bit limit of
  // 9223372036854775807.
  const Case cases[] = {
      {"1555100000,0,0,0", Status::Ok, {1555100000, 0, 0, 0}},
      {"1700000000,1690000000,-5,9,extra,parts", Status::Ok, {1700000000, 1690000000, -5, 9}},
      {"1,2,3", Status::TooFewParts, {}},
      {"", Status::TooFewParts, {}},
      {"1,2,x,4", Status::NotInteger, {}},
      {"1,2,,4", Status::NotInteger, {}},
      {"1, 2,3,4", Status::NotInteger, {}},
      {"1,2,3,99999999999999999999", Status::NotInteger, {}},
  };
  for (const auto& c : cases) {
    const auto parsed = GameTimeText::Parse(c.text);
    EXPECT_EQ(parsed.status, c.status) << c.text;
    // Rows that fail list no values, so only the status is compared for them.
    if (c.status == Status::Ok) {
      EXPECT_EQ(parsed.values, c.values) << c.text;
    }
  }
  EXPECT_EQ(GameTimeText::Format({1555100000, 0, 0, 0}), GameTimeText::kDefaultText);
}

}  // namespace
}  // namespace hd
