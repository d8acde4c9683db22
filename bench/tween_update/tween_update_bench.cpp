// The cost of the tween frame: N endless sequences (an eased move, a random interval, a
// callback, a joined relative move) advanced one frame, as a ratio to a floor that only calls
// the same setters; and the allocations of making and finishing a screen-entrance sequence.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/tween/tween_manager.h"
// Counts heap allocations, so the benchmark can show that a warm frame makes none.
#include "tests/support/counting_new.h"

namespace {

using engine::Ease;
using engine::Tween;
using engine::TweenManager;

constexpr float kFrame = 1 / 60.0f;

struct World {
  TweenManager tweens;
  std::vector<float> values;
  int ticks = 0;

  explicit World(int n) : values(static_cast<size_t>(n), 0.0f) {
    for (int i = 0; i < n; ++i) {
      float* v = &values[static_cast<size_t>(i)];
      Tween seq = tweens.Sequence();
      seq.Append(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 10, 0.6f)
                     .SetEase(Ease::OUT_ELASTIC, 0, 0.6f));
      seq.AppendInterval(0.1f, 0.3f).AppendCallback([this] { ++ticks; });
      seq.Join(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.2f).SetRelative());
      seq.SetLoops(-1).SetId("bench");
    }
    for (int f = 0; f < 120; ++f) tweens.Update(kFrame, kFrame);  // warm
  }
};

// The floor: the setters a frame must call anyway, through std::function, with an ease each.
struct Reference {
  std::vector<float> values;
  std::vector<std::function<void(float)>> setters;
  float t = 0;

  explicit Reference(int n) : values(static_cast<size_t>(n), 0.0f) {
    for (float& v : values) setters.emplace_back([p = &v](float x) { *p = x; });
  }
  void Frame() {
    t = t > 1 ? 0 : t + kFrame;
    for (auto& set : setters) {
      set(engine::EvaluateEase(Ease::OUT_ELASTIC, t, 0, 0.6f));
      set(engine::EvaluateEase(Ease::OUT_QUAD, t));
    }
    benchmark::DoNotOptimize(values.data());
  }
};

template <class F>
double SecondsFor(int frames, F&& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TweenFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world(n);
  const long long before = testsupport::AllocationsSoFar();
  for (auto _ : state) world.tweens.Update(kFrame, kFrame);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(testsupport::AllocationsSoFar() - before) /
                         static_cast<double>(state.iterations()));
  state.counters["tweens"] = static_cast<double>(n) * 5;
  state.SetItemsProcessed(state.iterations() * n);
  // The same number of frames of the floor, timed here so that the ratio compares like with like.
  Reference reference(n);
  const int frames = std::max(50, 200000 / n);
  const double tweenSeconds = SecondsFor(frames, [&] { world.tweens.Update(kFrame, kFrame); });
  state.counters["x_reference"] = tweenSeconds / SecondsFor(frames, [&] { reference.Frame(); });
}
BENCHMARK(BM_TweenFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_ReferenceSetters(benchmark::State& state) {
  Reference reference(static_cast<int>(state.range(0)));
  for (auto _ : state) reference.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReferenceSetters)->Arg(10)->Arg(100)->Arg(1000);

// A screen entrance as the node layer builds it, made and played to its end, over and over.
void BM_EntranceMadeAndFinished(benchmark::State& state) {
  TweenManager tweens;
  float scale = 0, alpha = 0;
  int shown = 0;
  auto entrance = [&] {
    Tween seq = tweens.Sequence();
    seq.AppendInterval(0.2f);
    seq.Append(tweens.To([&scale] { return scale; }, [&scale](float v) { scale = v; }, 1, 0.6f)
                   .SetEase(Ease::OUT_ELASTIC, 0, 0.6f));
    seq.Join(tweens.To([&alpha] { return alpha; }, [&alpha](float v) { alpha = v; }, 1, 0.6f));
    seq.AppendCallback([&shown] { ++shown; }).SetId("tween.show");
    for (int f = 0; f < 50; ++f) tweens.Update(kFrame, kFrame);
  };
  for (int i = 0; i < 10; ++i) entrance();  // warm
  const long long before = testsupport::AllocationsSoFar();
  for (auto _ : state) entrance();
  state.counters["allocs/entrance"] =
      benchmark::Counter(static_cast<double>(testsupport::AllocationsSoFar() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EntranceMadeAndFinished);

}  // namespace

BENCHMARK_MAIN();
