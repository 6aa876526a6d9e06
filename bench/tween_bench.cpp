// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/tw.h"
#include "platform/tween/tween.h"
#include "platform/ui/g_component.h"

namespace hd {
namespace {

// The library clock with the pool at the game's capacity: 750 tweeners, of which 300 sit in
// sequences, all looping, so every frame steps them all.
void BM_TweenLibraryFrame(benchmark::State& state) {
  tween::TweenManager tweens;
  tweens.SetCapacity(750, 300);
  std::vector<float> values(750);
  for (int i = 0; i < 450; ++i) {
    tweens.To(&values[i], 1, 0.5f).SetEase(tween::Ease::OutBack).SetLoops(-1);
  }
  for (int i = 0; i < 150; ++i) {
    tween::Sequence s = tweens.NewSequence();
    s.Append(tweens.To(&values[450 + 2 * i], 1, 0.3f))
        .AppendCallback([] {})
        .Append(tweens.To(&values[451 + 2 * i], 1, 0.3f));
    s.SetLoops(-1);
  }
  for (auto _ : state) {
    tweens.Update(1 / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * 750);
}
BENCHMARK(BM_TweenLibraryFrame);

// The game clock walking 200 UI animations on UI objects.
class BenchStage : public GComponent {
 public:
  BenchStage() { SetOnStage(true); }
};

void BM_UpdateTweenX(benchmark::State& state) {
  tween::TweenManager::Default().SetCapacity(750, 300);
  auto stage = std::make_shared<BenchStage>();
  for (int i = 0; i < 200; ++i) {
    GObject* icon = stage->AddChild(std::make_shared<GObject>());
    tw::RunTweenX(icon, tw::Sequence({tw::MoveBy(0.5f, 10, 0, tw::Ease::OutQuad),
                                      tw::ScaleTo(0.5f, 1.2f), tw::AlphaTo(0.5f, 0.5f)})
                            .SetLoop(-1));
  }
  for (auto _ : state)
    tw::UpdateTweenX(1 / 60.0f);
  state.SetItemsProcessed(state.iterations() * 200);
  tw::Reset();
}
BENCHMARK(BM_UpdateTweenX);

}  // namespace
}  // namespace hd
