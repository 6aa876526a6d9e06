// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/ui/controller.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/transition.h"
#include "platform/ui/ui_fixture.h"

namespace hd {
namespace {

using ControllerTest = UIFixture;
using TransitionTest = UIFixture;

// Three tab pages drive the gears, and most gears name values only for "cash", so the other pages
// fall back to the item's own properties. The badge's display gear leaves out "task", which hides
// it there. In "come", the box's xy step has no "from" and starts from where the box is.
constexpr const char* kPanel = R"({"package":"T","items":[
  {"name":"Panel","width":300,"height":200,
   "controllers":[{"name":"tab","pages":["gold","cash","task"],"selected":0}],
   "children":[
     {"kind":"graph","name":"badge","x":10,"y":10,"width":20,"height":20,"fill":"#FF0000FF",
      "gears":[{"type":"display","controller":"tab","pages":["gold","cash"]},
               {"type":"xy","controller":"tab","values":{"cash":[50,60]}},
               {"type":"color","controller":"tab","values":{"cash":"#00FF00FF"}},
               {"type":"look","controller":"tab","values":{"cash":{"alpha":0.5,"grayed":true}}}]},
     {"kind":"text","name":"m_title","text":"Gold",
      "gears":[{"type":"text","controller":"tab","values":{"cash":"Cash","task":"Task"}}]},
     {"kind":"loader","name":"icon","width":64,"height":64,
      "gears":[{"type":"icon","controller":"tab","values":{"cash":"Coin"}}]},
     {"kind":"graph","name":"box","width":10,"height":10}
   ],
   "transitions":[
     {"name":"come","items":[
       {"time":0,"prop":"scale","duration":0.4,"from":[0.5,0.5],"to":[1,1]},
       {"time":0.2,"target":"box","prop":"xy","duration":0.2,"to":[100,0]},
       {"time":0.5,"target":"box","prop":"visible","to":false}]},
     {"name":"blink","items":[{"time":0,"target":"box","prop":"alpha","duration":0.5,"from":1,"to":0}]}
   ]},
  {"name":"Coin","type":"image","width":64,"height":64,"shapes":[{"shape":"ellipse","fill":"#FFD54AFF"}]}
]})";

// Builds the panel anew for each test. The shared pointer keeps it alive even after a test takes
// it off the stage.
class PanelFixture : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // The package has to be registered before CreateObject can find "Panel" by name.
    ASSERT_NE(UIPackage::AddPackageFromText(kPanel, "T.json"), nullptr);
    ASSERT_TRUE(errors.empty()) << AllErrors();
    panel = std::static_pointer_cast<GComponent>(UIPackage::CreateObject("T", "Panel"));
    ASSERT_NE(panel, nullptr);
    tab = panel->GetController("tab");
  }
  std::shared_ptr<GComponent> panel;
  Controller* tab = nullptr;
};

using ControllerPages = PanelFixture;
using Transitions = PanelFixture;

// Goes from gold to cash to task, so gears are seen applying a page's value and also giving it up
// again.
TEST_F(ControllerPages, SelectingAPageAppliesEveryGear) {
  auto* badge = panel->GetChildAs<GGraph>("badge");
  auto* title = panel->GetChild("m_title");
  auto* icon = panel->GetChild("icon");
  EXPECT_EQ(badge->xy().x, 10);
  EXPECT_EQ(title->text(), "Gold");
  EXPECT_TRUE(icon->icon().empty());

  ASSERT_TRUE(tab->SetSelectedPage("cash"));
  EXPECT_TRUE(badge->internalVisible());
  EXPECT_EQ(badge->x(), 50);
  EXPECT_EQ(badge->y(), 60);
  EXPECT_EQ(badge->fillColor(), (Color{0, 255, 0, 255}));
  EXPECT_FLOAT_EQ(badge->alpha(), 0.5f);
  EXPECT_TRUE(badge->grayed());
  EXPECT_EQ(title->text(), "Cash");
  EXPECT_EQ(icon->icon(), "ui://T/Coin");

  // Index 2 is "task": hidden by the display gear, back at the default x, and with a title of its
  // own.
  tab->SetSelectedIndex(2);
  EXPECT_FALSE(badge->internalVisible());
  EXPECT_EQ(badge->x(), 10) << "pages without a value use the default";
  EXPECT_EQ(title->text(), "Task");

  // An unknown page name returns false and leaves the selection alone.
  EXPECT_FALSE(tab->SetSelectedPage("nope"));
  EXPECT_EQ(tab->selectedPage(), "task");
}

// The new text is stored in the text gear for "gold", the page selected at that time. It therefore
// survives the visit to "cash" instead of falling back to "Gold".
TEST_F(ControllerPages, SettingAPropertyFromCodeRecordsItForTheCurrentPage) {
  auto* title = panel->GetChild("m_title");
  title->SetText("Gold 99");
  tab->SetSelectedPage("cash");
  EXPECT_EQ(title->text(), "Cash");
  tab->SetSelectedPage("gold");
  EXPECT_EQ(title->text(), "Gold 99");
}

// Only real changes raise an event: 0 to 1 and 1 to 2. Selecting the current page again or an
// index past the last page raises none.
TEST_F(ControllerPages, ChangeEventsCarryThePreviousPage) {
  std::vector<int> previous;
  int componentEvents = 0;
  tab->OnChanged(this, [&](EventContext& ctx) { previous.push_back(ctx.intData); });
  panel->On(UIEvent::ControllerChanged, this, [&] { ++componentEvents; });
  tab->SetSelectedPage("cash");
  tab->SetSelectedPage("cash");
  tab->SetSelectedIndex(2);
  tab->SetSelectedIndex(7);
  EXPECT_EQ(previous, (std::vector<int>{0, 1}));
  EXPECT_EQ(componentEvents, 2);
  // Listeners are removed by the owner they were added with, so the next change is no longer
  // recorded.
  tab->OffChanged(this);
  tab->SetSelectedIndex(0);
  EXPECT_EQ(previous.size(), 2u);
}

