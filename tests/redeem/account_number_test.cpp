// SPDX-License-Identifier: MIT
#include "redeem/account_number.h"

#include <gtest/gtest.h>

#include <string>

namespace hd {
namespace {

TEST(AccountNumber, DigitsOnlyFromThreeToThirtyTwo) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", false},
      {"12", false},
      {"123", true},
      {"0000", true},
      {"12a4", false},
      {" 123", false},
      {"123 ", false},
      {"-123", false},
      {"+123", false},
      {"1.23", false},
      {"١٢٣", false},     // Arabic-Indic digits are not ASCII digits
      {"１２３", false},  // nor are full-width ones
      {std::string("12\0"
                   "3",
                   4),
       false},
      {std::string(32, '7'), true},
      {std::string(33, '7'), false},  // refused, not cut to 32
      {std::string(1000, '1'), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidAccountNumber(c.text), c.valid) << c.text.size();
}

}  // namespace
}  // namespace hd
