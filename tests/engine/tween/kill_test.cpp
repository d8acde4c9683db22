// Kills: without completing nothing more runs; with completing the rest runs once, in order;
// by id and target; from inside callbacks; and through the scene freeing a target.
#include <memory>
#include <string>

#include "engine/context.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "tests/engine/tween/tween_fixture.h"

namespace tween_test {
namespace {

using TweenKills = TweenTest;

// Checks what still runs after a tween is killed through its handle, its id, its target, the
// manager or the scene. Note callbacks write to a shared log and Value tweens drive a shared
// number, so each test can state the surviving effects exactly. A plain Kill drops the remaining
// steps and OnComplete, while Kill(true) plays them out first. The last two tests attach a manager
// to a Scene, where freeing a GameObject must also deal with the tweens that target it.
TEST_F(TweenKills, KillingFromInsideACallbackStopsTheLaterOnesAndTheCompletion) {
  struct Case {
    const char* name;
    std::function<void(TweenManager&, Tween&)> kill;
    Log expected;
  };
  int owner = 0;
  // Only a kill through the handle spares the sibling, which then logs at 0.2 s; the other three
  // reach it through the shared id, the shared target or KillAll.
  const Case cases[] = {
      {"itself", [](TweenManager&, Tween& self) { self.Kill(); }, {"first", "sibling"}},
      {"by id", [](TweenManager& m, Tween&) { m.KillId("owned"); }, {"first"}},
      {"by target", [&](TweenManager& m, Tween&) { m.KillTarget(&owner); }, {"first"}},
      {"everything", [](TweenManager& m, Tween&) { m.KillAll(); }, {"first"}},
  };
  for (const Case& c : cases) {
    log.clear();
    Tween sibling = tweens.Sequence();  // another sequence of the same owner, due later
    sibling.AppendInterval(0.2f).AppendCallback(Note("sibling")).SetId("owned").SetTarget(&owner);
    Tween seq = tweens.Sequence();
    // All three callbacks are due at time zero, so the kill in the second must stop the third
    // within the same update.
    seq.AppendCallback(Note("first"))
        .AppendCallback([&] { c.kill(tweens, seq); })
        .AppendCallback(Note("later"));
    seq.OnComplete(Note("done")).SetId("owned").SetTarget(&owner);
    Run(1);
    EXPECT_EQ(log, c.expected) << c.name;
    EXPECT_FALSE(seq) << c.name;
    EXPECT_FALSE(sibling) << c.name;  // killed with it, or done by now
  }
}

TEST_F(TweenKills, ACallbackThatKillsItsSequenceAndMakesNewTweensStillOwnsItsCaptures) {
  const std::string message(200, 'x');  // long enough to live on the heap, inside the callback
  Tween seq = tweens.Sequence();
  seq.AppendCallback([this, message, &seq] {
    // The closure running here belongs to the sequence it kills. It must stay alive until it
    // returns, or the push of message below would read freed memory.
    seq.Kill();
    for (int i = 0; i < 20; ++i) tweens.Sequence().AppendCallback([] {});  // may reuse the freed slots
    log.push_back(message);
  });
  tweens.Update(kFrame, kFrame);
  EXPECT_EQ(log, (Log{message}));
  // Lets the twenty new sequences play out, so a nonzero count would mean a leaked slot.
  Run(0.1f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenKills, KillWithCompleteRunsTheRestOnceInOrder) {
  Tween seq = tweens.Sequence();
  seq.Append(Value(3, 1)).AppendCallback(Note("a")).AppendInterval(1).AppendCallback(Note("b"));
  seq.OnComplete(Note("done"));
  Run(0.1f);
  // Only 0.1 s of about 2 s has played. Completing takes the value to its end, then runs both
  // callbacks and OnComplete within this call.
  seq.Kill(true);
  EXPECT_FLOAT_EQ(value, 3);
  EXPECT_EQ(log, (Log{"a", "b", "done"}));
  Run(1);
  EXPECT_EQ(log, (Log{"a", "b", "done"}));
}

TEST_F(TweenKills, KillWithCompleteFromInsideACallbackDoesNotRunThatCallbackAgain) {
  Tween seq = tweens.Sequence();
  seq.AppendCallback([&] {
    log.push_back("killer");
    // The kill comes while this callback is still running. Completion has to resume after it;
    // starting again from it would log killer twice and recurse.
    seq.Kill(true);
  });
  seq.AppendInterval(1).AppendCallback(Note("later")).OnComplete(Note("done"));
  Run(0.1f);
  EXPECT_EQ(log, (Log{"killer", "later", "done"}));
}

TEST_F(TweenKills, KillWithCompleteEndsAnEndlessSequenceAtTheEndOfItsLoop) {
  Tween seq = tweens.Sequence();
  seq.AppendInterval(0.5f).AppendCallback(Note("tick")).SetLoops(-1).OnComplete(Note("done"));
  Run(0.75f);  // one tick, half way through the second loop
  // An endless sequence has no last loop, so completion finishes the current one: the second tick,
  // due at 1.0 s, runs now, and then OnComplete.
  seq.Kill(true);
  EXPECT_EQ(log, (Log{"tick", "tick", "done"}));
  EXPECT_FALSE(seq);
}

TEST_F(TweenKills, ByIdAndByTargetKillOnlyTheirOwnAndCountThem) {
  int owner = 0, other = 0;
  Tween a = tweens.Sequence().SetId("shake");
  Tween b = tweens.Sequence().SetId("shake").SetTarget(&other);
  Tween c = tweens.Sequence().SetTarget(&owner);
  // Shares only a prefix with the killed id and must survive, since ids match as a whole.
  Tween d = tweens.Sequence().SetId("shake.more");
  for (Tween t : {a, b, c, d}) t.AppendInterval(1);
  EXPECT_EQ(tweens.KillId("shake"), 2);
  EXPECT_EQ(tweens.KillTarget(&owner), 1);
  // d has no target, and a null argument must not match it.
  EXPECT_EQ(tweens.KillTarget(nullptr), 0);
  EXPECT_EQ(tweens.KillId("nothing"), 0);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
  EXPECT_TRUE(d);
}

TEST_F(TweenKills, AnEntryKilledByTargetLeavesItsSequencePlaying) {
  int doomed = 0;
  float other = 0;
  Tween seq = tweens.Sequence();
  seq.Append(tweens.To([&] { return other; }, [&](float v) { other = v; }, 5, 0.5f).SetTarget(&doomed));
  seq.Append(Value(1, 0.5f)).OnComplete(Note("done"));
  Run(0.25f);
  const float frozen = other;
  // Counts the entry alone, not the sequence that holds it. Half of its 0.5 s has played, so the
  // value freezes part way and the sequence still goes on to the second entry and completes.
  EXPECT_EQ(tweens.KillTarget(&doomed), 1);
  Run(1);
  EXPECT_FLOAT_EQ(other, frozen);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(log, (Log{"done"}));
}

TEST_F(TweenKills, AnObjectFreedByTheSceneIsNeverTouchedAgain) {
  engine::Context context;
  context.tweens = &tweens;
  engine::Scene scene(context);
  tweens.Attach(scene);
  auto& object = scene.Add(std::make_unique<engine::GameObject>("box"));
  auto& child = object.AddChild(std::make_unique<engine::GameObject>("lid"));
  int writes = 0;
  Tween move = tweens.To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1).SetTarget(&object);
  // Targets the child, which is never destroyed by name: freeing the parent frees it too, and its
  // tween must end as well.
  Tween lid = tweens.To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1).SetTarget(&child);
  Run(0.1f);
  const int before = writes;
  scene.Destroy(object);
  // Destroy only marks the object; EndFrame frees it, and the tweens must be gone before the next
  // update.
  scene.EndFrame();
  Run(1);
  EXPECT_EQ(writes, before);
  EXPECT_FALSE(move);
  EXPECT_FALSE(lid);
}

TEST_F(TweenKills, ASceneThatOutlivesItsManagerFreesObjectsSafely) {
  engine::Context context;
  engine::Scene scene(context);
  auto manager = std::make_unique<TweenManager>();
  manager->Attach(scene);
  auto& object = scene.Add(std::make_unique<engine::GameObject>("box"));
  manager->To([] { return 0.0f; }, [](float) {}, 1, 1).SetTarget(&object);
  // The reverse order of lifetimes: the manager goes first, so the scene must not call back into
  // it when EndFrame frees the object.
  manager.reset();
  scene.Destroy(object);
  scene.EndFrame();
  EXPECT_EQ(scene.roots().size(), 0u);
}

}  // namespace
}  // namespace tween_test
