// SPDX-License-Identifier: MIT
#include "platform/ui/g_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/g_component.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_group.h"
#include "platform/ui/ui_fixture.h"

namespace hd {
namespace {

using GObjectTest = UIFixture;

// Checks what UI objects do once they sit in a tree: lookup by path, stage notifications,
// listeners, coordinates, relations, groups, sorting and parent rules. Com and Box build
// containers and drawn rectangles as shared pointers, and AddChild joins them into trees. Tests
// about the stage attach their tree to GRoot::inst(), which the fixture destroys before and after
// each test; the others work on a detached tree. Listeners are registered under an address, such
// as the test itself or a counter, and Off and OffAll take that address to remove them.
std::shared_ptr<GComponent> Com(const char* name, float w = 100, float h = 100) {
  auto c = std::make_shared<GComponent>();
  c->SetName(name);
  c->SetSize(w, h);
  return c;
}

// DrawRect also sets the object's size, which the pivot and relation tests depend on; SetSize is
// not called here.
std::shared_ptr<GGraph> Box(const char* name, float x, float y, float w, float h) {
  auto g = std::make_shared<GGraph>();
  g->SetName(name);
  g->DrawRect(w, h, 0, {}, Color::White());
  g->SetXY(x, y);
  return g;
}

TEST_F(GObjectTest, FindsChildrenByNameAndDottedPath) {
  auto root = Com("root");
  auto frame = Com("frame");
  auto inner = Com("inner");
  inner->AddChild(Box("closeButton", 0, 0, 10, 10));
  frame->AddChild(inner);
  frame->AddChild(Box("bg", 0, 0, 10, 10));
  root->AddChild(frame);
  EXPECT_EQ(root->GetChildByPath("frame.inner.closeButton")->name(), "closeButton");
  EXPECT_EQ(root->GetChildByPath("frame.bg")->name(), "bg");
  // A null result covers a missing name, a step below a non-container, an empty path and an empty
  // segment between two dots.
  EXPECT_EQ(root->GetChildByPath("frame.missing"), nullptr);
  EXPECT_EQ(root->GetChildByPath("frame.bg.deeper"), nullptr) << "bg is not a container";
  EXPECT_EQ(root->GetChildByPath(""), nullptr);
  EXPECT_EQ(root->GetChildByPath("frame..bg"), nullptr);
}

TEST_F(GObjectTest, StageNotificationsReachEveryDescendantOnce) {
  std::vector<std::string> log;
  auto panel = Com("panel");
  auto child = Box("child", 0, 0, 10, 10);
  panel->AddChild(child);
  // Both objects write to one vector, so its order shows which was told first. The casts give the
  // list a single element type.
  for (GObject* o : {static_cast<GObject*>(panel.get()), static_cast<GObject*>(child.get())}) {
    o->On(UIEvent::AddedToStage, this, [&log, o] { log.push_back("+" + o->name()); });
    o->On(UIEvent::RemovedFromStage, this, [&log, o] { log.push_back("-" + o->name()); });
  }
  auto holder = Com("holder");
  holder->AddChild(panel);
  EXPECT_TRUE(log.empty()) << "a container off the stage does not put its children on it";
  GRoot::inst()->AddChild(holder);
  EXPECT_TRUE(child->onStage());
  // Moving to another parent leaves the stage and comes back, parents before children.
  GRoot::inst()->AddChild(panel);
  panel->RemoveFromParent();
  EXPECT_FALSE(child->onStage());
  // Adding holder gives two entries, moving panel under the root gives four because it leaves and
  // re-enters the stage, and the removal gives the last two.
  EXPECT_EQ(log, (std::vector<std::string>{"+panel", "+child", "-panel", "-child", "+panel",
                                           "+child", "-panel", "-child"}));

  // Both panel listeners were registered under this, so one call drops them. Entry nine is the
  // child's "+child".
  panel->OffAll(this);
  GRoot::inst()->AddChild(panel);
  EXPECT_EQ(log.size(), 9u) << "only the child still listens";
}

TEST_F(GObjectTest, DisposeSendsRemovedFromStageAndFreesTheObject) {
  auto panel = Com("panel");
  std::weak_ptr<GObject> weak = panel;
  int removed = 0;
  panel->On(UIEvent::RemovedFromStage, this, [&] { ++removed; });
  // Moving the pointer in leaves the tree holding the only lasting reference. The temporary from
  // lock() keeps the panel alive through Dispose and ends with the statement, so expired() shows
  // that Dispose also took the panel out of its parent.
  GRoot::inst()->AddChild(std::move(panel));
  weak.lock()->Dispose();
  EXPECT_EQ(removed, 1);
  EXPECT_TRUE(weak.expired());
}

TEST_F(GObjectTest, ListenersMayRemoveThemselvesAndAddOthersWhileRunning) {
  auto obj = Box("b", 0, 0, 10, 10);
  int a = 0, b = 0;
  // The addresses of a and b serve as separate keys, so Off removes the running listener without
  // touching the one added next. Capturing obj by reference keeps the listener from owning the
  // object that stores it.
  obj->On(UIEvent::Click, &a, [&] {
    ++a;
    obj->Off(UIEvent::Click, &a);
    obj->On(UIEvent::Click, &b, [&] { ++b; });
  });
  obj->DispatchEvent(UIEvent::Click);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0) << "added during the dispatch: runs from the next one";
  obj->DispatchEvent(UIEvent::Click);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(GObjectTest, ThrowingListenerIsLoggedAndOthersStillRun) {
  auto obj = Box("b", 0, 0, 10, 10);
  int ran = 0;
  // The throwing listener is registered first, so ran reaches 1 only if the dispatch goes on after
  // the exception.
  obj->OnClick(this, [] { throw std::runtime_error("boom"); });
  obj->OnClick(&ran, [&] { ++ran; });
  obj->DispatchEvent(UIEvent::Click);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(AnyErrorContains({"boom"}));
}

TEST_F(GObjectTest, CoordinatesFollowScalePivotRotationAndParents) {
  auto parent = Com("p", 200, 200);
  parent->SetXY(100, 50);
  auto child = Box("c", 10, 20, 40, 20);
  parent->AddChild(child);
  // Rotation goes through float sine and cosine, so points are compared within a thousandth
  // instead of exactly.
  auto near = [](Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
  };
  EXPECT_TRUE(near(child->LocalToGlobal({0, 0}), {110, 70}));
  // Scale about the centre: the centre stays, the corner moves out.
  child->SetPivot(0.5f, 0.5f);
  child->SetScale(2, 2);
  // The centre (20, 10) maps to 100+10+20 = 130 and 50+20+10 = 80. The corner lies (-20, -10) from
  // it, which doubles to (-40, -20) and lands on (90, 60).
  EXPECT_TRUE(near(child->LocalToGlobal({20, 10}), {130, 80}));
  EXPECT_TRUE(near(child->LocalToGlobal({0, 0}), {90, 60}));
  // Quarter turn clockwise about the centre.
  child->SetScale(1, 1);
  child->SetRotation(90);
  // The right edge's middle lies (20, 0) from the centre. With y pointing down, a clockwise
  // quarter turn makes that (0, 20), so it lands on (130, 100).
  EXPECT_TRUE(near(child->LocalToGlobal({40, 10}), {130, 100}));
  EXPECT_TRUE(near(child->GlobalToLocal({130, 100}), {40, 10}));
  // Pivot as anchor: the position is where the pivot sits.
  child->SetRotation(0);
  child->SetPivot(0.5f, 0.5f, true);
  // The position now names the pivot, so it moves from (10, 20) by half the size, (20, 10), to
  // (30, 30).
  EXPECT_TRUE(near(child->xy(), {30, 30})) << "switching keeps the object in place";
  child->SetXY(0, 0);
  EXPECT_TRUE(near(child->LocalToGlobal({20, 10}), {100, 50}));
  EXPECT_TRUE(near(child->TransformPoint({20, 10}, parent.get()), {0, 0}));
}

TEST_F(GObjectTest, RelationsKeepSizeAndCentreWithTheTarget) {
  auto parent = Com("p", 200, 100);
  auto fill = Box("fill", 0, 0, 200, 100);
  auto mid = Box("mid", 80, 40, 40, 20);
  auto right = Box("right", 180, 0, 20, 20);
  parent->AddChild(fill);
  parent->AddChild(mid);
  parent->AddChild(right);
  fill->AddRelation(parent.get(), RelationType::Size);
  mid->AddRelation(parent.get(), RelationType::Center);
  right->AddRelation(parent.get(), RelationType::RightRight);
  parent->SetSize(300, 200);
  // The parent grows by 100 each way. Size passes on the full change, Center half of it (80+50 and
  // 40+50), and RightRight the full change in x (180+100).
  EXPECT_EQ(fill->size().x, 300);
  EXPECT_EQ(fill->size().y, 200);
  EXPECT_EQ(mid->x(), 130);
  EXPECT_EQ(mid->y(), 90);
  EXPECT_EQ(right->x(), 280);
  // A sibling target moves its followers along.
  auto label = Box("label", 0, 0, 10, 10);
  parent->AddChild(label);
  label->AddRelation(mid.get(), RelationType::CenterCenter);
  mid->SetX(140);
  // The label follows the change in mid, from 130 to 140, and is not centred on it when the
  // relation is added.
  EXPECT_EQ(label->x(), 10);
  // Dropping the target drops the relation instead of dangling.
  parent->RemoveChild(mid.get());
  mid.reset();
  parent->SetSize(100, 100);
  EXPECT_EQ(label->x(), 10);
}

TEST_F(GObjectTest, GroupHidesItsMembers) {
  auto parent = Com("p");
  auto group = std::make_shared<GGroup>();
  group->SetName("g");
  auto a = Box("a", 0, 0, 10, 10);
  parent->AddChild(group);
  parent->AddChild(a);
  // The group is a sibling of its members, not their parent. Hiding it affects internalVisible(),
  // while the member's own visible() flag stays as it was set.
  a->SetGroup(group.get());
  EXPECT_TRUE(a->internalVisible());
  group->SetVisible(false);
  EXPECT_FALSE(a->internalVisible());
  EXPECT_TRUE(a->visible());
}

TEST_F(GObjectTest, SortingOrderKeepsHigherOrdersOnTop) {
  auto parent = Com("p");
  auto top = Box("top", 0, 0, 1, 1);
  top->SetSortingOrder(1000);
  parent->AddChild(top);
  parent->AddChild(Box("a", 0, 0, 1, 1));
  parent->AddChild(Box("b", 0, 0, 1, 1));
  // The two later children have the default order and go in below top, so it moves from index 0 to
  // 2.
  EXPECT_EQ(parent->GetChildAt(2)->name(), "top");
  EXPECT_EQ(parent->GetChildAt(0)->name(), "a");
}

TEST_F(GObjectTest, ContainerRefusesToContainItsAncestor) {
  auto a = Com("a");
  auto b = Com("b");
  a->AddChild(b);
  // Accepting this would close a loop of parents. The refused call must also leave a without a
  // parent.
  EXPECT_EQ(b->AddChild(a), nullptr);
  EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace
}  // namespace hd
