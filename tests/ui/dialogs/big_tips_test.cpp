/*
 * Tests toasts: how quick ones displace each other, how one moves and ends, and which text it
 * shows when opened by name. Two views are compared, the toasts drawn on the top layer and the
 * list of fresh ones that `BigTips` keeps. They differ for a while, since a toast leaves the list
 * after a second but stays drawn until 1.7 s.
 */
#include "ui/dialogs/big_tips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/s_top_ui_layer.h"
#include "framework/screen_registry.h"
#include "services/language_mgr.h"
#include "ui/ui_fixture.h"

namespace hd::testing {
namespace {

class BigTipsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    EnterMainScene();
  }
  /// Titles of the toasts on the top layer, in drawing order.
  static std::vector<std::string> OnScreen() {
    std::vector<std::string> out;
    for (const GObjectPtr& child : STopUILayer::instance().layer()->children()) {
      // The layer can hold other objects, so whatever is not a toast is skipped.
      if (auto* tip = dynamic_cast<BigTips*>(child.get())) out.push_back(tip->title());
    }
    return out;
  }
  static std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (const auto& weak : BigTips::listed()) {
      // The list holds weak references; an entry whose toast is gone is passed over.
      if (auto tip = weak.lock()) out.push_back(tip->title());
    }
    return out;
  }
};

TEST_F(BigTipsTest, ThreeInQuickSuccessionDropTheSecondAndKeepTheFirstAndThird) {
  BigTips::ShowTips("first");
  Advance(0.1);
  BigTips::ShowTips("second");
  Advance(0.1);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"first", "second"}));
  BigTips::ShowTips("third");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"first", "third"}));
  Advance(0.2);  // the dropped one fades out in 0.1 s
  EXPECT_EQ(OnScreen(), (std::vector<std::string>{"first", "third"}));
  // The first toast is now 2.4 s old and the third 2.2 s, both past their 1.7 s.
  Advance(2.0);
  EXPECT_TRUE(OnScreen().empty()) << "every toast leaves after 1.7 s";
  EXPECT_TRUE(Listed().empty());
}

TEST_F(BigTipsTest, AToastTakesNoTouchAndDriftsUpFromTheScreensMiddle) {
  BigTips::ShowTips("hello");
  ASSERT_EQ(OnScreen().size(), 1u);
  GObject* tip = STopUILayer::instance().layer()->children().back().get();
  const float h = GRoot::inst()->height();
  EXPECT_FALSE(tip->touchable());
  EXPECT_FLOAT_EQ(tip->y(), 0.4f * h);
  Advance(1.45);
  // On a screen 1000 high the toast starts at 400 and must be above 350 by now, half of its full
  // rise of 100.
  EXPECT_LT(tip->y(), 0.4f * h - 0.05f * h) << "it moves up by a tenth of the screen";
  EXPECT_GT(tip->alpha(), 0.9f);
  Advance(0.1);
  EXPECT_TRUE(Listed().empty()) << "fresh for one second only";
}

TEST_F(BigTipsTest, OpenedByNameWithACodeOrAText) {
  struct Case {
    std::any arg;
    std::string shown;
  };
  const Case cases[] = {
      {ResultCode::TodayUsedUp, "No more today. Come back tomorrow!"},
      {ResultCode::NotEnoughDiamond, LanguageMgr::Instance().GetTextByKey("NotEnoughDiamond")},
      {std::string("plain text"), "plain text"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ScreenRegistry::instance().Open("BigTips", {c.arg}));
    ASSERT_FALSE(OnScreen().empty());
    EXPECT_EQ(OnScreen().back(), c.shown);
    // Outlasts the toast, so `back()` in the next round can only be the new one.
    Advance(2.0);
  }
}

}  // namespace
}  // namespace hd::testing
