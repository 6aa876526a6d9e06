// SPDX-License-Identifier: MIT
#include "framework/s_event_dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/alloc_counter.h"

namespace hd {
namespace {

enum class Ev : int32_t { A = 0, B = 1, C = 5 };

// Owner keys: the addresses of these objects.
struct Owner {
  int id = 0;
};

class EventDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetSink([this](log::Level level, std::string_view message) {
      if (level == log::Level::Error) errors.emplace_back(message);
    });
  }
  void TearDown() override { log::SetSink({}); }

  SEventDispatch<Ev> dispatch;
  Owner o1{1}, o2{2}, o3{3};
  std::vector<std::string> calls;
  std::vector<std::string> errors;

  auto Record(std::string text) {
    return [this, text] { calls.push_back(text); };
  }
  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(EventDispatchTest, CallsInRegistrationOrderWithArgumentsForArgCallbacks) {
  dispatch.Add(&o1, Ev::A, Record("o1"));
  dispatch.Add(&o2, Ev::A, [this](const EventArgs& args) {
    calls.push_back("o2:" + std::to_string(args.size()) +
                    (args.empty() ? "" : ":" + std::to_string(std::any_cast<int>(args[0]))));
  });
  dispatch.Add(&o1, Ev::A, Record("o1-again"));
  dispatch.Add(&o3, Ev::B, Record("o3-on-B"));

  dispatch.EmitEvent(Ev::A, EventArgs{42});
  EXPECT_EQ(TakeCalls(), (Calls{"o1", "o2:1:42", "o1-again"}));
  dispatch.EmitEvent(Ev::A);  // no arguments: the argument callback gets an empty list
  EXPECT_EQ(TakeCalls(), (Calls{"o1", "o2:0", "o1-again"}));
}

TEST_F(EventDispatchTest, SameCallbackRegisteredTwiceRunsTwice) {
  std::function<void()> cb = Record("x");
  dispatch.Add(&o1, Ev::A, cb);
  dispatch.Add(&o1, Ev::A, cb);
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"x", "x"}));
}

TEST_F(EventDispatchTest, EmittingWithoutListenersDoesNothing) {
  dispatch.EmitEvent(Ev::A);  // nothing ever registered
  dispatch.Add(&o1, Ev::A, Record("a"));
  dispatch.EmitEvent(Ev::C);  // beyond every registered event
  dispatch.EmitEvent(Ev::B);  // inside the range, but empty
  dispatch.EmitEvent(static_cast<Ev>(-3));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(errors.empty());
  // None of them left the list locked: a registration applies at once.
  EXPECT_FALSE(dispatch.items.IsLocked());
  dispatch.Add(&o2, Ev::A, Record("b"));
  EXPECT_EQ(dispatch.items.CountOf(Ev::A), 2);
}

TEST_F(EventDispatchTest, RemoveDropsOwnerFromEveryEventOnly) {
  dispatch.Add(&o1, Ev::A, Record("o1A"));
  dispatch.Add(&o1, Ev::C, Record("o1C"));
  dispatch.Add(&o2, Ev::A, Record("o2A"));
  dispatch.Add(&o2, Ev::C, Record("o2C"));
  ISRemoveAbleContainer& container = dispatch;
  container.Remove(&o1);
  container.Remove(&o3);  // unknown owner
  dispatch.EmitEvent(Ev::A);
  dispatch.EmitEvent(Ev::C);
  EXPECT_EQ(TakeCalls(), (Calls{"o2A", "o2C"}));
  EXPECT_FALSE(dispatch.items.HasOwner(&o1));
}

