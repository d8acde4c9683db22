// The state machine: ChangeState and "back", the entry fan-out order, the pause flag, the
// per-frame dispatch, the screen names and the delayed transitions of a loss.
#include "core/controller.h"

#include <gtest/gtest.h>

#include "core/storage.h"
#include "core/times.h"
#include "tests/core/controller/controller_harness.h"

namespace {

using State = vok::application::Controller::State;
using vok::testing::CallLog;

// Drives a controller through its states and compares the resulting calls with exact lists. The
// fixture inherits the harness, so each test gets its own controller, empty preferences and an
// empty log. Tests usually reach a starting state, clear the log, make one change and then
// compare, because calls left over from the setup would break the comparison. The loss tests move
// time forward with Advance and look just before and just after a wait should end. The tests at
// the end build the harness themselves, since they damage it or need the clock set first.
class StateMachine : public ::testing::Test, public vok::testing::ControllerHarness {
 protected:
  // Enters `state` from `from` (reached without logging), then returns what the entry did.
  CallLog Enter(State from, State state) {
    // NONE cannot be passed on as a starting state, because ChangeState takes it as "back". Here
    // it means starting from the controller as the harness left it.
    if (from != State::NONE) controller->ChangeState(from);
    log.clear();
    controller->ChangeState(state);
    return log;
  }
};

// Going back is itself a change of state, so it records where it came from. MENU, STORE, back
// gives state MENU with p STORE; back again gives STORE with p MENU. Repeated backs swap the same
// two states and do not walk further into the past.
TEST_F(StateMachine, BackSwapsCurrentAndPreviousState) {
  controller->ChangeState(State::MENU);
  controller->ChangeState(State::STORE);
  controller->ChangeState(State::NONE);
  EXPECT_EQ(controller->state, State::MENU);
  EXPECT_EQ(controller->p, State::STORE);
  log.clear();
  controller->ChangeState(State::NONE);
  EXPECT_EQ(controller->state, State::STORE);
  EXPECT_EQ(controller->p, State::MENU);
  // Entered again, handler and all (the store screen itself never hid, so it is not re-shown).
  EXPECT_EQ(log.front(), "character.OnStore");
}

TEST_F(StateMachine, ChangingToTheCurrentStateDoesNothing) {
  controller->ChangeState(State::STORE);
  controller->ChangeState(State::MENU);
  log.clear();
  controller->ChangeState(State::MENU);
  EXPECT_TRUE(log.empty());
  // If the repeated change were carried out, p would become MENU and a later "back" would lead to
  // MENU itself.
  EXPECT_EQ(controller->p, State::STORE);
}

TEST_F(StateMachine, PauseStateIsStoredButRunsNothing) {
  controller->ChangeState(State::MENU);
  log.clear();
  controller->ChangeState(State::PAUSE);
  // Pins the numeric value of PAUSE, so inserting or reordering enumerators ahead of it fails
  // here.
  EXPECT_EQ(static_cast<int>(controller->state), 14);
  Frame();
  // The message is built only when the check fails, so log.front() is not reached with an empty
  // log.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(controller->GetScreenName(), "pause");
}

// An unknown number must pass through both the entry and the per-frame dispatch without a call,
// and it is kept as given instead of being replaced by a known state.
TEST_F(StateMachine, ValueOutsideTheEnumerationIsStoredButRunsNothing) {
  controller->ChangeState(static_cast<State>(42));
  EXPECT_EQ(static_cast<int>(controller->state), 42);
  Frame();
  EXPECT_TRUE(log.empty());
}

TEST_F(StateMachine, HandlersSeeTheNewStateAndWhereItCameFrom) {
  controller->ChangeState(State::MENU);
  State seenState{}, seenPrevious{};
  controller->screens.store->Show();  // already shown: the screen calls back at once
  controller->screens.store->Hide();
  controller->ChangeState(State::STORE);
  // The lambda writes to locals by reference, and the checks below rely on it running before Show
  // returns. Otherwise both variables would still hold the State{} they started with.
  controller->screens.store->Show([&] {
    seenState = controller->state;
    seenPrevious = controller->p;
  });
  EXPECT_EQ(seenState, State::STORE);
  EXPECT_EQ(seenPrevious, State::MENU);
}

// The name becomes the last part of the test's name, so it must be unique in the table and hold
// only characters that googletest accepts there.
struct EntryCase {
  const char* name;
  State from;
  State to;
  CallLog calls;
};

class EntryFanOut : public StateMachine, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryFanOut, CallsEveryObjectInItsFixedOrder) {
  const EntryCase& c = GetParam();
  // Compares whole lists, so a missing call, an extra one or two swapped ones all fail.
  EXPECT_EQ(Enter(c.from, c.to), c.calls);
}

