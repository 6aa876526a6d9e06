// SPDX-License-Identifier: MIT
#include "framework/s_name_tree.h"

#include <gtest/gtest.h>

#include "framework/s_top_ui_layer.h"
#include "framework/s_ui_extend.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_root.h"
#include "platform/ui/ui_clock.h"
#include "platform/ui/ui_package.h"
#include "support/log_capture.h"

namespace hd {
namespace {

// Checks three ways of reaching and placing UI objects: lookup by name path, the top layer kept on
// the root, and helpers for controllers, coordinates and creation by URL. The tests build real
// objects from the packages in the source assets directory. Root, clock and packages are reached
// through static calls, so the fixture resets them before each test, and objects made in one test
// must not be used in another.
class UILookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GRoot::Destroy();
    UIClock::Clear();
    UIPackage::RemoveAllPackages();
    UIPackage::SetAssetsDir(HOOPDROP_SOURCE_ASSETS_DIR);
  }
  void TearDown() override {
    GRoot::Destroy();
    UIPackage::RemoveAllPackages();
    UIPackage::SetAssetsDir({});
  }
};

TEST_F(UILookupTest, NameTreeFindsCachesAndForwards) {
  GObjectPtr dlg = UIPackage::CreateObject("Common", "TipDialog");
  SNameTree names(dlg.get());
  SNameTree& close = names["frame"]["closeButton"];
  EXPECT_NE(close.asButton(), nullptr);
  EXPECT_EQ(&names["frame.closeButton"], &close) << "dotted paths reach the same cached node";
  EXPECT_EQ(names["m_msg"].text(), "You got {count=100} gold!")
      << "the text as set, variables and all";
  names["btnOk"].SetText("Take");
  EXPECT_EQ(names["btnOk"].asButton()->title(), "Take");
  names["btnOk"].SetGrayed(true);
  EXPECT_TRUE(names["btnOk"].grayed());
  EXPECT_EQ(names["coin"].asImage()->icon(), "ui://Common/金币旋转");
  EXPECT_EQ(names["coin"].asButton(), nullptr) << "wrong kind gives null";

  // A failed lookup still returns a reference to a node, so callers can chain calls on it without
  // a null check.
  SNameTree& missing = names["nothing"];
  EXPECT_FALSE(missing.exists());
  EXPECT_EQ(missing.text(), "");
  missing.SetVisible(false);  // no owner: nothing happens

  // Capture starts just before the bad lookup, so the count of one error belongs to that lookup
  // alone.
  testing::LogCapture capture;
  SNameTree& throughText = names["m_msg"]["deeper"];
  EXPECT_FALSE(throughText.exists());
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0], "GTreeNode: not a component:m_msg");

  // A new owner forgets the cache; an owner that went away leaves empty nodes.
  GObjectPtr other = UIPackage::CreateObject("Common", "Frame");
  names.SetOwner(other.get());
  EXPECT_EQ(names["title"].text(), "Notice");
  SNameTree& title = names["title"];
  // This drops the test's only reference to the frame. The node reference taken above stays usable
  // but must report that its object is gone.
  other.reset();
  EXPECT_FALSE(title.exists());
  EXPECT_FALSE(names.exists());
}

TEST_F(UILookupTest, TopLayerStaysAboveDialogsAndFollowsTheRoot) {
  STopUILayer& top = STopUILayer::instance();
  GComponent* toast = top["toast"];
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(top.GetLayer("toast"), toast);
  EXPECT_EQ(top.layer()->name(), "UITopLayer");
  EXPECT_EQ(top.layer()->parent(), GRoot::inst());
  // A dialog added later still sits below the top layer.
  auto dialog = std::make_shared<GComponent>();
  GRoot::inst()->AddChild(dialog);
  EXPECT_EQ(GRoot::inst()->GetChildAt(GRoot::inst()->numChildren() - 1), top.layer());
  // A stage 2400 high gives the toast a height of 1200, so layer sizes are not stage pixels.
  GRoot::inst()->SetStageSize(1080, 2400);
  EXPECT_FLOAT_EQ(toast->height(), 1200);
  GComponent* fly = top["fly"];
  // The 5 is not the resulting child index: toast ends at 1, directly above fly at 0.
  top.SetLayerOrder("toast", 5);
  EXPECT_EQ(top.layer()->GetChildAt(1), toast);
  EXPECT_EQ(top.layer()->GetChildAt(0), fly);
  // After the root is destroyed the layer comes back on the new root.
  GRoot::Destroy();
  EXPECT_EQ(STopUILayer::instance().layer()->parent(), GRoot::inst());
}

TEST_F(UILookupTest, UIExtendOperations) {
  GObjectPtr dlg = UIPackage::CreateObject("Loading", "PrivacyDialog");
  auto* com = dlg->As<GComponent>();
  SUIExtend::ApplyControllerPage(com, "agree", "yes");
  EXPECT_EQ(com->GetController("agree")->selectedPage(), "yes");
  // An unknown controller name and a null component must both be accepted without a crash.
  SUIExtend::ApplyControllerPage(com, "nope", "yes");
  SUIExtend::ApplyControllerPage(nullptr, "agree", "no");

  GRoot::inst()->AddChild(dlg);
  dlg->SetXY(30, 100);
  GObject* agree = com->GetChild("btnAgree");
  auto holder = std::make_shared<GComponent>();
  holder->SetXY(200, 200);
  GRoot::inst()->AddChild(holder);
  // The 0.5 fractions pick the button's centre. Horizontally that is 30 + 250 + 110 in root space,
  // less the holder's 200, giving 190; vertically it is 422.
  const Vec2 p = SUIExtend::ConvertToTargetXY(agree, holder.get(), 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(p.x, 30 + 250 + 110 - 200);
  EXPECT_FLOAT_EQ(p.y, 100 + 480 + 42 - 200);

  auto box = std::make_shared<GGraph>();
  box->DrawRect(40, 20, 0, {}, Color::White());
  box->SetScale(2, 2);
  holder->AddChild(box);
  SUIExtend::SetLocalCenterXY(box.get(), {100, 50});
  // The point (20, 10) is the unscaled half size, because the transform itself applies the scale
  // of 2.
  const Vec2 centre = box->TransformPoint({20, 10}, holder.get());
  EXPECT_FLOAT_EQ(centre.x, 100);
  EXPECT_FLOAT_EQ(centre.y, 50);

  GObject* tip = SUIExtend::AddChildWithURL(holder.get(), "ui://Common/新通用提示");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->parent(), holder.get());
  testing::LogCapture capture;
  EXPECT_EQ(SUIExtend::AddChildWithURL(holder.get(), "ui://Common/Nope"), nullptr);
  EXPECT_FALSE(capture.Errors().empty());
}

}  // namespace
}  // namespace hd
