// The curve rules: each broken rule is named with its level, and a curve that holds passes.
#include "tools/survey/curve_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace survey {
namespace {

// Ten runs per level for each bot, `rate(level)` percent of the player's complete.
std::vector<RunResult> Curve(const std::function<double(int)>& rate, int levels = 50, int idleWins = -1,
                             int goodLoses = -1) {
  std::vector<RunResult> runs;
  for (int level = 0; level < levels; ++level) {
    const int done = static_cast<int>(std::lround(rate(level) / 10));
    for (int seed = 0; seed < 10; ++seed) {
      runs.push_back({"player", level, seed, true, seed < done, 10, 0.7});
      runs.push_back({"idle", level, seed, true, level < 2 || (level == idleWins && seed == 0), 2});
      runs.push_back({"good", level, seed, true, !(level == goodLoses && seed == 3), 12});
    }
  }
  return runs;
}

double Smooth(int level) {
  return 95 - 45.0 * level / 47;
}

bool Names(const std::vector<std::string>& problems, const std::string& what) {
  for (const auto& p : problems)
    if (p.find(what) != std::string::npos) return true;
  return false;
}

TEST(CurveRules, ASmoothCurveFromNinetyFiveToFiftyHolds) {
  EXPECT_TRUE(CheckCurve(Curve(Smooth)).empty());
}

TEST(CurveRules, EachBrokenRuleIsNamedWithItsLevel) {
  struct Case {
    const char* name;
    std::vector<RunResult> runs;
    const char* expected;
  };
  const Case cases[] = {
      {"the idle bot wins once", Curve(Smooth, 50, 12), "level 12: the idle bot completes 1 of 10"},
      {"the good bot loses once", Curve(Smooth, 50, -1, 30), "level 30: the good bot loses 1 of 10"},
      {"a cliff", Curve([](int l) { return l < 20 ? Smooth(l) : Smooth(l) - 60; }),
       "level 20: the player-like bot's rate falls"},
      {"too hard a start", Curve([](int l) { return Smooth(l) - 30; }),
       "levels 0-4: the player-like bot completes"},
      {"too easy a middle", Curve([](int l) { return l < 40 ? Smooth(l) : 95.0; }), "levels 45-49"},
  };
  for (const Case& c : cases) {
    const auto problems = CheckCurve(c.runs);
    EXPECT_TRUE(Names(problems, c.expected))
        << c.name << ": " << (problems.empty() ? "no problem" : problems.front());
  }
}

TEST(CurveRules, OneUnluckyLevelAmongSteadyNeighboursIsNoCliff) {
  // A single level far under its neighbours, as a few seeds can give, is smoothed over.
  const auto runs = Curve([](int l) { return l == 25 ? Smooth(l) - 45 : Smooth(l); });
  EXPECT_TRUE(CheckCurve(runs).empty());
  CurveRules alone;
  alone.window = 1;
  EXPECT_TRUE(Names(CheckCurve(runs, alone), "level 25")) << "judged alone, it would be";
}

}  // namespace
}  // namespace survey