// Order and repeats both count: MENU calls counter.OnMenu twice, first and again after the
// missions. GAME entered from FINISH adds character.Reset between the camera and the screen, which
// GAME from MENU does not have. FINISH ends by resetting generator and counter and then preparing
// the generator, in that order. When an entry handler gains or loses a call, change its row here.
INSTANTIATE_TEST_SUITE_P(
    States, EntryFanOut,
    ::testing::Values(
        EntryCase{"Menu",
                  State::NONE,
                  State::MENU,
                  {"counter.OnMenu", "camera.OnMenu", "character.OnMenu", "songs.OnMenu", "mission.OnMenu",
                   "counter.OnMenu", "generator.OnMenu", "control.OnMenu", "menu.Show"}},
        EntryCase{"GameFromMenu",
                  State::MENU,
                  State::GAME,
                  {"camera.OnGame", "game.Show", "character.OnGame", "songs.OnGame", "generator.OnGame",
                   "control.OnGame", "counter.OnGame"}},
        EntryCase{"GameAfterFinishResetsTheBall",
                  State::FINISH,
                  State::GAME,
                  {"camera.OnGame", "character.Reset", "game.Show", "character.OnGame", "songs.OnGame",
                   "generator.OnGame", "control.OnGame", "counter.OnGame"}},
        EntryCase{"PrepareFromMenu",
                  State::MENU,
                  State::PREPARE,
                  {"songs.OnPrepare", "prepare.Show", "generator.OnPrepare"}},
        EntryCase{"FinishFromMenuShowsNoAd",
                  State::MENU,
                  State::FINISH,
                  {"character.OnFinish", "mission.OnFinish", "generator.OnFinish", "control.OnFinish",
                   "camera.OnFinish", "counter.OnFinish", "generator.Reset", "counter.Reset",
                   "generator.OnPrepare"}},
        EntryCase{"Revive",
                  State::MENU,
                  State::REVIVE,
                  {"revive.Show", "generator.OnRevive", "control.OnRevive", "counter.OnRevive"}},
        EntryCase{"Store",
                  State::MENU,
                  State::STORE,
                  {"store.Show", "character.OnStore", "mission.OnStore", "generator.OnStore",
                   "control.OnStore", "counter.OnStore"}},
        EntryCase{"More",
                  State::PREPARE,
                  State::MORE,
                  {"more.Show", "character.OnMore", "mission.OnMore", "generator.OnMore", "control.OnMore",
                   "counter.OnMore"}},
        EntryCase{"Wheel",
                  State::MENU,
                  State::WHEEL,
                  {"wheel.Show", "character.OnWheel", "mission.OnWheel", "generator.OnWheel",
                   "control.OnWheel", "counter.OnWheel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A single frame gives exactly one update to each of the four objects. The order matters to the
// test, because later objects see what earlier ones did in the same frame.
TEST_F(StateMachine, PerFrameDispatchUpdatesBallGeneratorSteeringThenCounter) {
  controller->ChangeState(State::GAME);
  log.clear();
  Frame();
  EXPECT_EQ(log, (CallLog{"character.UpdateGame", "generator.UpdateGame", "control.UpdateGame",
                          "counter.UpdateGame"}));
}

TEST_F(StateMachine, PauseIsAFlagThatBlocksGameUntilPrepareClearsIt) {
  controller->ChangeState(State::GAME);
  controller->Pause();
  EXPECT_TRUE(controller->IsPause());
  EXPECT_EQ(controller->state, State::GAME);  // pausing never changes the state
  controller->ChangeState(State::PREPARE);
  EXPECT_FALSE(controller->IsPause());

  controller->Pause();
  log.clear();
  // Sets the flag directly, so the rest of the test does not depend on what Pause() does while in
  // PREPARE.
  controller->SetPause(true);
  controller->ChangeState(State::MENU);
  log.clear();
  controller->ChangeState(State::GAME);
  // Entering MENU left the flag on, so GAME is stored as the state but its entry calls are held
  // back. With the flag off, the list would start with camera.OnGame.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(controller->state, State::GAME);
}

TEST_F(StateMachine, PauseAndResumeFanOutOnlyOnAChange) {
  controller->ChangeState(State::GAME);
  log.clear();
  controller->Pause();
  controller->Pause();
  // No frame runs in this test, so control.UpdateGame comes from Pause() itself, ahead of the
  // pause hooks. The second Pause() finds the flag already set and adds nothing.
  EXPECT_EQ(log, (CallLog{"control.UpdateGame", "character.OnPause", "game.OnPause"}));
  log.clear();
  controller->SwitchPause();
  EXPECT_EQ(log, (CallLog{"character.OnResume", "songs.Resume", "game.OnResume"}));
  log.clear();
  // The controller is already running again after SwitchPause, so this call has nothing to change.
  controller->Resume();
  EXPECT_TRUE(log.empty());
}

TEST_F(StateMachine, ScreenNamesFollowTheStateUnlessTheGiftIsOpen) {
  const std::pair<State, const char*> cases[] = {
      {State::MENU, "menu"},         {State::GAME, "action_phase"}, {State::FINISH, "retry"},
      {State::MORE, "settings"},     {State::WHEEL, "spin"},        {State::PROMOTION, "daily_reward"},
      {State::LOSE, "lose"},         {State::PREPARE, "prepare"},   {State::REVIVE, "revive"},
      {State::COMPLETE, "complete"}, {State::STORE, "shop_ball"},
  };
  // The name before any state has been entered.
  EXPECT_EQ(controller->GetScreenName(), "loading");
  for (const auto& [state, name] : cases) {
    controller->state = state;  // the names alone, without running the entries
    EXPECT_EQ(controller->GetScreenName(), name) << name;
  }
  // The last state set in the loop is STORE, which would read "shop_ball"; the open popup takes
  // precedence over it.
  controller->popups.currency.present->Show();
  EXPECT_EQ(controller->GetScreenName(), "gift");
}

// ---- the loss sequence ----

TEST_F(StateMachine, FirstLossWaitsForItsGuideThenGoesOfflineToPrepare) {
  // The preferences are new and empty, so "guide.1" reads false and this counts as the first loss.
  controller->ChangeState(State::MENU);
  controller->ChangeState(State::GAME);
  log.clear();
  controller->ChangeState(State::LOSE);
  EXPECT_EQ(log, (CallLog{"control.OnLose", "counter.OnLose", "songs.Pause", "character.OnLose",
                          "camera.OnLost", "game.OnLose"}));
  log.clear();
  Advance(4.9f);
  // The wait is five seconds: nothing at 4.9, over at 5.1. The empty log also shows that LOSE has
  // no recorded per-frame calls.
  EXPECT_TRUE(log.empty());
  Advance(0.2f);
  // An assertion that ends the test, because front() on an empty list would be undefined
  // behaviour.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "game.Hide");
  EXPECT_TRUE(controller->environment->foreground->states.create);  // the white flash
  // The change to PREPARE comes a moment after the screen hides, while the foreground is still
  // being shown. At 5.1 seconds the create flag is on; by 5.4 it is off and the state has changed.
  Advance(0.3f);
  EXPECT_EQ(controller->state, State::PREPARE);
  EXPECT_FALSE(controller->environment->foreground->states.create);
}

TEST_F(StateMachine, LaterLossesWaitTwoSeconds) {
  // Marks the guide as already seen, which shortens the wait from five seconds to two.
  vok::Storage::SetBool("guide.1", true);
  controller->ChangeState(State::GAME);
  controller->ChangeState(State::LOSE);
  log.clear();
  Advance(1.9f);
  EXPECT_TRUE(log.empty());
  Advance(0.2f);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "game.Hide");
}

TEST_F(StateMachine, OnlineLossOffersTheRevive) {
  vok::platform::Internet::SetOverride("wifi");
  vok::Storage::SetBool("guide.1", true);
  controller->ChangeState(State::GAME);
  controller->ChangeState(State::LOSE);
  Advance(2.1f);
  EXPECT_EQ(controller->state, State::REVIVE);
  // The override does not belong to the harness object, so it is put back to offline instead of
  // being left for whatever runs next.
  vok::platform::Internet::SetOverride("none");
}

TEST_F(StateMachine, ANewLossSequenceReplacesTheOneWaiting) {
  vok::Storage::SetBool("guide.1", true);
  controller->ChangeState(State::GAME);
  controller->ChangeState(State::LOSE);
  Advance(1.5f);
  // GAME has to come between the two losses, since changing to the state already held does nothing
  // and would not start a new wait.
  controller->ChangeState(State::GAME);
  controller->ChangeState(State::LOSE);
  log.clear();
  // Now 2.5 seconds after the first loss but only 1.0 after the second. A first wait still alive
  // would have hidden the screen by now; the next step reaches 2.1 seconds after the second loss.
  Advance(1);  // the first wait would have ended here
  EXPECT_TRUE(log.empty());
  Advance(1.1f);
  EXPECT_EQ(log.front(), "game.Hide");
}

// ---- references ----

TEST_F(StateMachine, AControllerWithEveryReferenceKeepsItsPromise) {
  EXPECT_TRUE(controller->CheckReferences());
}

// Uses a local harness in a plain TEST. The debug branch runs the check in a child process, so its
// death does not end this test, and the empty pattern accepts any output.
TEST(ControllerReferences, AMissingReferenceIsAProgrammerError) {
  vok::testing::ControllerHarness harness;
  harness.controller->screens.promotion = nullptr;
#ifdef NDEBUG
  EXPECT_FALSE(harness.controller->CheckReferences());
#else
  EXPECT_DEATH(harness.controller->CheckReferences(), "");
#endif
}

// ---- start-up ----

TEST(ControllerStartUp, StampsThePromotionOnlyOnTheFirstStart) {
  // The clock must be fixed before the harness exists, because the stamp is written while the
  // harness is being built.
  vok::Times::SetClock([] { return 1'000'000; });
  {
    vok::testing::ControllerHarness first;
    // Works out to 913,660, which is one day minus 60 seconds before the fixed time. A full day
    // since the stamp is therefore reached one minute after the first start.
    EXPECT_EQ(vok::Storage::GetInt("promotion.time"), 1'000'000 + 60 - 86400);
    EXPECT_EQ(vok::application::Controller::Instance, first.controller);
    vok::Times::SetClock([] { return 2'000'000; });
    // A second controller on the same storage, as on the next start.
    auto object = std::make_unique<engine::GameObject>("Controller2");
    object->AddComponent<vok::application::Controller>();
    first.scene.Add(std::move(object));
    // A second stamp would have read 1,913,660 with the later clock, so the unchanged value shows
    // that an existing one is kept.
    EXPECT_EQ(vok::Storage::GetInt("promotion.time"), 1'000'000 + 60 - 86400);
  }
  // Stands outside the block so that the harness is destroyed first, and then gives the clock back
  // to the device.
  vok::Times::SetClock({});
}

}  // namespace
