// The prepare screen: the hint's fades around its show and hide, and the ways to the store and
// the "more" screen.
#include "screens/prepare.h"

#include <gtest/gtest.h>

#include "core/node_accessors.h"
#include "engine/canvas.h"
#include "tests/screens/flow/screens_fixture.h"

namespace vok::testing {
namespace {

using application::screens::Prepare;

// Shows and hides a Prepare screen whose hint fades through a canvas group, and checks what waits
// for that fade. Show takes effect at once and the hint catches up. Hide keeps the screen up until
// the hint is gone, then resumes the controller and runs the callback. The store and more buttons
// go through the same wait before the state changes, so tests advance time between the press and
// the check.
class PrepareTest : public ::testing::Test, public ScreensFixture {
 protected:
  PrepareTest() : prepare(AddPanel<Prepare>("Prepare")) {
    auto& hint = application::screens::AddNode(prepare.gameObject(), "Tutorial", {}, false);
    hint.gameObject().AddComponent<engine::CanvasGroup>();
    hint.CacheComponents();
    prepare.tutorial = &hint;
    Frame();
    controller->watched = &prepare;
  }
  float HintAlpha() const { return Node_Color::GetFade(*prepare.tutorial); }

  Prepare& prepare;
};

TEST_F(PrepareTest, ShowsAtOnceWhileTheHintFadesIn) {
  bool shown = false;
  prepare.Show([&] { shown = true; });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(prepare.states.create);
  EXPECT_TRUE(prepare.tutorial->states.create);
  EXPECT_FLOAT_EQ(HintAlpha(), 0);
  Advance(0.15f);
  EXPECT_FLOAT_EQ(HintAlpha(), 1);
}

TEST_F(PrepareTest, HideWaitsForTheHintThenResumesAndRunsTheCallbackOnce) {
  prepare.Show();
  Advance(0.2f);
  controller->SetPause(true);
  int hidden = 0, second = 0;
  // The check inside the callback fixes the order: the controller must be running again before the
  // callback is called, not merely by the end of the hide.
  prepare.Hide([&] {
    ++hidden;
    EXPECT_FALSE(controller->IsPause());
  });
  prepare.Hide([&] { ++second; });  // while the first hide plays: ignored
  EXPECT_TRUE(prepare.states.create);
  EXPECT_EQ(hidden, 0);
  Advance(0.15f);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(prepare.states.create);
  EXPECT_EQ(controller->resumes, 1);
  EXPECT_FLOAT_EQ(HintAlpha(), 0);
}

TEST_F(PrepareTest, StoreAndMoreChangeTheStateOnlyOnceHidden) {
  for (auto [press, state] :
       {std::pair{&Prepare::OnStore, State::STORE}, std::pair{&Prepare::OnMore, State::MORE}}) {
    // Both buttons share one controller, so the first pass's change is dropped to keep the count
    // of 1 true for the second.
    controller->changes.clear();
    prepare.Show();
    Advance(0.2f);
    (prepare.*press)();
    // Nothing may be recorded while the hint still fades; the change comes within the next 0.15 s.
    EXPECT_TRUE(controller->changes.empty());
    Advance(0.15f);
    ASSERT_EQ(controller->changes.size(), 1u);
    EXPECT_EQ(controller->changes[0].state, state);
    EXPECT_FALSE(controller->changes[0].screenShown);
  }
}

// The hint's alpha was left at 0 by the hide, so a second Show has to fade it in afresh.
TEST_F(PrepareTest, ComingBackFromTheStoreShowsTheHintAgain) {
  prepare.Show();
  Advance(0.2f);
  prepare.OnStore();
  Advance(0.2f);
  ASSERT_FALSE(prepare.states.create);
  prepare.Show();  // the state machine's PREPARE entry, back from the store
  EXPECT_TRUE(prepare.tutorial->states.create);
  Advance(0.15f);
  EXPECT_FLOAT_EQ(HintAlpha(), 1);
}

}  // namespace
}  // namespace vok::testing
