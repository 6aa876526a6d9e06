/*
 * Tests the parser that turns a JSON document into named bot policies. It reads the shipped policy
 * file, a small good document and a table of broken ones. The result carries both an error text
 * and the policies by name: on success the error is empty, and on failure it names the problem and
 * the map stays empty, so callers have to look at the error first.
 */
#include "gameplay/bot_policy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace hd {
namespace {

constexpr const char* kGood = R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 3,
  "playMinutes": 8, "advertShare": 0.5, "useProps": true}})";

TEST(BotPolicyTest, TheShippedPoliciesParse) {
  // A file that cannot be opened is not noticed here; it reads as empty text and shows up in the
  // assertions below.
  std::ifstream in(std::string(HOOPDROP_SOURCE_ASSETS_DIR) + "/sim/policies.json");
  std::ostringstream text;
  text << in.rdbuf();
  const BotPolicies policies = ParseBotPolicies(text.str());
  ASSERT_EQ(policies.error, "");
  // ASSERT stops the test if a name is missing, so the at() calls below cannot throw.
  for (const char* name : {"eager", "casual", "no-ads"})
    ASSERT_EQ(policies.byName.count(name), 1u) << name;
  const BotPolicy& casual = policies.byName.at("casual");
  EXPECT_EQ(casual.playsPerDay, 3);
  EXPECT_DOUBLE_EQ(casual.playMinutes, 8);
  EXPECT_DOUBLE_EQ(casual.advertShare, 0.5);
  EXPECT_GE(casual.throwSecondsMin, 1.0) << "a human rhythm, not a throw every frame";
  EXPECT_LE(casual.throwSecondsMax, 3.0);
  // The two other policies sit at the ends of the allowed share, 0 and 1, so both limits must be
  // accepted.
  EXPECT_DOUBLE_EQ(policies.byName.at("no-ads").advertShare, 0);
  EXPECT_DOUBLE_EQ(policies.byName.at("eager").advertShare, 1);
}

TEST(BotPolicyTest, AGoodDocumentReadsEveryField) {
  const BotPolicies policies = ParseBotPolicies(kGood);
  ASSERT_EQ(policies.error, "");
  const BotPolicy& p = policies.byName.at("p");
  EXPECT_EQ(p.name, "p");
  EXPECT_DOUBLE_EQ(p.throwSecondsMin, 1);
  EXPECT_DOUBLE_EQ(p.throwSecondsMax, 3);
  EXPECT_TRUE(p.useProps);
}

// Each broken document is refused with a message that names what is wrong.
TEST(BotPolicyTest, ABrokenDocumentIsRefusedNamingTheField) {
  // `mentions` is a part of the message, not all of it, so the wording around it may change
  // freely.
  struct Case {
    const char* json;
    const char* mentions;
  };
  // The first four rows break the outer shape. The later ones take a valid policy and change a
  // single thing, so only one cause can explain the message. They cover a missing and an unknown
  // field, wrong types, and numbers out of range, such as 0 plays or a share of 1.5.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"[]", "object of policies"},
      {"{}", "object of policies"},
      {R"({"p": 3})", "\"p\": expected an object"},
      {R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 3, "playMinutes": 8,
        "advertShare": 0.5}})",
       "missing field \"useProps\""},
      {R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 3, "playMinutes": 8,
        "advertShare": 0.5, "useProps": true, "adverts": 1}})",
       "unknown field \"adverts\""},
      {R"({"p": {"throwSeconds": [3, 1], "playsPerDay": 3, "playMinutes": 8,
        "advertShare": 0.5, "useProps": true}})",
       "\"throwSeconds\": max is below min"},
      {R"({"p": {"throwSeconds": 2, "playsPerDay": 3, "playMinutes": 8,
        "advertShare": 0.5, "useProps": true}})",
       "\"throwSeconds\""},
      {R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 2.5, "playMinutes": 8,
        "advertShare": 0.5, "useProps": true}})",
       "\"playsPerDay\": expected a whole number"},
      {R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 0, "playMinutes": 8,
        "advertShare": 0.5, "useProps": true}})",
       "\"playsPerDay\""},
      {R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 3, "playMinutes": 600,
        "advertShare": 0.5, "useProps": true}})",
       "\"playMinutes\""},
      {R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 3, "playMinutes": 8,
        "advertShare": 1.5, "useProps": true}})",
       "\"advertShare\""},
      {R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 3, "playMinutes": 8,
        "advertShare": "half", "useProps": true}})",
       "\"advertShare\": expected a number"},
      {R"({"p": {"throwSeconds": [1, 3], "playsPerDay": 3, "playMinutes": 8,
        "advertShare": 0.5, "useProps": 1}})",
       "\"useProps\": expected true or false"},
  };
  for (const Case& c : cases) {
    const BotPolicies policies = ParseBotPolicies(c.json);
    EXPECT_NE(policies.error.find(c.mentions), std::string::npos)
        << c.json << "\n gave: " << policies.error;
    // A refused document must not leave a half-read policy behind that a caller could use by
    // mistake.
    EXPECT_TRUE(policies.byName.empty()) << c.json;
  }
}

}  // namespace
}  // namespace hd
