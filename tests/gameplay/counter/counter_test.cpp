// Counter: what is saved when, the level completion, the loss cause, and the progress bar's
// labels, on a real scene with real preferences.
#include "gameplay/counter.h"

#include <gtest/gtest.h>

#include "core/controller.h"
#include "core/storage.h"
#include "core/text_node.h"
#include "engine/image.h"
#include "engine/io/preferences.h"
#include "engine/text.h"
#include "gameplay/display_level_progress.h"
#include "gameplay/display_score.h"
#include "tests/core/nodes/scene_fixture.h"

namespace {

using State = vok::application::Controller::State;
using vok::Storage;
using vok::application::entities::Counter;
using vok::application::entities::DisplayLevelProgress;

// Storage is a static binding, so each test binds a new in-memory store and starts with nothing
// saved. Members are destroyed in reverse order, which takes the controller's object down before
// the preferences.
class CounterValues : public ::testing::Test, public vok::testing::SceneFixture {
 protected:
  void SetUp() override {
    // Bound before a Counter is added, because a Counter already holds the stored values once it
    // is in a scene.
    Storage::Bind(preferences.get());
    controllerObject = std::make_unique<engine::GameObject>("Controller");
    controller = &controllerObject->AddComponent<vok::application::Controller>();
  }
  // Runs while the preferences member is still alive, so Storage never keeps a pointer to a
  // destroyed store.
  void TearDown() override { Storage::Bind(nullptr); }

  // The reference stays valid after the move, since the parent takes over the same heap object.
  // With the parameter "^1" a label shows the bare value, such as "0".
  vok::entities::Text& Label(engine::GameObject& parent, const char* name) {
    auto object = std::make_unique<engine::GameObject>(name);
    object->AddComponent<engine::Text>();
    auto& label = object->AddComponent<vok::entities::Text>();
    label.parameter = "^1";
    parent.AddChild(std::move(object));
    return label;
  }
  // Wires up the labels that the tests read. Values a test wants loaded at the start must be
  // stored before this call.
  Counter& MakeCounter() {
    auto& counter = Add<Counter>("Counter");
    auto& progress = Add<DisplayLevelProgress>("Progress");
    progress.begin.text = &Label(progress.gameObject(), "Begin");
    progress.end.text = &Label(progress.gameObject(), "End");
    counter.displayLevelProgress = &progress;
    counter.texts.currency = &Label(counter.gameObject(), "Gems");
    return counter;
  }

