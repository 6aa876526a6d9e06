// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <memory>

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "framework/s_player.h"
#include "framework/util.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "platform/device_clock.h"
#include "platform/engine_random.h"
#include "platform/log.h"

namespace {

// One throw's worth of economy work, without the scene: the outcome draw, a hole multiplier
// draw for each of the five drop balls of a perfect, five payments through the delayed add,
// and the root timer's step that credits all five two seconds later. `dollar` pays diamond
// atoms through the blue tables instead of gold.
// With `debugLog` the debug lines are built as with the SDK's log switch on (the off-device
// default) and dropped by a silent sink, so the figure shows what building them costs.
void ThrowEconomy(benchmark::State& state, bool dollar, bool debugLog) {
  hd::DeviceClock::SetManual(1700000000);
  hd::EngineRandom::Seed(7);
  hd::Player::Instance().CheckInit();
  hd::Util::IsLog = debugLog;
  hd::log::SetSink([](hd::log::Level, std::string_view) {});
  hd::JsonMeta::instance().coreConfig =
      std::make_shared<hd::GameCoreConfig>(hd::GameCoreConfig::BuiltIn());
  hd::CalculatePresenter& calc = *hd::Player::calc;
  hd::RewardPresenter& reward = *hd::Player::reward;
  // Mid-way to both targets, where every table has several rows in play.
  reward.SetDiamond(65000);
  reward.SetGold(1500000);
  hd::STimer& timer = hd::SPlayer::timer();

  int64_t paid = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(calc.CalcBasketBallShootType());
    for (int ball = 0; ball < 5; ++ball) {
      if (dollar) {
        const int64_t value =
            static_cast<int64_t>(calc.CalcBlueBallMultiple()) * calc.CalcBlueBallValue();
        reward.AddAtomDiamondDelayed(value);
        paid += value;
      } else {
        const int64_t value =
            static_cast<int64_t>(calc.CalcGoldBallMultiple()) * calc.CalcGoldBallValue();
        reward.AddGoldDelayed(value);
        paid += value;
      }
    }
    timer.Update(hd::RewardPresenter::kFlyCreditDelay);  // the five credits land
    // Back to the starting balances so the ratios (and the tables in play) stay put; two
    // setter calls, a small part of the figure.
    reward.SetDiamond(65000);
    reward.SetGold(1500000);
  }
  if (reward.delayAddGold() != 0 || reward.delayAddAtomDiamond() != 0) {
    state.SkipWithError("the delayed credits did not land");
  }
  benchmark::DoNotOptimize(paid);
  state.SetItemsProcessed(state.iterations());
  hd::Util::IsLog = false;
  hd::log::SetSink(nullptr);
}

void BM_ThrowEconomyGold(benchmark::State& state) {
  ThrowEconomy(state, false, false);
}
void BM_ThrowEconomyDollar(benchmark::State& state) {
  ThrowEconomy(state, true, false);
}
void BM_ThrowEconomyGoldDebugLog(benchmark::State& state) {
  ThrowEconomy(state, false, true);
}
BENCHMARK(BM_ThrowEconomyGold);
BENCHMARK(BM_ThrowEconomyDollar);
BENCHMARK(BM_ThrowEconomyGoldDebugLog);

}  // namespace
