// A frame of playing tweens allocates nothing: counted by replacing the global operator new in
// this test program.
#include "tests/engine/tween/tween_fixture.h"
#include "tests/support/counting_new.h"

namespace tween_test {
namespace {

using TweenAllocations = TweenTest;

TEST_F(TweenAllocations, AWarmUpdateAllocatesNothing) {
  engine::Vec3 position{0};
  int ticks = 0;
  for (int i = 0; i < 20; ++i) {
    Tween seq = tweens.Sequence();
    seq.Append(Value(10, 0.3f).SetEase(Ease::OUT_ELASTIC, 0, 0.6f)).AppendInterval(0.1f, 0.3f);
    seq.AppendCallback([&ticks] { ++ticks; }).Join(Value(3, 0.2f, true)).SetLoops(-1, LoopType::INCREMENTAL);
    seq.SetId("button.animation").SetTarget(&ticks);
  }
  tweens.Shake([&] { return position; }, [&](engine::Vec3 v) { position = v; }, 1e6f, 0.5f, 10, 90, true)
      .SetLoops(-1);
  Run(2);  // warm: every slot has played and looped
  const long long before = testsupport::AllocationsSoFar();
  Run(5);
  EXPECT_EQ(testsupport::AllocationsSoFar() - before, 0);
  EXPECT_GT(ticks, 20);
}

}  // namespace
}  // namespace tween_test
