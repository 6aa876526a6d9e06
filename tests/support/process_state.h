#pragma once

namespace hd::testing {

/// Returns every singleton, clock, hook and static list the game keeps per process to what a
/// fresh process has, from the top room down: UI tree and scene objects first (they point
/// into everything below), then screens, gameplay, redeem, SDK, economy, the root and its
/// presenters, the framework and the platform. Each room's part is its own `ResetForTests`
/// style hook; this only calls them in an order where nothing is left pointing at state that
/// is gone.
///
/// test_main.cpp runs it before and after every test, so a test starts from a fresh process
/// state whether it runs alone, in a suite or with the whole binary in one process. A fixture
/// that needs a fresh state in the middle of a test may call it too.
void ResetProcessState();

}  // namespace hd::testing