TEST_F(Transitions, PlayRunsStepsOnTheUIClockAndCompletesOnce) {
  GRoot::inst()->AddChild(panel);
  Transition* come = panel->GetTransition("come");
  ASSERT_NE(come, nullptr);
  EXPECT_FLOAT_EQ(come->totalDuration(), 0.5f);
  int done = 0;
  come->Play([&] { ++done; });
  // Play applies the step at time 0 at once, before the clock moves, so the panel does not show a
  // frame at full scale first.
  EXPECT_FLOAT_EQ(panel->scaleX(), 0.5f);
  Advance(0.2f, 0.05f);
  // 0.2 s of the 0.4 s scale step is half way from 0.5 to 1.
  EXPECT_NEAR(panel->scaleX(), 0.75f, 0.02f);
  GObject* box = panel->GetChild("box");
  EXPECT_NEAR(box->x(), 0, 1e-3);
  Advance(0.1f, 0.05f);
  // The box's step began at 0.2, so at 0.3 it is half way to 100. The tolerance allows for the
  // 0.05 s frames.
  EXPECT_NEAR(box->x(), 50, 3);
  // This goes to 0.6 s, past the last step at 0.5, which hides the box.
  Advance(0.3f, 0.05f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(come->playing());
  EXPECT_FLOAT_EQ(panel->scaleX(), 1);
  EXPECT_FLOAT_EQ(box->x(), 100);
  EXPECT_FALSE(box->visible());
  Advance(1);
  EXPECT_EQ(done, 1);
  // A finished transition must leave nothing registered on the UI clock.
  EXPECT_EQ(UIClock::Count(), 0u);
}

TEST_F(Transitions, StopCanCompleteOrAbandon) {
  GRoot::inst()->AddChild(panel);
  Transition* come = panel->GetTransition("come");
  int done = 0;
  come->Play([&] { ++done; });
  // The first flag puts the end values in place, and the second decides whether the completion
  // callback runs. Here the callback is dropped for good, so done is 1 and not 2 after the second
  // play.
  come->Stop(true, false);
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(panel->GetChild("box")->x(), 100);
  come->Play([&] { ++done; });
  come->Stop(true, true);
  EXPECT_EQ(done, 1);
}

// Taking the panel off the stage ends the transition at once and drops its callback, even when the
// clock runs on past the end.
TEST_F(Transitions, LeavingTheStageStopsWithoutCompletion) {
  GRoot::inst()->AddChild(panel);
  Transition* blink = panel->GetTransition("blink");
  int done = 0;
  blink->Play([&] { ++done; });
  Advance(0.1f);
  panel->RemoveFromParent();
  EXPECT_FALSE(blink->playing());
  Advance(1);
  EXPECT_EQ(done, 0);
}

TEST_F(Transitions, LoopsAndDisposalMidPlay) {
  GRoot::inst()->AddChild(panel);
  Transition* blink = panel->GetTransition("blink");
  int done = 0;
  blink->Play([&] { ++done; }, 3);
  // Three loops of 0.5 s last 1.5 s, so it still plays at 1.2 s and is done at 1.6 s.
  Advance(1.2f, 0.05f);
  EXPECT_TRUE(blink->playing());
  Advance(0.4f, 0.05f);
  EXPECT_EQ(done, 1);
  // The animated child disappears while playing: the transition carries on without it.
  blink->Play([&] { ++done; }, -1);
  // The count of -1 loops without end, so the transition outlasts the 2 s step although its target
  // is gone. Disposing of the panel is what stops it and clears the clock.
  panel->RemoveChild(panel->GetChild("box"), true);
  Advance(2);
  EXPECT_TRUE(blink->playing());
  panel->Dispose();
  Advance(1);
  EXPECT_EQ(UIClock::Count(), 0u);
}

TEST_F(ControllerTest, ButtonStatesFollowTouchAndCheckModeToggles) {
  GObjectPtr obj = UIPackage::CreateObject("Common", "BtnYellow");
  auto* btn = obj->As<GButton>();
  ASSERT_NE(btn, nullptr);
  GRoot::inst()->AddChild(obj);
  Controller* state = btn->GetController("button");
  ASSERT_NE(state, nullptr);
  // Touches are given in stage coordinates, so the button's centre is converted first.
  const Vec2 c = btn->LocalToGlobal({btn->width() / 2, btn->height() / 2});
  GRoot::inst()->TouchBegin(c);
  EXPECT_EQ(state->selectedPage(), "down");
  EXPECT_EQ(btn->GetChild("bg")->y(), 4) << "the xy gear follows the button page";
  GRoot::inst()->TouchEnd(c);
  EXPECT_EQ(state->selectedPage(), "up");

  // In check mode a click toggles the selection, and the selected state is shown with the same
  // "down" page as a touch.
  btn->SetMode(ButtonMode::Check);
  int changed = 0;
  btn->On(UIEvent::Changed, this, [&] { ++changed; });
  EXPECT_TRUE(GRoot::inst()->Click(btn));
  EXPECT_TRUE(btn->selected());
  EXPECT_EQ(state->selectedPage(), "down");
  GRoot::inst()->Click(btn);
  EXPECT_FALSE(btn->selected());
  EXPECT_EQ(changed, 2);

  btn->SetGrayed(true);
  // Graying the button switches its controller to "disabled".
  EXPECT_EQ(state->selectedPage(), "disabled");
  btn->SetTitle("Later");
  EXPECT_EQ(btn->GetChild("title")->text(), "Later");
}

}  // namespace
}  // namespace hd
