// The back key on each screen and popup of the game: the popup on top closes, a screen does what
// its close button does, a way back that has not come in yet keeps the key, and the menu ignores
// it. Each case starts a game of its own and presses the key as Escape would.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/button.h"
#include "screens/currency_promotion.h"
#include "screens/screen_revive.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

// Presses the back key in a running game and checks which panel closes, which state follows and
// what was saved. Every test calls Start itself, and the table test does so once per case. A test
// opens a panel by tapping named buttons, waits with TakesTaps until the way back is ready, and
// only then calls Back. Pressing before that point is tested on purpose, because such a press must
// change nothing.
class BackKey : public StoreGame {
 protected:
  // The key is queued, so frames must run before it has an effect; a panel may still be closing on
  // return, which is why callers wait further.
  void Back() {
    game->engine->input().PushBack();
    Frames(2);
  }
  bool Until(const std::function<bool()>& done, double seconds = 5) { return RunUntil(done, seconds); }
  bool InState(State state, double seconds = 5) {
    return Until([this, state] { return controller->state == state; }, seconds);
  }
  // The button is looked up again on each poll, so one that is missing, hidden or not yet
  // interactable means waiting, up to five seconds, rather than an immediate failure.
  bool TakesTaps(const char* name) {
    return Until([this, name] {
      auto* object = engine::FindNamed(game->engine->scene(), name);
      auto* button = object ? object->GetComponent<vok::entities::Button>() : nullptr;
      return button && Shown(name) && button->IsInteractable();
    });
  }
  // Lives for the whole test, not for one case, so the table test can count the links opened
  // across all its cases at the end.
  CapturedLinks links;
};

TEST_F(BackKey, ClosesTheTopmostPanelOrDoesWhatItsCloseButtonDoes) {
  struct Case {
    const char* what;
    std::map<std::string, int> saved;
    // A failed ASSERT inside one of these functions leaves only that function; the check that the
    // top panel is shown then stops the test if the panel never came up.
    std::function<void()> open;  // leaves the panel up, its way back taking taps
    const char* top;             // the panel on top
    State stateAfter;            // once the key has done its work
    const char* under;           // the panel that stays up under it
    int gemsAfter;               // -1: no gems at stake
  };
  // The functions capture the fixture and read its controller when they run, which is after the
  // Start of their own case.
  const Case cases[] = {
      {"the more screen goes back to the menu",
       {},
       [this] {
         TapNamed("menu.more");
         ASSERT_TRUE(TakesTaps("more.close"));
       },
       "more",
       State::MENU,
       "menu",
       -1},
      {"the store goes back to the menu",
       {},
       [this] {
         TapNamed("menu.store");
         ASSERT_TRUE(TakesTaps("store.close"));
       },
       "store",
       State::MENU,
       "menu",
       -1},
      {"the lucky wheel goes back to the menu",
       {},
       [this] {
         TapNamed("menu.wheel");
         ASSERT_TRUE(TakesTaps("wheel.close"));
       },
       "wheel",
       State::MENU,
       "menu",
       -1},
      {"the rate-us popup closes and leaves the more screen under it",
       {{"values.level", 3}},
       [this] {
         TapNamed("menu.more");
         ASSERT_TRUE(TakesTaps("more.rate"));
         TapNamed("more.rate");
         ASSERT_TRUE(TakesTaps("rateus.close"));
       },
       "rateus",
       State::MORE,
       "more",
       -1},
      {"the gem reward popup closes early and the more screen stays",
       {},
       [this] {
         TapNamed("menu.more");
         ASSERT_TRUE(TakesTaps("more.facebook"));
         TapNamed("more.facebook");
         // Waits for the popup's create flag instead of a close button, then a moment longer, so
         // that the key cuts the reward short.
         ASSERT_TRUE(Until([this] { return controller->popups.currency.promotion->states.create; }));
         Seconds(0.2);
       },
       "currency_promotion",
       State::MORE,
       "more",
       50},
      {"the audio offset popup closes and leaves the more screen under it",
       {},
       [this] {
         TapNamed("menu.more");
         ASSERT_TRUE(TakesTaps("more.calibration"));
         TapNamed("more.calibration");
         ASSERT_TRUE(TakesTaps("calibration.close"));
       },
       "calibration",
       State::MORE,
       "more",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.saved);
    c.open();
    // Without this check, a panel that never opened would pass as closed below.
    ASSERT_TRUE(Shown(c.top));
    Back();
    // For the popups the state is already MORE before the key, so this passes at once; the checks
    // after the extra second are the ones that catch a key that also closed the screen beneath.
    EXPECT_TRUE(InState(c.stateAfter));
    Seconds(1);
    EXPECT_FALSE(Shown(c.top));
    EXPECT_EQ(controller->state, c.stateAfter);
    EXPECT_TRUE(Shown(c.under));
    if (c.gemsAfter >= 0) EXPECT_EQ(Saved("values.currency"), c.gemsAfter) << "paid, though cut short";
  }
  EXPECT_TRUE(links.opened.size() == 1 && links.opened[0].find("facebook") != std::string::npos)
      << "only the social tap opened a page";
}

TEST_F(BackKey, TheMenuIgnoresItAndSecondPressesGoBackOneStepEach) {
  Start({{"values.level", 3}});
  Back();
  Seconds(1);
  EXPECT_EQ(controller->state, State::MENU);
  EXPECT_TRUE(Shown("menu.play"));

  TapNamed("menu.more");
  ASSERT_TRUE(TakesTaps("more.rate"));
  TapNamed("more.rate");
  // Ten frames put the dialog on screen while its close button is not ready yet.
  Frames(10);
  Back();
  Seconds(0.2);
  EXPECT_TRUE(Shown("rateus.title")) << "the key waits while the dialog is still coming in";
  EXPECT_EQ(controller->state, State::MORE);
  // Passing here also shows that the early press did not close the dialog.
  ASSERT_TRUE(TakesTaps("rateus.close"));
  Back();
  Seconds(0.5);
  EXPECT_FALSE(Shown("rateus.title"));
  EXPECT_EQ(Saved("rate"), 1) << "backing out is no rating";
  EXPECT_EQ(controller->state, State::MORE);
  // With the dialog gone, the same key now acts on the more screen: one press, one step.
  Back();
  EXPECT_TRUE(InState(State::MENU));
}

TEST_F(BackKey, TheReviveOfferIsDeclinedOnlyOnceItsDeclineHasComeIn) {
  Start({}, "wifi", "fill");
  TapNamed("track.touch");
  ASSERT_TRUE(InState(State::GAME));
  Seconds(1);
  // Forces the loss directly, so the test does not depend on the ball meeting an enemy.
  controller->ChangeState(State::LOSE);
  ASSERT_TRUE(InState(State::REVIVE, 10));
  // Presses early on purpose; the offer must stay up and the tally must not move.
  Frames(10);
  Back();
  Seconds(0.5);
  EXPECT_EQ(controller->state, State::REVIVE) << "the decline is not there yet";
  EXPECT_EQ(controller->screens.revive->tally().declines, 0);
  ASSERT_TRUE(TakesTaps("revive.close"));
  Back();
  EXPECT_TRUE(InState(State::PREPARE, 10));
  // Exactly one decline from two presses: the early one was not counted later either. Zero revives
  // rules out that the key accepted the offer.
  EXPECT_EQ(controller->screens.revive->tally().declines, 1);
  EXPECT_EQ(controller->screens.revive->tally().revives, 0);
}

}  // namespace
}  // namespace vok::testing