TEST_F(EventDispatchTest, RemovedCallbacksAreDestroyed) {
  auto token = std::make_shared<int>(0);
  dispatch.Add(&o1, Ev::A, [token] {});
  EXPECT_EQ(token.use_count(), 2);
  dispatch.Remove(&o1);
  EXPECT_EQ(token.use_count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Changes made by callbacks during an emission.

TEST_F(EventDispatchTest, OwnerRemovedInItsOwnCallbackStillGetsTheCurrentEmissionOnly) {
  dispatch.Add(&o1, Ev::A, [this] {
    calls.push_back("o1-first");
    dispatch.Remove(&o1);
  });
  dispatch.Add(&o2, Ev::A, Record("o2"));
  dispatch.Add(&o1, Ev::A, Record("o1-second"));
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o1-first", "o2", "o1-second"}));
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o2"}));
}

TEST_F(EventDispatchTest, OwnerRemovingItselfAndRegisteringAgainEndsWithNothing) {
  dispatch.Add(&o1, Ev::A, [this] {
    calls.push_back("o1");
    dispatch.Remove(&o1);
    dispatch.Add(&o1, Ev::A, Record("o1-new"));
    dispatch.Add(&o1, Ev::B, Record("o1-new-B"));
  });
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o1"}));
  EXPECT_FALSE(dispatch.items.HasOwner(&o1));
  dispatch.EmitEvent(Ev::A);
  dispatch.EmitEvent(Ev::B);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatchTest, CallbackAddedDuringEmissionRunsFromTheNextOne) {
  dispatch.Add(&o1, Ev::A, [this] {
    calls.push_back("o1");
    if (dispatch.items.CountOf(Ev::A) == 1) dispatch.Add(&o2, Ev::A, Record("o2"));
  });
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o1"}));
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o1", "o2"}));
}

TEST_F(EventDispatchTest, RemovingAnotherOwnerDuringEmissionTakesEffectAfterIt) {
  dispatch.Add(&o1, Ev::A, [this] {
    calls.push_back("o1");
    dispatch.Remove(&o2);
  });
  dispatch.Add(&o2, Ev::A, Record("o2"));
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o1", "o2"}));
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o1"}));
}

TEST_F(EventDispatchTest, ThrowingCallbacksAreLoggedAndTheOthersRun) {
  dispatch.Add(&o1, Ev::A, [] { throw std::runtime_error("first failure"); });
  dispatch.Add(&o2, Ev::A, Record("o2"));
  dispatch.Add(&o1, Ev::A, [](const EventArgs&) { throw 7; });  // not a std::exception
  dispatch.Add(&o3, Ev::A, Record("o3"));
  EXPECT_NO_THROW(dispatch.EmitEvent(Ev::A));
  EXPECT_EQ(TakeCalls(), (Calls{"o2", "o3"}));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("first failure"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("unknown exception"), std::string::npos) << errors[1];
  EXPECT_FALSE(dispatch.items.IsLocked());
}

// Nested emissions share one lock flag: the inner emission that finishes unlocks the list and
// applies what was deferred, while the outer one is still walking. The outer walk must stay
// sound: a callback removed meanwhile is skipped, never called after it was destroyed.
TEST_F(EventDispatchTest, NestedEmissionAppliesDeferredChangesAndOuterWalkStaysSound) {
  auto token = std::make_shared<int>(0);
  dispatch.Add(&o1, Ev::A, [this] {
    calls.push_back("o1-A");
    dispatch.Remove(&o2);  // deferred: the list is locked
    dispatch.EmitEvent(Ev::B);
    // The inner emission unlocked the list: this removal applies at once.
    dispatch.Remove(&o1);
    calls.push_back(dispatch.items.IsLocked() ? "locked" : "unlocked");
  });
  dispatch.Add(&o2, Ev::A, [this, token] { calls.push_back("o2-A"); });
  dispatch.Add(&o3, Ev::A, Record("o3-A"));
  dispatch.Add(&o3, Ev::B, Record("o3-B"));

  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o1-A", "o3-B", "unlocked", "o3-A"}));
  EXPECT_EQ(token.use_count(), 1);  // o2's callback was destroyed once no walk could reach it
  EXPECT_FALSE(dispatch.items.IsLocked());
  dispatch.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"o3-A"}));
}

// A listener class adds subscribe operations per event, the way presenters expose theirs.
class SampleListener : public SEventDispatch<Ev> {
 public:
  void OnA(ObjKey objKey, std::function<void()> callback) { Add(objKey, Ev::A, callback); }
};

TEST_F(EventDispatchTest, DerivedListenerSubscribesThroughTheVirtualAdd) {
  SampleListener listener;
  listener.OnA(&o1, Record("a"));
  listener.EmitEvent(Ev::A);
  EXPECT_EQ(TakeCalls(), (Calls{"a"}));
}

// ---------------------------------------------------------------------------------------------
// Steady state allocates nothing.

TEST_F(EventDispatchTest, SteadyStateEmitToHundredListenersAllocatesNothing) {
  if (!test::AllocCounter::Enabled()) GTEST_SKIP() << "counting allocator off under ASan";
  std::vector<Owner> owners(100);
  int64_t hits = 0;
  int64_t* counter = &hits;
  for (auto& owner : owners) {
    dispatch.Add(&owner, Ev::A, [counter] { ++*counter; });
    dispatch.Add(&owner, Ev::B, [counter](const EventArgs& args) { *counter += args.size(); });
  }
  // One owner leaves and comes back every frame, once directly and once from inside a callback
  // (the deferred path), as UI objects do when they are shown and hidden.
  Owner churn;
  SEventDispatch<Ev>* d = &dispatch;
  Owner* churnKey = &churn;
  dispatch.Add(&o1, Ev::C, [d, churnKey] {
    d->Remove(churnKey);
    d->Add(churnKey, Ev::C, [] {});
  });
  const EventArgs args{1, 2};
  auto frame = [&] {
    dispatch.EmitEvent(Ev::A);
    dispatch.EmitEvent(Ev::B, args);
    dispatch.Remove(&churn);
    dispatch.Add(&churn, Ev::A, [counter] { ++*counter; });
    dispatch.EmitEvent(Ev::C);
  };
  for (int i = 0; i < 10; ++i)
    frame();

  test::AllocCounter allocs;
  const int64_t before = hits;
  for (int i = 0; i < 300; ++i)
    frame();
  EXPECT_EQ(allocs.count(), 0);
  // The churning owner's Ev::A registration is dropped by the Ev::C callback before it runs.
  EXPECT_EQ(hits - before, 300 * (100 + 200));
  EXPECT_FALSE(dispatch.items.HasOwner(&churn));
}

}  // namespace
}  // namespace hd
