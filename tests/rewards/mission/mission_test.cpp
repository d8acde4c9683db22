// Mission on a real SQLite preferences file, with a host whose delays the test runs by hand:
// the generation table over seeded draws, counting and the games window, the texts, and what a
// hostile or half-written save becomes.
#include "rewards/mission.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/storage.h"
#include "tests/support/bound_preferences.h"
#include "tests/support/temp_dir.h"

namespace vok::application::misc {
namespace {

using S = Controller::State;

// Stands in for the scene: it keeps the delayed actions until the test calls RunDelayed, which
// lets a test look at a mission both before and after its delay, and it counts completions.
class FakeHost : public Mission::Host {
 public:
  void After(float seconds, std::function<void()> action) override {
    // Checked for every action handed over, so a mission that asks for another delay fails in
    // whichever test it happens.
    EXPECT_FLOAT_EQ(seconds, Mission::kFinishDelay);
    delayed.push_back(std::move(action));
  }
  void OnMissionComplete(const Mission&) override { ++completions; }
  void RunDelayed() {
    // The list is moved out before it is run, so an action that schedules another adds to a new
    // list and not to the one being walked. The clear() gives the moved-from list a known empty
    // state.
    auto pending = std::move(delayed);
    delayed.clear();
    for (auto& action : pending) action();
  }
  std::vector<std::function<void()>> delayed;
  int completions = 0;
};

class MissionTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs.Reopen(); }
  // Stores a mission as a save would hold it.
  static void Store(int index, int type, int behaviour, int state, int complete, int start = 0, int games = 0,
                    int plays = 0, int currency = 50) {
    // The bare key marks the mission as present; the others hold its values as plain numbers.
    // Types are 1 for games, 2 for gems and 3 for score; behaviour 1 is a window of games and 2 is
    // open-ended; state 1 is normal and 2 complete.
    Storage::SetInt(Mission::Key(index), 1);
    Storage::SetInt(Mission::Key(index, "type"), type);
    Storage::SetInt(Mission::Key(index, "behaviour"), behaviour);
    Storage::SetInt(Mission::Key(index, "state"), state);
    Storage::SetInt(Mission::Key(index, "values.complete"), complete);
    Storage::SetInt(Mission::Key(index, "values.start"), start);
    Storage::SetInt(Mission::Key(index, "values.games"), games);
    Storage::SetInt(Mission::Key(index, "values.plays"), plays);
    Storage::SetInt(Mission::Key(index, "values.currency"), currency);
    Storage::Save();
  }
  // Declared before `prefs`, whose file lies inside this folder.
  testsupport::TempDir dir{"mission"};
  testsupport::BoundPreferences prefs{dir / "prefs.sqlite3"};
  FakeHost host;
};

TEST_F(MissionTest, GenerationFollowsTheTypeCycleAndTheGoalTableUnderManySeeds) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    // Without this, the missions stored under the previous seed would be loaded and nothing new
    // would be drawn.
    Storage::Clear();
    Math::Seed(seed);
    std::vector<int> types;
    // The order matters: the type of a mission depends on the two before it, so they are created
    // from 1 upwards. The list counts from zero, which puts the mission before this one at index -
    // 2.
    for (int index = 1; index <= 12; ++index) {
      const Mission m(host, index);
      const int t = static_cast<int>(m.type);
      SCOPED_TRACE("seed " + std::to_string(seed) + " mission " + std::to_string(index));
      ASSERT_GE(t, 1);
      ASSERT_LE(t, 3);
      if (index >= 2) EXPECT_NE(t, types[index - 2]);
      // From the third on, the one type neither of the two before used.
      if (index >= 3) EXPECT_EQ(t, 6 - types[index - 2] - types[index - 3]);
      types.push_back(t);
      EXPECT_EQ(m.state, Mission::State::NORMAL);
      // Rewards come in steps of ten, from 30 to 80.
      EXPECT_EQ(m.values.currency % 10, 0);
      EXPECT_GE(m.values.currency, 30);
      EXPECT_LE(m.values.currency, 80);
      EXPECT_EQ(m.values.start, 0);
      EXPECT_EQ(Storage::GetInt(Mission::Key(index)), 1) << "a new mission is stored at once";
      // The first six missions draw from a smaller table, so their goals are checked against fixed
      // small values.
      const bool early = index <= 6;
      const int goal = m.values.complete;
      const int g = m.values.games;
      switch (m.type) {
        case Mission::Type::GAMES:
          // A mission to play games has no window of games; it simply counts up to its goal.
          EXPECT_EQ(m.behaviour, Mission::Behaviour::PROGRESSIVE);
          if (early)
            EXPECT_EQ(goal, 2);
          else
            EXPECT_TRUE(goal >= 3 && goal <= 7) << goal;
          break;
        case Mission::Type::SCORE:
          EXPECT_EQ(goal % 1000, 0);
          if (early) EXPECT_TRUE(goal == 1000 || goal == 2000) << goal;
          if (m.behaviour == Mission::Behaviour::GAMES) {
            EXPECT_FALSE(early);
            EXPECT_TRUE(g >= 1 && g <= 5);
            // The goal is the window times 1000 times a factor from 2 to 8: 12000 points in 3
            // games gives a factor of 4. The remainder is checked first, because whole-number
            // division would hide an uneven goal.
            EXPECT_EQ(goal % (g * 1000), 0);
            EXPECT_TRUE(goal / (g * 1000) >= 2 && goal / (g * 1000) <= 8);
          } else if (!early) {
            EXPECT_TRUE(goal >= 2000 && goal <= 50000) << goal;
          }
          break;
        case Mission::Type::CURRENCY:
          if (early) EXPECT_TRUE(goal == 10 || goal == 20) << goal;
          if (m.behaviour == Mission::Behaviour::GAMES) {
            EXPECT_TRUE(g >= 1 && g <= 5);
            // The same scheme in units of five gems with a factor from 1 to 5: 60 gems in 4 games
            // gives 60 / 20 = 3.
            EXPECT_EQ(goal % (g * 5), 0);
            EXPECT_TRUE(goal / (g * 5) >= 1 && goal / (g * 5) <= 5);
          } else if (!early) {
            EXPECT_TRUE(goal >= 10 && goal <= 200 && goal % 10 == 0) << goal;
          }
          break;
        default:
          ADD_FAILURE();
      }
    }
  }
}

