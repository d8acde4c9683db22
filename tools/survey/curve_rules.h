// The difficulty curve's rules, held against surveyed runs: levels from 2 on are lost by a
// player who never steers; the player-like bot's rate starts high and falls smoothly; the good
// bot completes every level. The content check fails on a level that breaks one.
#pragma once

#include <string>
#include <vector>

#include "tools/survey/survey_stats.h"

namespace survey {

struct CurveRules {
  int idleLosesFrom = 2;  // from this level on, the idle bot completes no run
  double maxStep = 15;    // points the player-like bot's rate may fall from one level to the next
  // A single level's rate over a few seeds is noisy (20 runs at 50% spread by 11 points), so a
  // step at level L compares the `window` levels from L with the `window` before it: a cliff
  // shows whole, one unlucky level a fifth. A step fails when its drop passes maxStep by more
  // than its standard error, so that seeds alone do not fail a smooth curve.
  int window = 5;
  double firstBandAtLeast = 85;              // levels 0-4, the player-like bot ("about 95%")
  double midBandLow = 35, midBandHigh = 65;  // levels 45-49 ("about 50%")
};

// Every broken rule, one line each, naming the level; empty when the curve holds. Levels with
// no runs of a bot are not judged for that bot.
[[nodiscard]] std::vector<std::string> CheckCurve(const std::vector<RunResult>& runs,
                                                  const CurveRules& rules = {});

}  // namespace survey
