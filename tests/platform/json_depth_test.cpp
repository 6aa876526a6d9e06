#include "platform/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace hd {
namespace {

TEST(JsonDepth, CountsNestingOutsideStringsAndStopsPastTheLimit) {
  struct Case {
    std::string text;
    size_t depth;
  };
  const Case cases[] = {
      {"3", 0},
      {"{}", 1},
      {R"({"a":[1,{"b":[]}]})", 4},
      {R"({"a":"[[[[{{{{"})", 1},                   // brackets inside a text do not count
      {R"({"a":"\"[[[[","b":[]})", 2},              // nor after an escaped quote
      {"]]]]{", 1},                                 // stray closers never go below zero
      {std::string(5000, '['), kMaxJsonDepth + 1},  // counting stops past the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(JsonNestingDepth(c.text), c.depth);
  }
  EXPECT_FALSE(JsonDepthProblem(std::string(kMaxJsonDepth, '[')).has_value());
  const auto problem = JsonDepthProblem(std::string(kMaxJsonDepth + 1, '{'));
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(*problem, "nested deeper than 128 levels");
}

}  // namespace
}  // namespace hd