TEST_F(MissionTest, AStoredMissionIsLoadedAsItWasAndNotDrawnAgain) {
  // A score mission with 1200 of 5000 points already made. Progress continues from the stored
  // start, while the text names the full goal and not the 3800 still missing.
  Store(4, 3, 2, 1, 5000, 1200);
  const Mission m(host, 4);
  EXPECT_EQ(m.type, Mission::Type::SCORE);
  EXPECT_EQ(m.values.complete, 5000);
  EXPECT_EQ(m.Progress(), 1200);
  EXPECT_EQ(m.GetDescription(), "GET 5000 POINTS");
}

TEST_F(MissionTest, ProgressAccumulatesOverRunsAndCompletesOnceAtTheGoal) {
  Store(1, 2, 2, 1, 20);
  Mission m(host, 1);
  m.OnGame();
  m.OnScore(500);  // not a gem mission
  m.OnCurrency(10);
  m.OnFinish(S::COMPLETE);
  // OnFinish leaves an action with the host; it is run here, as the delay would do, before the
  // stored start is read.
  host.RunDelayed();
  EXPECT_EQ(Storage::GetInt(Mission::Key(1, "values.start")), 10) << "the run's gems are committed";
  m.OnGame();
  // The 10 kept from the first run and these 10 reach the goal of 20 in the middle of a run, so
  // completion does not wait for OnFinish.
  m.OnCurrency(10);
  EXPECT_EQ(m.state, Mission::State::COMPLETE);
  EXPECT_EQ(host.completions, 1);
  m.OnCurrency(10);
  EXPECT_EQ(m.Progress(), 20) << "a reached mission ignores what comes after";
  EXPECT_EQ(host.completions, 1);
  EXPECT_EQ(Storage::GetInt(Mission::Key(1, "state")), 2) << "saved when reached";
}

TEST_F(MissionTest, AGamesWindowThatRunsOutClearsItsProgressAFifthOfASecondLater) {
  // 3000 points within one run; the run scores 2500.
  Store(8, 3, 1, 1, 3000, 0, 1);
  Mission m(host, 8);
  EXPECT_EQ(m.GetDescription(), "GET 3000 POINTS IN 1 GAME");
  m.OnGame();
  m.OnScore(2500);
  m.OnFinish(S::LOSE);
  // Between the end of the run and the delayed action the mission is spent but not yet cleared.
  // With no game left the text shows the whole window again, not a remainder of zero.
  EXPECT_TRUE(m.reset);
  EXPECT_EQ(m.values.plays, 1);
  EXPECT_EQ(m.GetDescription(), "GET 3000 POINTS IN 1 GAME");
  host.RunDelayed();
  EXPECT_FALSE(m.reset);
  EXPECT_EQ(m.Progress(), 0);
  EXPECT_EQ(m.values.plays, 0);
  // The play count goes back to zero for the next window, and `attempts` remembers that one has
  // run out.
  EXPECT_EQ(m.values.attempts, 1);
  EXPECT_EQ(m.state, Mission::State::NORMAL);
  EXPECT_EQ(Storage::GetInt(Mission::Key(8, "values.start")), 0);
}

