// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/record_json.h"
#include "game/data/ad_data.h"
#include "game/data/bag_data.h"
#include "game/data/game_data.h"
#include "game/data/redeem_data.h"
#include "game/data/skin_chip_data.h"

namespace hd {
namespace {

using nlohmann::json;
using record_json::FromJsonText;
using record_json::ToJsonText;

// Checks the conversion between record structs and JSON text without any store or DataManager.
// ToJsonText() writes a record; FromJsonText() fills one and returns an empty optional on success
// or the error text on failure. RoundTrip() chains the two into a new default record, so a field
// lost on the way shows up as a difference in the caller's comparison. The remaining tests pin the
// defaults, field order, exact bytes, tolerance for older and newer saves, and the wording of
// errors.
template <class T>
T RoundTrip(const T& record) {
  T decoded;
  auto error = FromJsonText(ToJsonText(record), decoded);
  EXPECT_FALSE(error.has_value()) << *error;
  return decoded;
}

// Returns the top-level keys in the order they appear in the text. It needs ordered_json, because
// plain nlohmann::json sorts object keys and would hide the written order.
std::vector<std::string> Keys(const std::string& text) {
  std::vector<std::string> keys;
  // Keep the parsed document alive: items() only refers to it.
  const auto document = nlohmann::ordered_json::parse(text);
  for (const auto& [key, value] : document.items())
    keys.push_back(key);
  return keys;
}

TEST(Records, DefaultsAreTheDeclaredOnes) {
  EXPECT_EQ(GameData{}.giftBasketball, 30);
  EXPECT_EQ(RedeemData{}.selectGameList, (std::vector<int32_t>{0, 0, 0}));
  // Comparing parsed documents ignores key order and whitespace, so this checks names and values;
  // the order has its own test below.
  EXPECT_EQ(json::parse(ToJsonText(GameData{})),
            json::parse(R"({"installDays":0,"version":0,"gold":0,"cash":0,"diamond":0,
      "basketBallCnt":0,"basketBallCdStartTime":0,"giftBasketball":30,"giftSlot":0,
      "isGuide":false,"hasFinishEvaluate":false,"evaluateForFirstClaimMystery":false,
      "evaluateForFirstFeverReward":false,"slotTotalCnt":0,"feverCnt":0,"shootCnt":0,
      "spinTotal":0,"spinToday":0,"spinFinish":0,"spinFinishToday":0,"historySpinCount":0,
      "sureGold90Percent":0,"historyPerfectCount":0})"));
  EXPECT_EQ(json::parse(ToJsonText(RedeemData{})),
            json::parse(R"({"version":0,"countryCode":"","guideId":0,"isReceiveGuideVal":false,
      "selectGameList":[0,0,0],"isShowSelectGame":false,"cashOutRecords":{}})"));
  EXPECT_EQ(json::parse(ToJsonText(AdData{})),
            json::parse(R"({"totalAdPlayCount":0,"dailyAdPlayCount":0,"totalCounts":{},
      "dailyCounts":{},"useFreeCounts":{}})"));
  EXPECT_EQ(json::parse(ToJsonText(BagData{})), json::parse(R"({"forbiddenPrize":[],"Items":{}})"));
  EXPECT_EQ(json::parse(ToJsonText(SkinChipData{})),
            json::parse(R"({"guideId":0,"starShowDaily":0,"starClick":0,"skinDatas":{}})"));
}

TEST(Records, FieldsAreWrittenInDeclarationOrder) {
  const auto keys = Keys(ToJsonText(GameData{}));
  // An ASSERT, because front(), back() and keys[7] need a filled list. Adding a field to GameData
  // changes this count.
  ASSERT_EQ(keys.size(), 23u);
  EXPECT_EQ(keys.front(), "installDays");
  // Index 7 is the eighth field; a position in the middle catches reordering that leaves both ends
  // in place.
  EXPECT_EQ(keys[7], "giftBasketball");
  EXPECT_EQ(keys.back(), "historyPerfectCount");
}

TEST(Records, EveryRecordRoundTripsWithDefaultsAndWithValues) {
  EXPECT_EQ(RoundTrip(GameData{}), GameData{});
  EXPECT_EQ(RoundTrip(AdData{}), AdData{});
  EXPECT_EQ(RoundTrip(BagData{}), BagData{});
  EXPECT_EQ(RoundTrip(RedeemData{}), RedeemData{});
  EXPECT_EQ(RoundTrip(SkinChipData{}), SkinChipData{});

  GameData game;
  game.gold = 9'000'000'000'000;  // beyond 32 bits
  // Decoding itself accepts a negative balance. Limits are applied when DataManager loads the
  // record, not by FromJsonText().
  game.diamond = -1;
  game.isGuide = true;
  // A stored zero must come back as zero and not be taken for a missing field, which would restore
  // the default of 30.
  game.giftBasketball = 0;
  game.historyPerfectCount = 2'147'483'647;
  EXPECT_EQ(RoundTrip(game), game);

  AdData ad;
  ad.totalCounts["reward_ball"] = 4;
  ad.dailyCounts["插屏"] = 1;  // point names are texts, any script
  // An empty text is a valid map key and must not be dropped.
  ad.useFreeCounts[""] = 2;
  EXPECT_EQ(RoundTrip(ad), ad);

  BagData bag;
  bag.forbiddenPrize = {101, 102};
  // Keys are integers here but texts in JSON, so the negative one has to survive the trip through
  // "-5".
  bag.Items = {{101, 3}, {-5, 1}};
  EXPECT_EQ(RoundTrip(bag), bag);

  RedeemData redeem;
  redeem.countryCode = "BR";
  redeem.selectGameList = {3, 1, 7};
  // The quotes and the line break in the last text need escaping when written and unescaping when
  // read.
  redeem.cashOutRecords["o-1"] = {"o-1", 12, 1700000000, 50000, 2, 100000, "Gift \"card\"\n"};
  EXPECT_EQ(RoundTrip(redeem), redeem);

  SkinChipData skins;
  skins.starClick = 3;
  skins.skinDatas["ML_2"] = {25000, 1700000000, 2};
  EXPECT_EQ(RoundTrip(skins), skins);
}

// Records are written straight to text on every save; the bytes must be the ones the JSON
// library writes for the same document (what older saves and the reader expect).
TEST(Records, TextIsExactlyTheLibrarysDumpOfTheSameDocument) {
  // The reference output: -1 means compact with no indentation, false leaves non-ASCII characters
  // unescaped, and replace substitutes U+FFFD for invalid UTF-8. The library's default handler
  // would throw on the bad countryCode below.
  auto libraryText = [](const auto& record) {
    return record_json::ToJson(record).dump(-1, ' ', false,
                                            nlohmann::json::error_handler_t::replace);
  };
  GameData game;
  // The two ends of the 64-bit range give the longest numbers the writer has to format, including
  // the minimum, whose magnitude has no positive 64-bit counterpart.
  game.gold = INT64_MAX;
  game.diamond = INT64_MIN;
  game.isGuide = true;
  game.historyPerfectCount = -7;
  AdData ad;
  ad.totalCounts["reward_ball"] = 4;
  ad.dailyCounts["插屏"] = 1;
  ad.useFreeCounts[""] = 2;
  ad.useFreeCounts["tab\there \"quoted\" \\ \x01 \x7f"] = 3;
  BagData bag;
  bag.forbiddenPrize = {101, -102, 0};
  // As integers these keys sort -5, 7, 101, but as texts they sort "-5", "101", "7". Both writers
  // have to settle on the same order for the bytes to match.
  bag.Items = {{101, 3}, {-5, 1}, {7, 0}};
  RedeemData redeem;
  redeem.countryCode = "B\xff\xfe";  // not UTF-8: replaced the same way
  redeem.selectGameList = {3, 1, 7};
  redeem.cashOutRecords["o-1"] = {"o-1", 12, 1700000000, 50000, 2, 100000, "Gift \"card\"\n"};
  redeem.cashOutRecords["o-2"] = {"o-2", 0, 0, 0, 0, 0, "Pix: ação"};
  // Map keys go through the same escaping as values, so the backslash is placed in the key here.
  redeem.cashOutRecords["back\\slash"] = {"o-3", 0, 0, 0, 0, 0, "say \"hi\""};
  SkinChipData skins;
  skins.starClick = 3;
  skins.skinDatas["ML_2"] = {25000, 1700000000, 2};

  // Default records are compared too, since they cover empty lists, maps and texts.
  EXPECT_EQ(ToJsonText(GameData{}), libraryText(GameData{}));
  EXPECT_EQ(ToJsonText(game), libraryText(game));
  EXPECT_EQ(ToJsonText(AdData{}), libraryText(AdData{}));
  EXPECT_EQ(ToJsonText(ad), libraryText(ad));
  EXPECT_EQ(ToJsonText(BagData{}), libraryText(BagData{}));
  EXPECT_EQ(ToJsonText(bag), libraryText(bag));
  EXPECT_EQ(ToJsonText(RedeemData{}), libraryText(RedeemData{}));
  EXPECT_EQ(ToJsonText(redeem), libraryText(redeem));
  EXPECT_EQ(ToJsonText(skins), libraryText(skins));
}

TEST(Records, IntegerMapKeysAreWrittenAsTexts) {
  BagData bag;
  bag.Items = {{101, 3}, {7, 1}};
  // JSON allows nothing but strings as object keys, so 101 becomes "101".
  EXPECT_EQ(json::parse(ToJsonText(bag))["Items"], json::parse(R"({"101": 3, "7": 1})"));
}

TEST(Records, MissingFieldsKeepDefaultsAndUnknownFieldsAreIgnored) {
  RedeemData redeem;
  // The returned optional is empty on success, which is why a passing decode is an ASSERT_FALSE.
  ASSERT_FALSE(
      FromJsonText(R"({"version":2,"countryCode":"US","futureField":[1,{"x":2}]})", redeem));
  EXPECT_EQ(redeem.version, 2);
  EXPECT_EQ(redeem.countryCode, "US");
  EXPECT_EQ(redeem.selectGameList, (std::vector<int32_t>{0, 0, 0}));

  GameData game;
  ASSERT_FALSE(FromJsonText(R"({"gold":5})", game));
  EXPECT_EQ(game.gold, 5);
  EXPECT_EQ(game.giftBasketball, 30);

  // Older saves write absent texts and lists as null: the default stays.
  ASSERT_FALSE(
      FromJsonText(R"({"countryCode":null,"selectGameList":null,"cashOutRecords":null})", redeem));
  // The target still held "US" from the decode above. Getting the empty default back shows that
  // decoding starts from a new record and replaces the target as a whole, not just the fields
  // present in the text.
  EXPECT_EQ(redeem.countryCode, "");
  EXPECT_EQ(redeem.selectGameList, (std::vector<int32_t>{0, 0, 0}));

  // A whole-number float is the same JSON number as the integer.
  ASSERT_FALSE(FromJsonText(R"({"gold":12.0})", game));
  EXPECT_EQ(game.gold, 12);
}

// Any of these must fail the whole record and leave the target untouched: a half-read
// record would silently lose the player's state.
TEST(Records, WrongTypesFailTheWholeRecord) {
  struct Case {
    const char* json;
    const char* inError;
  };
  // The two large numbers fail at different widths: 3000000000 exceeds the 32-bit limit of
  // 2147483647, while the twenty-digit gold value does not fit 64 bits at all. Null is an error
  // for a number, although for texts and lists it means the default.
  const Case gameCases[] = {
      {R"({"gold":"many"})", "field \"gold\": expected an integer, found string"},
      {R"({"gold":1.5})", "field \"gold\""},
      {R"({"basketBallCnt":3000000000})", "out of range"},
      {R"({"gold":99999999999999999999})", "field \"gold\""},
      {R"({"isGuide":1})", "field \"isGuide\": expected true or false, found number"},
      {R"({"giftBasketball":true})", "expected an integer, found boolean"},
      {R"({"giftBasketball":null})", "found null"},
      {R"({"version":[1]})", "found array"},
      {R"([1,2,3])", "not a JSON object but array"},
      {R"("GameData")", "not a JSON object"},
      {R"({"gold":5)", "not valid JSON"},
      {"", "not valid JSON"},
  };
  for (const auto& c : gameCases) {
    GameData game;
    // 77 is neither the default nor a value in the table, so both a partial write and a reset to
    // defaults would be noticed.
    game.gold = 77;
    auto error = FromJsonText(c.json, game);
    ASSERT_TRUE(error.has_value()) << c.json;
    EXPECT_NE(error->find(c.inError), std::string::npos) << c.json << " -> " << *error;
    EXPECT_EQ(game.gold, 77) << c.json;
  }

  // Inside containers the error adds the element index or map key to the field name. The key
  // 99999999999 is a whole number but does not fit the 32-bit key type.
  const Case nestedCases[] = {
      {R"({"Items":{"abc":1}})", "map key \"abc\" is not an integer"},
      {R"({"Items":{"101":"3"}})", "field \"Items\": key \"101\": expected an integer"},
      {R"({"Items":{"99999999999":1}})", "map key"},
      {R"({"Items":[[101,3]]})", "expected an object, found array"},
      {R"({"forbiddenPrize":[1,"2"]})", "field \"forbiddenPrize\": element 1"},
      {R"({"forbiddenPrize":{"0":1}})", "expected an array"},
  };
  for (const auto& c : nestedCases) {
    BagData bag;
    auto error = FromJsonText(c.json, bag);
    ASSERT_TRUE(error.has_value()) << c.json;
    EXPECT_NE(error->find(c.inError), std::string::npos) << c.json << " -> " << *error;
  }

  RedeemData redeem;
  auto error = FromJsonText(R"({"cashOutRecords":{"k":{"redeemId":"x"}}})", redeem);
  ASSERT_TRUE(error.has_value());
  // The full text is compared here, to pin how the path is built from the outside in: record
  // field, map key, then the field of the nested struct.
  EXPECT_EQ(
      *error,
      "field \"cashOutRecords\": key \"k\": field \"redeemId\": expected an integer, found string");
  SkinChipData skins;
  // The same rule must hold for structs inside maps and for plain counter maps: neither a boolean
  // nor a fraction counts as an integer.
  EXPECT_TRUE(FromJsonText(R"({"skinDatas":{"a":{"curCount":false}}})", skins).has_value());
  AdData ad;
  EXPECT_TRUE(FromJsonText(R"({"dailyCounts":{"a":1.25}})", ad).has_value());
}

TEST(Records, TextThatIsNotUtf8IsSavedReplacedInsteadOfStoppingTheSave) {
  RedeemData data;
  data.countryCode = "B\xff";  // a stray byte from outside
  std::string text;
  ASSERT_NO_THROW(text = ToJsonText(data));
  RedeemData back;
  ASSERT_FALSE(FromJsonText(text, back).has_value());
  // The bytes EF BF BD are U+FFFD in UTF-8. The replacement is one-way: the save goes through, but
  // the original byte cannot be recovered from it.
  EXPECT_EQ(back.countryCode, "B\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hd
