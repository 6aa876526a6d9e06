// Every SDK operation through SdkAndroidProxy over the real JNI bridge, checked on the Java side
// by the stand-in's call log; results, texts and failures come back from Java.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jvm_fixture.h"
#include "sdk/sdk_statics_bean.h"
#include "support/log_capture.h"

namespace hd::testing {
namespace {

// The tests here call the proxy directly and leave it out of SdkMgr, so the call log is not mixed
// with calls that SdkMgr makes on its own.
class SdkBridgeCallsTest : public JvmFixture {};

// Makes each call once, in a fixed order, and compares the whole call log at the end. OnGameInit
// is the exception: it comes first because nothing can be forwarded before the Java object is
// bound, and again at its own place in the order. OnGameEnter is called too but has no line in the
// expected log, as it reaches no Java method.
TEST_F(SdkBridgeCallsTest, EveryOperationInSlotOrderReachesTheJavaObjectWithItsArguments) {
  StandIn::SetBoolean("autoFire", false);
  SdkAndroidProxy* sdk = MakeProxy(false);
  // The expected log lines are built with the same conversion functions, so this test checks that
  // texts arrive intact, not how a bean or a map is formatted.
  const SdkStaticsBean bean = SdkStaticsBean::Builder("p_").SetEbk1("one").Build();
  const StaticsMap extras = {{"k", "v"}};
  const std::string payload = SdkStaticsBean::Convert2StaticsString("a", "b", &extras);
  // PostRequest takes only the map, so its expected payload is built with two empty texts.
  const std::string postPayload = SdkStaticsBean::Convert2StaticsString("", "", &extras);
  auto ab = std::make_shared<SdkAbAndroidCallbackImp>("eid");
  auto ntp = std::make_shared<SdkNtpAndroidCallbackImp>();
  auto net = std::make_shared<SdkNetAndroidCallbackImp>([](bool, const std::string&) {});

  sdk->OnGameInit();  // binds the Java object, then forwards
  sdk->LoadAd(1201);
  // Passes a bean where the next shows pass null, so that both forms are covered: the bean arrives
  // as its converted text, null as an empty string.
  sdk->ShowOpenAd(1001, &bean, [] {});
  sdk->ShowAd(1201, nullptr, [] {});
  sdk->Load2ShowAd(1201, nullptr, [] {});
  sdk->LoadRewardAd(1401);
  sdk->Load2ShowRewardAd(1401, nullptr, [] {});
  sdk->ShowRewardAd(1401, nullptr, [] {});
  sdk->HadCache(1401);
  sdk->AdPageShow(1201, &bean);
  sdk->AdPageClick(1201, nullptr);
  // AdCallback supplies the proxy's own callback object for the position, which the log shows just
  // as "callback".
  sdk->AddAdListener(1201, sdk->AdCallback(1201));
  sdk->OnGameInit();
  sdk->OnGameEnter();
  sdk->Jump2PrivacyCenter();
  sdk->Jump2TermsUseCenter();
  sdk->Jump2Email();
  sdk->Jump2GpMark();
  sdk->Jump2FbPage();
  sdk->IsLoadingReady();
  sdk->GetNotchScreen();
  sdk->GetAdTimes();
  sdk->GetLogSwitch();
  sdk->GetCrashReportId();
  sdk->IsUpdateUser();
  sdk->PostAbRequest("eid");
  sdk->GetAbContent("eid");
  sdk->GetCurrentNtpTime();
  sdk->HadInitNtpTime();
  sdk->AddAbListener("eid", ab);
  sdk->AddNtpListener(ntp);
  sdk->Statics512("c_index", "a", "b", &extras);
  sdk->Statics513("c_index", "a", "b", &extras);
  sdk->GetEmail();
  sdk->GetAppName();
  sdk->Jump2EmailForReal();
  sdk->IsNetworkOk();
  sdk->GetSysLanguageCode();
  sdk->SetAppLanguageCode("pt");
  sdk->GetCurrentRegion();
  sdk->GetGaId();
  sdk->CopyTextToClipboard("copied");
  sdk->PostRequest("https://post.invalid/x", &extras, net);
  sdk->Jump2Amozon();
  sdk->AllowGameFunc();
  sdk->GetMediaSource();
  sdk->GetMediaSourceAdSet();

  // Quoted as the call log quotes texts.
  auto quoted = [](const std::string& text) { return std::string(1, '"').append(text) + '"'; };
  const std::string beanText = quoted(bean.Convert2String());
  // ShowOpenAd, ShowAd and Load2ShowAd are each preceded by a HadCache query for the same
  // position, while the two rewarded shows are not. That makes 49 lines from 47 calls: three
  // queries more, and none for OnGameEnter.
  const std::vector<std::string> expected = {
      "SdkCenter.OnGameInit()",
      "SdkCenter.LoadAd(1201)",
      "SdkCenter.HadCache(1001)",  // a show attaches its completion only with an advert cached
      "SdkCenter.ShowOpenAd(1001, " + beanText + ", callback)",
      "SdkCenter.HadCache(1201)",
      "SdkCenter.ShowAd(1201, \"\", callback)",
      "SdkCenter.HadCache(1201)",
      "SdkCenter.Load2ShowAd(1201, \"\", callback)",
      "SdkCenter.LoadRewardAd(1401)",
      "SdkCenter.Load2ShowRewardAd(1401, \"\", callback)",
      "SdkCenter.ShowRewardAd(1401, \"\", callback)",
      "SdkCenter.HadCache(1401)",
      "SdkCenter.AdPageShow(1201, " + beanText + ")",
      "SdkCenter.AdPageClick(1201, \"\")",
      "SdkCenter.AddAdListener(1201, callback)",
      "SdkCenter.OnGameInit()",
      "SdkCenter.Jump2PrivacyCenter()",
      "SdkCenter.Jump2TermsUseCenter()",
      "SdkCenter.Jump2Email()",
      "SdkCenter.Jump2GpMark()",
      "SdkCenter.Jump2FbPage()",
      "SdkCenter.IsLoadingReady()",
      "SdkCenter.GetNotchScreen()",
      "SdkCenter.GetAdTimes()",
      "SdkCenter.GetLogSwitch()",
      "SdkCenter.GetCrashReportId()",
      "SdkCenter.IsUpdateUser()",
      "SdkCenter.PostAbRequest(\"eid\")",
      "SdkCenter.GetAbContent(\"eid\")",
      "SdkCenter.GetCurrentNtpTime()",
      "SdkCenter.HadInitNtpTime()",
      "SdkCenter.AddAbListener(\"eid\", callback)",
      "SdkCenter.AddNtpListener(callback)",
      "SdkCenter.Statics512(\"c_index\", \"" + payload + "\")",
      "SdkCenter.Statics513(\"c_index\", \"" + payload + "\")",
      "SdkCenter.GetEmail()",
      "SdkCenter.GetAppName()",
      "SdkCenter.Jump2EmailForReal()",
      "SdkCenter.IsNetworkOk()",
      "SdkCenter.GetSysLanguageCode()",
      "SdkCenter.SetAppLanguageCode(\"pt\")",
      "SdkCenter.GetCurrentRegion()",
      "SdkCenter.GetGaId()",
      "SdkCenter.CopyTextToClipboard(\"copied\")",
      "SdkCenter.PostRequest(\"https://post.invalid/x\", \"" + postPayload + "\", callback)",
      "SdkCenter.Jump2Amozon()",
      "SdkCenter.AllowGameFunc()",
      "SdkCenter.GetMediaSource()",
      "SdkCenter.GetMediaSourceAdSet()",
  };
  // Comparing the full list also fails on a call that is surplus, repeated or out of place.
  EXPECT_EQ(StandIn::Calls(), expected);
}

// What Java answers comes back unchanged, each through its own result type.
TEST_F(SdkBridgeCallsTest, AnswersComeBackAsBooleanIntLongAndString) {
  StandIn::SetBoolean("autoFire", false);
  SdkAndroidProxy* sdk = MakeProxy(false);
  sdk->OnGameInit();

  struct BoolCase {
    const char* method;
    std::function<bool()> call;
  };
  // Load2ShowRewardAd is left out because it gives no result to compare.
  const std::vector<BoolCase> bools = {
      {"ShowOpenAd", [&] { return sdk->ShowOpenAd(1001, nullptr, nullptr); }},
      {"ShowAd", [&] { return sdk->ShowAd(1201, nullptr, nullptr); }},
      {"Load2ShowAd", [&] { return sdk->Load2ShowAd(1201, nullptr, nullptr); }},
      {"ShowRewardAd", [&] { return sdk->ShowRewardAd(1401, nullptr, nullptr); }},
      {"HadCache", [&] { return sdk->HadCache(1201); }},
      {"IsLoadingReady", [&] { return sdk->IsLoadingReady(); }},
      {"GetLogSwitch", [&] { return sdk->GetLogSwitch(); }},
      {"IsUpdateUser", [&] { return sdk->IsUpdateUser(); }},
      {"HadInitNtpTime", [&] { return sdk->HadInitNtpTime(); }},
      {"IsNetworkOk", [&] { return sdk->IsNetworkOk(); }},
      {"AllowGameFunc", [&] { return sdk->AllowGameFunc(); }},
  };
  // Both values are needed: a call that ignored Java and returned a constant would still pass with
  // one of them.
  for (bool value : {true, false}) {
    for (const BoolCase& c : bools) {
      StandIn::SetBoolean(c.method, value);
      EXPECT_EQ(c.call(), value) << c.method;
    }
  }

  StandIn::SetInt("GetNotchScreen", 37);
  // A negative answer shows that the sign survives the way back.
  StandIn::SetInt("GetAdTimes", -4);
  EXPECT_EQ(sdk->GetNotchScreen(), 37);
  EXPECT_EQ(sdk->GetAdTimes(), -4);
  // Milliseconds since 1970 no longer fit 32 bits.
  StandIn::SetLong("GetCurrentNtpTime", 1735000000123);
  // Cut to 32 bits, this value would come back as -166787461.
  EXPECT_EQ(sdk->GetCurrentNtpTime(), 1735000000123);

  struct TextCase {
    const char* method;
    std::function<std::string()> call;
  };
  // GetCurrentRegion returns an optional, so value_or turns a missing region into a text that
  // cannot match the expected answer.
  const std::vector<TextCase> texts = {
      {"GetCrashReportId", [&] { return sdk->GetCrashReportId(); }},
      {"GetAbContent", [&] { return sdk->GetAbContent("eid"); }},
      {"GetEmail", [&] { return sdk->GetEmail(); }},
      {"GetAppName", [&] { return sdk->GetAppName(); }},
      {"GetSysLanguageCode", [&] { return sdk->GetSysLanguageCode(); }},
      {"GetCurrentRegion", [&] { return sdk->GetCurrentRegion().value_or("(null)"); }},
      {"GetGaId", [&] { return sdk->GetGaId(); }},
      {"GetMediaSource", [&] { return sdk->GetMediaSource(); }},
      {"GetMediaSourceAdSet", [&] { return sdk->GetMediaSourceAdSet(); }},
  };
  // Each answer contains the name of its method, so a call that reached the wrong Java method
  // would return a visibly different text.
  for (const TextCase& c : texts) {
    const std::string answer = std::string("answer of ") + c.method;
    StandIn::SetString(c.method, CodePoints(answer));
    EXPECT_EQ(c.call(), answer) << c.method;
  }

  // A null region is "no region", an empty one is a region with no name.
  StandIn::SetString("GetCurrentRegion", std::nullopt);
  EXPECT_EQ(sdk->GetCurrentRegion(), std::nullopt);
  // An empty list of code points makes an empty Java string, unlike nullopt, which makes Java
  // null.
  StandIn::SetString("GetCurrentRegion", std::vector<int32_t>{});
  EXPECT_EQ(sdk->GetCurrentRegion(), std::optional<std::string>(""));
}

// One text in both forms. The two text tests share these cases, one sending utf8 to Java and the
// other receiving it, so the forms must match exactly.
struct TextCase {
  const char* name;
  std::string utf8;
  std::vector<int32_t> codePoints;  // what Java holds
};

const std::vector<TextCase>& Texts() {
  // Java holds U+1F600 as two UTF-16 units, but it counts as one code point here. The text with
  // the NUL needs its explicit length of 3, since a plain literal would end at the "a".
  static const std::vector<TextCase> cases = {
      {"empty", "", {}},
      {"ascii", "pt-BR", {'p', 't', '-', 'B', 'R'}},
      {"two and three bytes", "a\xC3\xA7\xE4\xB8\xAD", {'a', 0xE7, 0x4E2D}},
      {"beyond the BMP", "\xF0\x9F\x98\x80x\xF0\x9F\x8F\x80", {0x1F600, 'x', 0x1F3C0}},
      {"embedded NUL", std::string("a\0b", 3), {'a', 0, 'b'}},
      {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
  };
  return cases;
}

TEST_F(SdkBridgeCallsTest, TextsReachJavaAsTheirCodePointsBeyondTheBmpToo) {
  SdkAndroidProxy* sdk = MakeProxy(false);
  sdk->OnGameInit();
  for (const TextCase& c : Texts()) {
    sdk->SetAppLanguageCode(c.utf8);
    EXPECT_EQ(StandIn::LastArgCodePoints(0), c.codePoints) << c.name;
  }
  // Ill-formed bytes from the game arrive as U+FFFD instead of breaking the call.
  sdk->SetAppLanguageCode(
      "a\xFF"
      "b\xED\xA0\x80");
  // Six bytes become four code points: FF is replaced alone, while the three bytes of the encoded
  // surrogate ED A0 80 share one replacement.
  EXPECT_EQ(StandIn::LastArgCodePoints(0), (std::vector<int32_t>{'a', 0xFFFD, 'b', 0xFFFD}));
}

TEST_F(SdkBridgeCallsTest, TextsFromJavaComeBackAsUtf8BeyondTheBmpToo) {
  SdkAndroidProxy* sdk = MakeProxy(false);
  sdk->OnGameInit();
  // The answer is set as code points, so no UTF-8 conversion of the test's own can hide an error
  // in the one being tested.
  for (const TextCase& c : Texts()) {
    StandIn::SetString("GetAppName", c.codePoints);
    EXPECT_EQ(sdk->GetAppName(), c.utf8) << c.name;
  }
}

// Every call, when Java throws: the failure value, the exception logged with its message, nothing
// left pending, and the next call works again.
TEST_F(SdkBridgeCallsTest, AJavaExceptionInAnyCallIsLoggedAndGivesTheFailureValue) {
  StandIn::SetBoolean("autoFire", false);
  SdkAndroidProxy* sdk = MakeProxy(false);
  // Binding must succeed before any failure is set up, so that the cases below fail in the
  // forwarded call and not for lack of a Java object.
  sdk->OnGameInit();
  auto ab = std::make_shared<SdkAbAndroidCallbackImp>("eid");
  auto ntp = std::make_shared<SdkNtpAndroidCallbackImp>();
  auto net = std::make_shared<SdkNetAndroidCallbackImp>([](bool, const std::string&) {});
  auto text = [](bool v) { return std::string(v ? "true" : "false"); };
  // Stands for the result of a void operation. The lambdas use the comma operator to make the call
  // first and then return this text, which lets all cases share one signature.
  const std::string none = "(no result)";

  // Results are compared as text: booleans and numbers are converted, and a missing region is
  // written "(null)" to keep it apart from an empty string.
  struct Case {
    const char* method;
    std::function<std::string()> call;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"LoadAd", [&] { return sdk->LoadAd(1201), none; }, none},
      {"ShowOpenAd", [&] { return text(sdk->ShowOpenAd(1001, nullptr, nullptr)); }, "false"},
      {"ShowAd", [&] { return text(sdk->ShowAd(1201, nullptr, nullptr)); }, "false"},
      {"Load2ShowAd", [&] { return text(sdk->Load2ShowAd(1201, nullptr, nullptr)); }, "false"},
      {"LoadRewardAd", [&] { return sdk->LoadRewardAd(1401), none; }, none},
      {"Load2ShowRewardAd", [&] { return sdk->Load2ShowRewardAd(1401, nullptr, nullptr), none; },
       none},
      {"ShowRewardAd", [&] { return text(sdk->ShowRewardAd(1401, nullptr, nullptr)); }, "false"},
      {"HadCache", [&] { return text(sdk->HadCache(1401)); }, "false"},
      {"AdPageShow", [&] { return sdk->AdPageShow(1201, nullptr), none; }, none},
      {"AdPageClick", [&] { return sdk->AdPageClick(1201, nullptr), none; }, none},
      {"AddAdListener", [&] { return sdk->AddAdListener(1201, sdk->AdCallback(1201)), none; },
       none},
      {"OnGameInit", [&] { return sdk->OnGameInit(), none; }, none},
      {"Jump2PrivacyCenter", [&] { return sdk->Jump2PrivacyCenter(), none; }, none},
      {"Jump2TermsUseCenter", [&] { return sdk->Jump2TermsUseCenter(), none; }, none},
      {"Jump2Email", [&] { return sdk->Jump2Email(), none; }, none},
      {"Jump2GpMark", [&] { return sdk->Jump2GpMark(), none; }, none},
      {"Jump2FbPage", [&] { return sdk->Jump2FbPage(), none; }, none},
      {"IsLoadingReady", [&] { return text(sdk->IsLoadingReady()); }, "false"},
      {"GetNotchScreen", [&] { return std::to_string(sdk->GetNotchScreen()); }, "0"},
      {"GetAdTimes", [&] { return std::to_string(sdk->GetAdTimes()); }, "0"},
      {"GetLogSwitch", [&] { return text(sdk->GetLogSwitch()); }, "false"},
      {"GetCrashReportId", [&] { return sdk->GetCrashReportId(); }, ""},
      {"IsUpdateUser", [&] { return text(sdk->IsUpdateUser()); }, "false"},
      {"PostAbRequest", [&] { return sdk->PostAbRequest("eid"), none; }, none},
      {"GetAbContent", [&] { return sdk->GetAbContent("eid"); }, ""},
      {"GetCurrentNtpTime", [&] { return std::to_string(sdk->GetCurrentNtpTime()); }, "0"},
      {"HadInitNtpTime", [&] { return text(sdk->HadInitNtpTime()); }, "false"},
      {"AddAbListener", [&] { return sdk->AddAbListener("eid", ab), none; }, none},
      {"AddNtpListener", [&] { return sdk->AddNtpListener(ntp), none; }, none},
      {"Statics512", [&] { return sdk->Statics512("e", "a", "b", nullptr), none; }, none},
      {"Statics513", [&] { return sdk->Statics513("e", "a", "b", nullptr), none; }, none},
      {"GetEmail", [&] { return sdk->GetEmail(); }, ""},
      {"GetAppName", [&] { return sdk->GetAppName(); }, ""},
      {"Jump2EmailForReal", [&] { return sdk->Jump2EmailForReal(), none; }, none},
      {"IsNetworkOk", [&] { return text(sdk->IsNetworkOk()); }, "false"},
      {"GetSysLanguageCode", [&] { return sdk->GetSysLanguageCode(); }, ""},
      {"SetAppLanguageCode", [&] { return sdk->SetAppLanguageCode("pt"), none; }, none},
      {"GetCurrentRegion", [&] { return sdk->GetCurrentRegion().value_or("(null)"); }, "(null)"},
      {"GetGaId", [&] { return sdk->GetGaId(); }, ""},
      {"CopyTextToClipboard", [&] { return sdk->CopyTextToClipboard("c"), none; }, none},
      {"PostRequest", [&] { return sdk->PostRequest("u", nullptr, net), none; }, none},
      {"Jump2Amozon", [&] { return sdk->Jump2Amozon(), none; }, none},
      {"AllowGameFunc", [&] { return text(sdk->AllowGameFunc()); }, "false"},
      {"GetMediaSource", [&] { return sdk->GetMediaSource(); }, ""},
      {"GetMediaSourceAdSet", [&] { return sdk->GetMediaSourceAdSet(); }, ""},
  };
  // Must grow with the table when an operation is added. The number matches the call log test: 47
  // calls, less the second OnGameInit and less OnGameEnter, which forwards nothing.
  ASSERT_EQ(cases.size(), 45u) << "one case per forwarded operation";
  for (const Case& c : cases) {
    // Only the named method throws, so the exception and its log message can be tied to this one
    // case.
    StandIn::ThrowOn(c.method);
    {
      // A new capture for each case, closed at the end of the block, keeps one operation's errors
      // out of the next comparison.
      LogCapture log;
      EXPECT_EQ(c.call(), c.failure) << c.method;
      const std::string message = std::string("com.orvane.SdkCenter.") + c.method +
                                  " threw java.lang.IllegalStateException: stand-in failure in " +
                                  c.method;
      // Exactly one error is expected, so logging the same exception twice would fail as well as
      // not logging it.
      EXPECT_EQ(log.Errors(), std::vector<std::string>{message}) << c.method;
    }
    // Checked before the next JNI call, because JNI forbids most calls while an exception is
    // pending and ThrowOn itself goes over JNI.
    EXPECT_FALSE(env->ExceptionCheck()) << c.method << " left its exception pending";
    StandIn::ThrowOn("");
    // Made after the throwing is switched off. "StandIn" is the answer when none has been set, so
    // it proves that a real result came back and not the empty failure value.
    EXPECT_EQ(sdk->GetAppName(), "StandIn") << "after " << c.method;
  }
}

TEST_F(SdkBridgeCallsTest, WithoutTheJavaObjectBindFailsAndEveryCallGivesItsFailureValue) {
  // Must come before OnGameInit, which is where the proxy looks up the Java object. The fixture's
  // reset has already run by now and would otherwise have left an instance in place.
  StandIn::ClearInstance("com/orvane/SdkCenter");
  SdkAndroidProxy* sdk = MakeProxy(false);
  LogCapture log;
  sdk->OnGameInit();
  // Two errors in this order: the bridge names the null field, then the proxy reports that it has
  // no SDK object.
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"JNI: com.orvane.SdkCenter.sInstance is null",
                                      "SdkAndroidProxy: the Java SDK object is not available"}));
  // One call for each kind of result: false, an empty text, 0 and no region. The void Statics512
  // that follows, with both texts absent, just has to return.
  EXPECT_FALSE(sdk->IsLoadingReady());
  EXPECT_EQ(sdk->GetAppName(), "");
  EXPECT_EQ(sdk->GetCurrentNtpTime(), 0);
  EXPECT_EQ(sdk->GetCurrentRegion(), std::nullopt);
  sdk->Statics512("c_index", std::nullopt, std::nullopt, nullptr);
  // The log is read by the test's own JNI calls, so it can be checked even though the bridge is
  // not bound.
  EXPECT_TRUE(StandIn::Calls().empty());
}

}  // namespace
}  // namespace hd::testing