TEST_F(MissionTest, TextsNameWhatIsLeftOfTheWindow) {
  struct Case {
    // Before the first play the text gives the whole window; afterwards it gives what is left,
    // games minus plays, so 3 games with 2 played leave 1. GAME turns singular in window texts,
    // while a goal to play a single game still reads GAMES.
    int type, behaviour, complete, games, plays;
    const char* text;
  };
  const Case cases[] = {
      {1, 2, 4, 0, 0, "PLAY 4 GAMES"},
      {1, 2, 1, 0, 0, "PLAY 1 GAMES"},
      {2, 2, 20, 0, 0, "COLLECT 20 GEMS"},
      {2, 1, 30, 3, 0, "COLLECT 30 GEMS IN 3 GAMES"},
      {2, 1, 30, 3, 1, "COLLECT 30 GEMS (2 GAMES LEFT)"},
      {2, 1, 30, 3, 2, "COLLECT 30 GEMS (1 GAME LEFT)"},
      {3, 2, 2000, 0, 0, "GET 2000 POINTS"},
      {3, 1, 4000, 2, 1, "GET 4000 POINTS (1 GAME LEFT)"},
      {3, 1, 2000, 1, 0, "GET 2000 POINTS IN 1 GAME"},
  };
  int index = 20;
  for (const Case& c : cases) {
    // Each case gets its own index, so no mission is loaded over the values of another.
    Store(index, c.type, c.behaviour, 1, c.complete, 0, c.games, c.plays);
    const Mission m(host, index++);
    EXPECT_EQ(m.GetDescription(), c.text);
  }
}

TEST_F(MissionTest, ATamperedSaveIsRegeneratedOrClampedAndNeverCompletesByItself) {
  struct Case {
    const char* what;
    int type, behaviour, state, complete, start, games, currency;
    bool regenerated;
  };
  // Values that make no usable mission are drawn anew. The last three rows keep their mission and
  // are pulled into range: 500 of 20 falls below the goal, a complete state with 3 of 20 becomes
  // normal again, and the huge reward ends at 80 or less.
  const Case cases[] = {
      {"type 7", 7, 2, 1, 20, 0, 0, 50, true},
      {"negative goal", 2, 2, 1, -20, 0, 0, 50, true},
      {"goal 0", 3, 2, 1, 0, 0, 0, 50, true},
      {"window of 0", 3, 1, 1, 2000, 0, 0, 50, true},
      {"state 9", 1, 2, 9, 3, 0, 0, 50, true},
      {"progress past an open goal", 2, 2, 1, 20, 500, 0, 50, false},
      {"complete without its progress", 2, 2, 2, 20, 3, 0, 50, false},
      {"a huge reward", 2, 2, 1, 20, 0, 0, 1000000, false},
  };
  int index = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(index, c.type, c.behaviour, c.state, c.complete, c.start, c.games, 0, c.currency);
    Mission m(host, index);
    EXPECT_GE(static_cast<int>(m.type), 1);
    EXPECT_LE(static_cast<int>(m.type), 3);
    EXPECT_GT(m.values.complete, 0);
    EXPECT_EQ(m.state, Mission::State::NORMAL);
    // Strictly less, because a mission loaded with its goal already reached would be finished
    // without any play.
    EXPECT_LT(m.Progress(), m.values.complete);
    EXPECT_LE(m.values.currency, 80);
    if (c.regenerated) EXPECT_EQ(m.values.start, 0);
    // The fixed values are what a restart reads.
    const Mission again(host, index);
    // Had the repair stayed in memory, a second load would meet the bad values again and could
    // draw a different goal.
    EXPECT_EQ(again.values.complete, m.values.complete);
    EXPECT_EQ(again.Progress(), m.Progress());
    EXPECT_EQ(host.completions, 0);
    ++index;
  }
}

TEST_F(MissionTest, AMarkerWithoutItsValuesIsGeneratedAnew) {
  // The state a save would have if it broke off right after the marker: the mission claims to
  // exist but has no type or goal.
  Storage::SetInt(Mission::Key(3), 1);
  Storage::Save();
  const Mission m(host, 3);
  EXPECT_NE(m.type, Mission::Type::NONE);
  EXPECT_GT(m.values.complete, 0);
  // The new values are written back too, so the next load finds a whole mission.
  EXPECT_EQ(Storage::GetInt(Mission::Key(3, "type")), static_cast<int>(m.type));
}

TEST_F(MissionTest, RunsThatWereNeverPlayedDoNotCount) {
  // A mission to play three games, the kind that a wrongly counted run would move forward.
  Store(2, 1, 2, 1, 3);
  Mission m(host, 2);
  // There was no OnGame before these, so leaving for the menu or the store neither adds a play nor
  // hands the host a delayed action.
  m.OnFinish(S::MENU);
  m.OnFinish(S::STORE);
  EXPECT_EQ(m.values.plays, 0);
  EXPECT_TRUE(host.delayed.empty());
}

}  // namespace
}  // namespace vok::application::misc
