// SPDX-License-Identifier: MIT
#include "platform/ui/g_root.h"

#include <gtest/gtest.h>

#include "platform/ui/g_combo_box.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_list.h"
#include "platform/ui/g_text_input.h"
#include "platform/ui/ui_fixture.h"

namespace hd {
namespace {

using GRootTest = UIFixture;

// Drives the UI root with simulated touches, clicks and typing, and checks which objects answer.
// Box and Panel make targets; root->Click takes a dotted path or an object and reports whether the
// target was hit, while TouchBegin, TouchMove and TouchEnd build a gesture by hand from points on
// the stage. Events are recorded in local vectors or counters, so the checks can compare their
// order as well as their number. ListTest adds a package with one row template and puts a list on
// the stage for the list tests to share.
std::shared_ptr<GGraph> Box(const char* name, float x, float y, float w, float h) {
  auto g = std::make_shared<GGraph>();
  g->SetName(name);
  g->DrawRect(w, h, 0, {}, Color::White());
  g->SetXY(x, y);
  return g;
}

// A bare container with no drawn shape of its own. Tests that need it to be touched put a Box
// inside it, and child positions are relative to its corner.
std::shared_ptr<GComponent> Panel(const char* name, float x, float y, float w, float h) {
  auto c = std::make_shared<GComponent>();
  c->SetName(name);
  c->SetXY(x, y);
  c->SetSize(w, h);
  return c;
}

TEST_F(GRootTest, ScalesTheStageToFitThePortraitDesign) {
  GRoot* root = GRoot::inst();
  struct Case {
    float w, h, scale, rootW, rootH;
  };
  // The scale is the smaller of w/540 and h/960, so the whole design fits and the other side of
  // the root gets longer. For 1080x2400 that is min(2, 2.5) = 2, giving a root of 540x1200; for
  // 1280x720 it is 0.75, giving about 1706.667x960.
  for (const Case& c : {Case{540, 960, 1, 540, 960}, Case{1080, 1920, 2, 540, 960},
                        Case{1080, 2400, 2, 540, 1200}, Case{1280, 720, 0.75f, 1706.667f, 960}}) {
    root->SetStageSize(c.w, c.h);
    EXPECT_FLOAT_EQ(root->contentScaleFactor(), c.scale) << c.w << "x" << c.h;
    EXPECT_NEAR(root->width(), c.rootW, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(root->height(), c.rootH, 0.01) << c.w << "x" << c.h;
  }
  // Depends on the last case above having left the stage at 1280x720 with a scale of 0.75.
  EXPECT_FLOAT_EQ(root->StageToRoot({640, 360}).x, 640 / 0.75f);
}

TEST_F(GRootTest, ClickBubblesFromTheHitChildThroughItsParents) {
  GRoot* root = GRoot::inst();
  auto dialog = Panel("Dialog", 100, 100, 300, 300);
  auto button = Panel("btnOk", 50, 50, 100, 60);
  auto bg = Box("bg", 0, 0, 100, 60);
  button->AddChild(bg);
  dialog->AddChild(button);
  root->AddChild(dialog);
  std::vector<std::string> clicks;
  for (GObject* o : {static_cast<GObject*>(bg.get()), static_cast<GObject*>(button.get()),
                     static_cast<GObject*>(dialog.get())}) {
    // Each entry reads "listener<initiator". The initiator stays the object that was hit while the
    // event climbs, so every entry ends in bg.
    o->On(UIEvent::Click, this, [&clicks, o](EventContext& ctx) {
      clicks.push_back(o->name() + "<" + ctx.initiator->name());
    });
  }
  EXPECT_TRUE(root->Click("Dialog.btnOk"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"bg<bg", "btnOk<bg", "Dialog<bg"}));

  clicks.clear();
  // Registered under a different key, this listener joins the logging one on the button. The
  // button still logs, but the event does not climb on to the dialog.
  button->On(UIEvent::Click, &clicks, [](EventContext& ctx) { ctx.StopPropagation(); });
  root->Click("Dialog.btnOk");
  EXPECT_EQ(clicks, (std::vector<std::string>{"bg<bg", "btnOk<bg"}));
  EXPECT_FALSE(root->Click("Dialog.nothing"));
}

// Runs one click against a series of states of the same two objects and checks both the result of
// Click and the listener's count.
TEST_F(GRootTest, HiddenUntouchableAndCoveredObjectsAreNotHit) {
  GRoot* root = GRoot::inst();
  auto panel = Panel("panel", 0, 0, 200, 200);
  auto button = Box("button", 10, 10, 50, 50);
  panel->AddChild(button);
  root->AddChild(panel);
  int clicks = 0;
  button->OnClick(this, [&] { ++clicks; });

  struct Case {
    const char* label;
    std::function<void()> setup;
    // Has to restore exactly what setup changed, because the next case starts from the same panel
    // and button.
    std::function<void()> undo;
    bool hit;
  };
  const Case cases[] = {
      {"plain", [] {}, [] {}, true},
      {"untouchable parent", [&] { panel->SetTouchable(false); },
       [&] { panel->SetTouchable(true); }, false},
      {"untouchable self", [&] { button->SetTouchable(false); },
       [&] { button->SetTouchable(true); }, false},
      {"hidden parent", [&] { panel->SetVisible(false); }, [&] { panel->SetVisible(true); }, false},
      {"modal layer above", [&] { root->ShowModalLayer(); }, [&] { root->HideModalLayer(); },
       false},
      {"modal layer below", [&] { root->ShowModalLayer(panel.get()); },
       [&] { root->HideModalLayer(); }, true},
      {"scrolled out of a clipping parent",
       [&] {
         // The panel is 200 high, so a button at y 300 lies wholly outside it, and clipping must
         // stop the hit there.
         panel->SetOverflow(Overflow::Hidden);
         button->SetY(300);
       },
       [&] {
         panel->SetOverflow(Overflow::Visible);
         button->SetY(10);
       },
       false},
  };
  for (const auto& c : cases) {
    c.setup();
    // Reset for each case, so a count of 1 belongs to this click alone.
    clicks = 0;
    EXPECT_EQ(root->Click(button.get()), c.hit) << c.label;
    EXPECT_EQ(clicks, c.hit ? 1 : 0) << c.label;
    c.undo();
  }
  // The temporary box lives until the check has been evaluated, but it was never added to the root
  // and so cannot be hit.
  EXPECT_FALSE(root->Click(Box("offstage", 0, 0, 10, 10).get()));
}

// A click goes to the nearest object that contains both the start and the end of the touch.
TEST_F(GRootTest, TouchEndingElsewhereClicksTheCommonParentOnly) {
  GRoot* root = GRoot::inst();
  auto button = Panel("button", 0, 0, 200, 100);
  button->SetOpaque(true);
  auto left = Box("left", 0, 0, 100, 100);
  auto right = Box("right", 100, 0, 100, 100);
  button->AddChild(left);
  button->AddChild(right);
  root->AddChild(button);
  auto other = Box("other", 300, 0, 100, 100);
  root->AddChild(other);
  std::vector<std::string> clicks;
  button->On(UIEvent::Click, this,
             [&](EventContext& ctx) { clicks.push_back(ctx.initiator->name()); });
  // From left to right, the nearest common parent is button, which becomes the initiator. From
  // left to other, it is the root, above button, so button hears nothing and a single entry
  // remains.
  root->TouchBegin({50, 50});
  root->TouchEnd({150, 50});
  root->TouchBegin({50, 50});
  root->TouchEnd({350, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
}

TEST_F(GRootTest, TouchOnATextInputFocusesItAndTypingGoesThere) {
  GRoot* root = GRoot::inst();
  auto input = std::make_shared<GTextInput>();
  input->SetName("input");
  input->SetSize(200, 40);
  root->AddChild(input);
  std::vector<UIEvent> events;
  for (UIEvent e : {UIEvent::FocusIn, UIEvent::FocusOut, UIEvent::Changed, UIEvent::Submit}) {
    input->On(e, this, [&events, e] { events.push_back(e); });
  }
  // Click is a full touch, so it also moves the focus to the input; the typing calls below name no
  // target and rely on that.
  EXPECT_TRUE(root->Click("input"));
  EXPECT_EQ(root->focus(), input.get());
  root->InputText("ab");
  root->InputBackspace();
  root->InputEnter();
  // This point is outside the 200x40 input, so the touch clears the focus and sends FocusOut.
  root->TouchBegin({500, 900});
  root->TouchEnd({500, 900});
  EXPECT_EQ(root->focus(), nullptr);
  EXPECT_EQ(input->text(), "a");
  // The insertion of "ab" counts as one change and the backspace as another; Enter submits without
  // changing the text.
  EXPECT_EQ(events, (std::vector<UIEvent>{UIEvent::FocusIn, UIEvent::Changed, UIEvent::Changed,
                                          UIEvent::Submit, UIEvent::FocusOut}));
}

TEST_F(GRootTest, TextInputKeepsToItsLengthAndCharacters) {
  struct Case {
    const char* restrict;
    int32_t maxLength;
    const char* typed;
    const char* kept;
  };
  // An empty restrict string allows all characters and a length of 0 sets no limit. Brackets
  // around a set are optional, a leading ^ inverts it, and a backslash makes the hyphen literal.
  // The length counts characters, not bytes: three of the Japanese ones take nine bytes in UTF-8.
  // Invalid UTF-8 bytes are dropped.
  const Case cases[] = {
      {"", 0, "Hello, 世界", "Hello, 世界"},
      {"0-9", 0, "a1b2c3", "123"},
      {"[0-9]", 4, "1234567", "1234"},
      {"a-zA-Z0-9_@.", 0, "me@x.io!#", "me@x.io"},
      {"^0-9", 0, "a1b2", "ab"},
      {"\\-0-9", 0, "-12-a", "-12-"},
      {"", 3, "日本語です", "日本語"},
      {"", 0, "bad\xff\xfe bytes", "bad bytes"},
  };
  for (const auto& c : cases) {
    GTextInput input;
    input.SetRestrict(c.restrict);
    input.SetMaxLength(c.maxLength);
    input.InsertText(c.typed);
    EXPECT_EQ(input.text(), c.kept) << c.restrict << " " << c.typed;
  }
  GTextInput limited;
  limited.SetMaxLength(2);
  limited.InsertText("ab");
  int changed = 0;
  // Added after "ab" went in, so it counts only what follows. InsertText returns the part it
  // accepted, which is empty once the limit of 2 is reached.
  limited.On(UIEvent::Changed, this, [&] { ++changed; });
  EXPECT_EQ(limited.InsertText("c"), "");
  EXPECT_EQ(changed, 0) << "nothing typed, nothing changed";
  // SetText does not apply the length limit: all 17 characters stay.
  limited.SetText("code may set more");
  EXPECT_EQ(limited.text(), "code may set more");
  GTextInput prompt;
  prompt.SetPromptText("Your name");
  // The prompt is drawn only while the text is empty; after "pw" is typed, the password mask draws
  // one star per character.
  EXPECT_EQ(prompt.drawText(), "Your name");
  prompt.SetPassword(true);
  prompt.InsertText("pw");
  EXPECT_EQ(prompt.drawText(), "**");
}

TEST_F(GRootTest, ComboBoxChoosesThroughItsPopup) {
  GRoot* root = GRoot::inst();
  auto combo = std::make_shared<GComboBox>();
  combo->SetName("combo");
  combo->SetSize(200, 40);
  combo->SetItems({"English", "Español", "Русский"});
  // Values run parallel to the items by index: choosing index 2 gives the text "Русский" and the
  // value "ru". Index 0 is selected from the start, hence "en".
  combo->SetValues({"en", "es", "ru"});
  root->AddChild(combo);
  int changed = 0;
  combo->On(UIEvent::Changed, this, [&] { ++changed; });
  EXPECT_EQ(combo->value(), "en");
  ASSERT_TRUE(root->Click("combo"));
  ASSERT_TRUE(combo->dropdownShown());
  // The popup is found from the root, not below the combo box, and its rows are named by index.
  EXPECT_TRUE(root->Click("dropdown.list.item2"));
  EXPECT_FALSE(combo->dropdownShown());
  EXPECT_EQ(combo->selectedIndex(), 2);
  EXPECT_EQ(combo->value(), "ru");
  EXPECT_EQ(combo->text(), "Русский");
  EXPECT_EQ(changed, 1);
  // A touch outside closes it without a choice.
  root->Click("combo");
  root->TouchBegin({500, 900});
  root->TouchEnd({500, 900});
  EXPECT_FALSE(combo->dropdownShown());
  EXPECT_EQ(changed, 1);
}

// Puts a 200x200 list on the stage with rows 50 high and a gap of 10, so row n starts at n * 60.
class ListTest : public UIFixture {
 protected:
  // The base SetUp has to run first, since its reset removes all packages and destroys the root
  // that the list is added to.
  void SetUp() override {
    UIFixture::SetUp();
    ASSERT_NE(UIPackage::AddPackageFromText(R"({"package":"L","items":[
      {"name":"Row","type":"button","width":200,"height":50,"children":[
        {"kind":"graph","name":"bg","width":200,"height":50},
        {"kind":"text","name":"title","width":200,"height":50}]}]})",
                                            "L.json"),
              nullptr);
    list = std::make_shared<GList>();
    list->SetName("list");
    list->SetSize(200, 200);
    list->SetDefaultItem("ui://L/Row");
    list->SetGaps(10, 0);
    GRoot::inst()->AddChild(list);
  }
  std::shared_ptr<GList> list;
};

TEST_F(ListTest, VirtualListCreatesOnlyTheRowsInView) {
  // Switched on before the item count is set, so the 1000 items never become 1000 objects.
  list->SetVirtual();
  std::vector<int> rendered;
  list->itemRenderer = [&](int32_t index, GObject* item) {
    rendered.push_back(index);
    item->SetText("row " + std::to_string(index));
  };
  list->SetNumItems(1000);
  EXPECT_EQ(list->numItems(), 1000);
  // 200 px of 60 px rows: rows 0 to 3 are (partly) in view.
  EXPECT_EQ(list->numChildren(), 4);
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3}));
  // The gap lies between rows only, so the last one is taken off: 60000 - 10 = 59990.
  EXPECT_FLOAT_EQ(list->ContentSize().y, 1000 * 60 - 10);
  rendered.clear();
  // 600 / 60 = 10 makes row 10 the first in view, and row 13 starts at 780, just inside the lower
  // edge at 800. Row 3 has scrolled out and has no object any more.
  list->SetScrollPos({0, 600});
  EXPECT_EQ(list->numChildren(), 4);
  EXPECT_EQ(rendered, (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(list->GetItemObject(12)->text(), "row 12");
  EXPECT_EQ(list->GetItemObject(12)->y(), 720);
  EXPECT_EQ(list->GetItemObject(3), nullptr);
  // Positions past the end are clamped to the content height minus the view height, 59990 - 200 =
  // 59790.
  list->SetScrollPos({0, 1e9f});
  EXPECT_FLOAT_EQ(list->scrollPos().y, 1000 * 60 - 10 - 200);
  list->SetNumItems(2);
  EXPECT_EQ(list->numChildren(), 2);
  // Two rows need only 110 px of the 200, so the scroll position falls back to 0.
  EXPECT_FLOAT_EQ(list->scrollPos().y, 0);
}

TEST_F(ListTest, ClickingARowSelectsItAndSendsClickItem) {
  // The names given here are what makes the path "list.r1" below work.
  list->itemRenderer = [](int32_t index, GObject* item) {
    item->SetName("r" + std::to_string(index));
  };
  list->SetNumItems(3);
  EXPECT_EQ(list->numChildren(), 3);
  EXPECT_EQ(list->GetChildAt(2)->y(), 120);
  std::vector<int> clicked;
  list->On(UIEvent::ClickItem, this, [&](EventContext& ctx) { clicked.push_back(ctx.intData); });
  EXPECT_TRUE(GRoot::inst()->Click("list.r1"));
  EXPECT_EQ(clicked, (std::vector<int>{1}));
  EXPECT_EQ(list->selectedIndex(), 1);
  // Shrinking returns rows to the pool; growing takes them back without creating new ones.
  GObject* second = list->GetChildAt(1);
  list->SetNumItems(1);
  list->SetNumItems(2);
  // The same pointer shows that the row came back from the pool.
  EXPECT_EQ(list->GetChildAt(1), second);
}

TEST_F(ListTest, DraggingScrollsAndDoesNotClick) {
  list->SetNumItems(10);
  int clicks = 0;
  list->On(UIEvent::ClickItem, this, [&] { ++clicks; });
  GRoot* root = GRoot::inst();
  root->TouchBegin({100, 150});
  root->TouchMove({100, 120});
  root->TouchMove({100, 50});
  root->TouchEnd({100, 50});
  EXPECT_EQ(clicks, 0);
  // The finger moves up from 150 to 50, which scrolls by the full 100. Ten rows are 590 high,
  // allowing up to 390, so nothing is clamped.
  EXPECT_FLOAT_EQ(list->scrollPos().y, 100);
}

}  // namespace
}  // namespace hd
