// SPDX-License-Identifier: MIT
#include "sdk/sdk_statics_bean.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace hd {
namespace {

// Checks the text form of statistics values by comparing whole strings, so order and separators
// count as much as content. Each value that is present and not empty becomes "key,value#", and
// empty or absent ones leave no trace. The static converter takes its values directly, while the
// other tests collect them in a Builder and read the text of the finished bean.
TEST(SdkStaticsBeanTest, PayloadText) {
  const StaticsMap skin = {{"skin_id", "2"}};
  const StaticsMap level = {{"g_level", "2"}};
  struct Case {
    std::optional<std::string_view> ebk1, ebk2;
    const StaticsMap* expands;
    const char* expected;
  };
  const Case cases[] = {
      {"3", std::nullopt, &skin, "eb_key1,3#skin_id,2#"},
      {"0", std::nullopt, nullptr, "eb_key1,0#"},  // zero is not empty
      {"", std::nullopt, nullptr, ""},
      {"", "", &level, "g_level,2#"},
      {std::nullopt, "7", nullptr, "eb_key2,7#"},
      {"a", "b", &skin, "eb_key1,a#eb_key2,b#skin_id,2#"},
      {std::nullopt, std::nullopt, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdkStaticsBean::Convert2StaticsString(c.ebk1, c.ebk2, c.expands), c.expected);
  }
}

TEST(SdkStaticsBeanTest, BeanTextCarriesPrefixValuesAndPairsInOrder) {
  const SdkStaticsBean plain = SdkStaticsBean::Builder().SetEbk1("ji_1").Build();
  EXPECT_EQ(plain.Convert2String(), "ext_key1,ji_1#");

  const SdkStaticsBean full = SdkStaticsBean::Builder("pre_")
                                  .SetEbk1("fl_1")
                                  .SetEbk2("x")
                                  .putParam("z", "1")
                                  .putParam("a", "2")
                                  .Build();
  // The prefix goes in front of the first value only: "pre_" and "fl_1" give "pre_fl_1", while "x"
  // stays bare. z is written before a, so the pairs keep insertion order, not sorted order.
  EXPECT_EQ(full.Convert2String(), "ext_key1,pre_fl_1#ext_key2,x#z,1#a,2#");
  EXPECT_EQ(SdkStaticsBean().Convert2String(), "");
}

TEST(SdkStaticsBeanTest, RepeatedKeyKeepsTheFirstValueAndBeansShareTheBuildersPairs) {
  SdkStaticsBean::Builder builder;
  builder.putParam("k", "first").putParam("k", "second");
  const SdkStaticsBean bean = builder.Build();
  // Added after Build, yet it appears in the bean's text, so reusing a builder also changes the
  // beans it has already made.
  builder.putParam("later", "1");
  EXPECT_EQ(bean.Convert2String(), "k,first#later,1#");
}

}  // namespace
}  // namespace hd