  std::unique_ptr<engine::Preferences> preferences = engine::Preferences::OpenInMemory();
  std::unique_ptr<engine::GameObject> controllerObject;
  vok::application::Controller* controller = nullptr;
};

// Levels count from 0 in the values but from 1 on the labels, so an empty store, level 0, shows 1
// at the beginning of the bar and 2 at its end.
TEST_F(CounterValues, FirstStartShowsLevelsOneAndTwoAndNoGems) {
  Counter& counter = MakeCounter();
  counter.Reset();
  EXPECT_EQ(counter.texts.currency->components.text->text, "0");
  EXPECT_EQ(counter.displayLevelProgress->begin.text->components.text->text, "1");
  EXPECT_EQ(counter.displayLevelProgress->end.text->components.text->text, "2");
  EXPECT_EQ(counter.GetLevelProgress(), 0);  // no level built yet: no division by zero
}

TEST_F(CounterValues, MenuFromAnyStateButGameSavesBeforeCountingTheGame) {
  // Stored before MakeCounter, so the counter starts from 3 games and the menu makes it 4.
  Storage::SetInt(Counter::PrefKey::games, 3);
  Counter& counter = MakeCounter();
  counter.values.plateUnlockIndex = 4;  // the one value a reload does not bring back
  controller->p = State::GAME;          // the pause menu
  counter.OnMenu();
  // The stored unlock index stays 0, which shows that this first menu did not save.
  EXPECT_EQ(Storage::GetInt(Counter::PrefKey::plateUnlock), 0);
  EXPECT_EQ(counter.values.games, 4);

  controller->p = State::FINISH;
  counter.OnMenu();
  EXPECT_EQ(Storage::GetInt(Counter::PrefKey::plateUnlock), 4);
  EXPECT_EQ(Storage::GetInt(Counter::PrefKey::games), 3);  // saved before this menu's game counts
  EXPECT_EQ(counter.values.games, 4);
  EXPECT_EQ(counter.values.beginCurrency, counter.values.currency);
}

TEST_F(CounterValues, CompletedLevelSavesGemsLevelAndGamesAndKeepsTheScore) {
  Counter& counter = MakeCounter();
  counter.ResetLevelProgress(120);
  counter.values.score.current = 17;
  counter.OnCurrency(10);
  counter.OnLevel();
  counter.Save();

  // A second scene stands in for a restarted game. It shares only the bound preferences with the
  // first, so what its counter holds can only have come from storage.
  vok::testing::SceneFixture restart;
  auto& reloaded = restart.Add<Counter>("Counter");
  EXPECT_EQ(reloaded.values.currency, 10);
  EXPECT_EQ(reloaded.values.level, 1);
  EXPECT_EQ(reloaded.values.games, 1);

  // Reset decides by nextLevel. As the completed level left it, the score of 17 survives; once it
  // is false, the next Reset drops the score to 0.
  counter.Reset();
  EXPECT_EQ(counter.values.score.current, 17);  // carried into the next level
  counter.nextLevel = false;                    // a refused revive
  counter.Reset();
  EXPECT_EQ(counter.values.score.current, 0);
}

TEST_F(CounterValues, TamperedCountersLoadWithinWhatPlayCanReach) {
  using Read = int (*)(const Counter&);
  // These lambdas capture nothing, so they convert to plain function pointers and fit in the table
  // below.
  const Read gems = [](const Counter& c) { return c.values.currency; };
  const Read level = [](const Counter& c) { return c.values.level; };
  const Read games = [](const Counter& c) { return c.values.games; };
  const Read best = [](const Counter& c) { return c.values.score.best; };
  // The upper limit on gems leaves 1,147,483,647 before an int overflows. The smallest int is
  // written as a subtraction because 2147483648 alone does not fit an int.
  const struct {
    std::string_view key;
    int stored;
    int loaded;
    Read read;
  } cases[] = {
      {Counter::PrefKey::currency, -2147483647 - 1, 0, gems},
      {Counter::PrefKey::currency, 2147483647, 1'000'000'000, gems},  // room left for the next gain
      {Counter::PrefKey::currency, 250, 250, gems},
      {Counter::PrefKey::level, -5, 0, level},
      {Counter::PrefKey::level, 2'000'000'000, 1'000'000, level},
      {Counter::PrefKey::games, -1, 0, games},
      {Counter::PrefKey::best, -100, 0, best},
  };
  Counter& counter = MakeCounter();
  for (const auto& c : cases) {
    Storage::SetInt(c.key, c.stored);
    counter.Load();
    EXPECT_EQ(c.read(counter), c.loaded) << c.key << " stored as " << c.stored;
    // One counter and one store serve all the rows, so each key is removed again and no row loads
    // what an earlier one stored.
    Storage::DeleteKey(c.key);
  }
}

// The level does not wait for Save but the gems do: after OnLevel alone the store holds level 1
// and still no currency.
TEST_F(CounterValues, LevelIsStoredAtOnceEvenWithoutSave) {
  Counter& counter = MakeCounter();
  counter.OnLevel();
  EXPECT_EQ(Storage::GetInt(Counter::PrefKey::level), 1);
  EXPECT_EQ(Storage::GetInt(Counter::PrefKey::currency), 0);
  // The key is spelled out to pin the text used in storage. Values already saved under it would go
  // unread if it changed.
  EXPECT_EQ(Storage::GetInt("tr.lvl"), 1);
}

TEST_F(CounterValues, ProgressStopsAtTheLevelLength) {
  Counter& counter = MakeCounter();
  counter.ResetLevelProgress(100);
  EXPECT_FALSE(counter.OnProgress(40));
  EXPECT_FLOAT_EQ(counter.GetLevelProgress(), 0.4f);
  // 130 is past the length of 100, so the distance is cut to 100 and the call reports completion.
  // The 40 before it gave 40 / 100 = 0.4, a fraction although both inputs are whole numbers.
  EXPECT_TRUE(counter.OnProgress(130));
  EXPECT_EQ(counter.values.levelProgress.progress, 100);
  EXPECT_TRUE(counter.values.levelProgress.complete);
}

// A negative distance is raised to 0, so neither the stored progress nor the bar's ratio can go
// below zero.
TEST_F(CounterValues, DistanceBeforeTheStartLineCountsAsNone) {
  Counter& counter = MakeCounter();
  counter.ResetLevelProgress(100);
  EXPECT_FALSE(counter.OnProgress(-27));
  EXPECT_EQ(counter.values.levelProgress.progress, 0);
  EXPECT_EQ(counter.GetLevelProgress(), 0);
}

TEST_F(CounterValues, OnlyTheBallCauseCountsAsABrokenBall) {
  Counter& counter = MakeCounter();
  // The match is exact, including case. The true row comes first so that the following rows also
  // show the flag being cleared by a later cause.
  const std::pair<const char*, bool> cases[] = {
      {"ball", true}, {"3-12", false}, {"", false}, {"Ball", false}};
  for (const auto& [cause, broken] : cases) {
    counter.OnTimeFail(cause);
    EXPECT_EQ(counter.brokenBall, broken) << cause;
  }
}

TEST_F(CounterValues, FirstFinishMarksTheTutorialDoneOnce) {
  Counter& counter = MakeCounter();
  // Rules out that creating the counter sets the flag, which leaves OnFinish as the call that
  // stores it.
  EXPECT_FALSE(Storage::GetBool("tutorial"));
  counter.OnFinish();
  EXPECT_TRUE(Storage::GetBool("tutorial"));
}

// The same 5 points are offered twice. Those from the menu are dropped, so the total is 5 and not
// 10, and the best score rises from 0 with it.
TEST_F(CounterValues, ScoreCountsOnlyDuringARun) {
  Counter& counter = MakeCounter();
  controller->state = State::MENU;
  counter.OnScore(5);
  EXPECT_EQ(counter.values.score.current, 0);
  controller->state = State::GAME;
  counter.OnScore(5);
  EXPECT_EQ(counter.values.score.current, 5);
  EXPECT_EQ(counter.values.score.best, 5);
  EXPECT_TRUE(counter.values.score.update);
}

TEST_F(CounterValues, PlateIndexWrapsBelowTheIntegerLimit) {
  Counter& counter = MakeCounter();
  // Adding 3 gives 2147483648, one more than an int can hold, so the wrap has to happen before the
  // sum is formed as an int. The expected 2 is that sum less 2147483646.
  counter.values.plateIndex = 2147483645;
  counter.OnPlateIndex(3);
  EXPECT_EQ(counter.values.plateIndex, 2);
  EXPECT_EQ(Storage::GetInt(Counter::PrefKey::plateIndex), 2);
}

TEST(DisplayLevelProgressFont, ShrinksAsTheLevelNumberGrows) {
  // The rows sit on both sides of the steps: 99 and 100, then 9999 and 10000. Each step follows an
  // extra digit, which needs a smaller font.
  const std::pair<int, float> cases[] = {{0, 60}, {99, 60}, {100, 50}, {999, 50}, {9999, 40}, {10000, 30}};
  for (const auto& [level, size] : cases) EXPECT_EQ(DisplayLevelProgress::FontSizeFor(level), size) << level;
}

TEST_F(CounterValues, BarFillsTowardsTheRatioAndEmptiesWithoutALevel) {
  Counter& counter = MakeCounter();
  DisplayLevelProgress& bar = *counter.displayLevelProgress;
  auto object = std::make_unique<engine::GameObject>("Fill");
  // Starts at neither expected value, so both the 0.25 and the 0 below must have been written by
  // the bar.
  object->AddComponent<engine::Image>().fillAmount = 0.7f;
  auto& fill = object->AddComponent<vok::Node>();
  scene.Add(std::move(object));
  fill.Create(false);
  bar.progress = &fill;
  counter.ResetLevelProgress(200);
  counter.OnProgress(50);
  // Gives the fill time to reach its target of 50 / 200 = 0.25.
  Advance(0.3f);
  EXPECT_FLOAT_EQ(fill.components.image->fillAmount, 0.25f);
  // A length of 0 must give a ratio of 0 instead of a division by zero. No time is advanced
  // afterwards, so the bar has to empty at once.
  counter.ResetLevelProgress(0);
  counter.UpdateData();
  EXPECT_EQ(fill.components.image->fillAmount, 0);
}

}  // namespace
