// Curve rules. The first-band and middle-band checks look at bands of five levels, as the
// survey reports them, so a single unlucky seed does not fail the map.
#include "tools/survey/curve_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace survey {

namespace {

// Checks surveyed runs against the curve's rules and returns one message per broken one.
// CheckCurve groups the runs by level for each bot, tests the idle and good bots level by level,
// and tests the player bot over pooled levels. Pooling adds up runs instead of averaging
// percentages, so a level with more runs weighs more.
Rate Pooled(const std::map<int, Rate>& rates, int first, int last) {
  Rate sum;
  for (auto it = rates.lower_bound(first); it != rates.end() && it->first <= last; ++it) {
    sum.complete += it->second.complete;
    sum.runs += it->second.runs;
  }
  return sum;
}

// Percentage points of one standard error of a rate measured over `runs` runs.
double StandardError(const Rate& rate) {
  if (rate.runs == 0) return 0;
  const double p = static_cast<double>(rate.complete) / rate.runs;
  // The floor of 0.25 / runs keeps a perfect or hopeless score from claiming no error at all: 20
  // of 20 still gives 2.5 points. At 10 of 20 the usual term wins and gives 11.2.
  return 100 * std::sqrt(std::max(p * (1 - p), 0.25 / rate.runs) / rate.runs);
}

std::optional<double> BandRate(const std::map<int, Rate>& rates, int first, int last) {
  Rate sum;
  for (auto it = rates.lower_bound(first); it != rates.end() && it->first <= last; ++it) {
    sum.complete += it->second.complete;
    sum.runs += it->second.runs;
  }
  // No runs in the band is kept apart from a rate of 0%, so the caller can skip the rule.
  if (sum.runs == 0) return std::nullopt;
  return sum.percent();
}

}  // namespace

std::vector<std::string> CheckCurve(const std::vector<RunResult>& runs, const CurveRules& rules) {
  std::vector<std::string> problems;
  for (const auto& [level, rate] : RatesByLevel(runs, "idle"))
    if (level >= rules.idleLosesFrom && rate.complete > 0)
      problems.push_back(
          fmt::format("level {}: the idle bot completes {} of {} runs; from level {} it must lose every one",
                      level, rate.complete, rate.runs, rules.idleLosesFrom));
  for (const auto& [level, rate] : RatesByLevel(runs, "good"))
    if (rate.complete < rate.runs)
      problems.push_back(fmt::format("level {}: the good bot loses {} of {} runs; it must complete every one",
                                     level, rate.runs - rate.complete, rate.runs));

  const auto player = RatesByLevel(runs, "player");
  // A window below 1 would compare empty ranges.
  const int window = std::max(rules.window, 1);
  for (const auto& [level, rate] : player) {
    // Needs a full window of level numbers below and runs on the level just before. With a window
    // of 5 the first comparison is levels 0-4 against 5-9; near the top the later side simply
    // pools fewer levels.
    if (level < window || !player.count(level - 1)) continue;
    const Rate before = Pooled(player, level - window, level - 1);
    const Rate after = Pooled(player, level, level + window - 1);
    const double drop = before.percent() - after.percent();
    const double noise = std::hypot(StandardError(before), StandardError(after));
    // From 80% to 60% over 100 runs each, the drop is 20 and the noise about 6.3, so 13.7 passes a
    // limit of 15. A fall to 50% leaves 23.6 and is reported. A rising rate is never a problem
    // here.
    if (drop - noise > rules.maxStep)
      problems.push_back(
          fmt::format("level {}: the player-like bot's rate falls {:.0f} points here ({:.0f}% over the "
                      "{} levels before, {:.0f}% from here); at most {:.0f} are allowed",
                      level, drop, before.percent(), window, after.percent(), rules.maxStep));
  }
  if (const auto first = BandRate(player, 0, 4); first && *first < rules.firstBandAtLeast)
    problems.push_back(
        fmt::format("levels 0-4: the player-like bot completes {:.0f}%; at least {:.0f}% are wanted", *first,
                    rules.firstBandAtLeast));
  // Both limits are themselves allowed, and a band with only some of its levels played is judged
  // on those.
  if (const auto mid = BandRate(player, 45, 49); mid && (*mid < rules.midBandLow || *mid > rules.midBandHigh))
    problems.push_back(
        fmt::format("levels 45-49: the player-like bot completes {:.0f}%; {:.0f}% to {:.0f}% are wanted",
                    *mid, rules.midBandLow, rules.midBandHigh));
  return problems;
}

}  // namespace survey
