// The run tracker: which state sequences make a finished run, and the JSON line it prints.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "app/run_report.h"

namespace {

using vok::app::RunLine;
using vok::app::RunRecord;
using vok::app::RunSnapshot;
using vok::app::RunTracker;
using State = RunTracker::State;

// One Observe call. The state being entered comes first and the one being left second, so a row
// reads backwards from the order of events.
struct Step {
  State state;
  State previous;
  RunSnapshot now;
};

// Feeds the steps in order and keeps only the calls that returned a record, so the size of the
// result is the number of runs that finished. The tracker is the caller's, so a second Play on it
// carries on from the state and run count the first one left.
std::vector<RunRecord> Play(RunTracker& tracker, const std::vector<Step>& steps) {
  std::vector<RunRecord> out;
  for (const Step& s : steps)
    if (auto r = tracker.Observe(s.state, s.previous, s.now)) out.push_back(*r);
  return out;
}

// A loss is not reported as final until the player moves on from it: here LOSE to PREPARE closes
// run 1 and the next GAME opens run 2.
TEST(RunTracker, OfflineLossThenCompletionAreTwoRuns) {
  RunTracker tracker;
  // Full snapshots are positional: level, progress, score, gems, cause. Reordering the fields of
  // RunSnapshot would silently shift these numbers.
  const auto runs = Play(tracker, {
                                      {State::MENU, State::NONE, {.level = 3}},
                                      {State::GAME, State::MENU, {.level = 3}},
                                      {State::GAME, State::MENU, {.level = 3}},  // same state again: nothing
                                      {State::LOSE, State::GAME, {3, 42, 17, 20, "1-12"}},
                                      {State::PREPARE, State::LOSE, {3, 0, 0, 20, ""}},
                                      {State::GAME, State::PREPARE, {.level = 3}},
                                      {State::COMPLETE, State::GAME, {4, 100, 55, 30, ""}},
                                      {State::PREPARE, State::COMPLETE, {.level = 4}},
                                  });
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].run, 1);
  EXPECT_FALSE(runs[0].complete);
  EXPECT_EQ(runs[0].level, 3);
  // Progress, cause and score come from the LOSE snapshot. The PREPARE step that follows already
  // carries 0, 0 and no cause, so reading them there would lose them.
  EXPECT_EQ(runs[0].progress, 42);
  EXPECT_EQ(runs[0].cause, "1-12");
  EXPECT_EQ(runs[0].score, 17);
  EXPECT_EQ(runs[1].run, 2);
  EXPECT_TRUE(runs[1].complete);
  // The COMPLETE snapshot already says level 4, so the level has to be kept from the GAME step
  // that began the run.
  EXPECT_EQ(runs[1].level, 3) << "the map played, not the one unlocked by completing it";
  EXPECT_EQ(runs[1].gems, 30);
  EXPECT_EQ(tracker.finishedRuns(), 2);
}

// PREPARE after REVIVE means the offer was accepted and the following GAME resumes the same run;
// FINISH after REVIVE means it was declined and ends it. Two losses therefore give one record.
TEST(RunTracker, AcceptedReviveContinuesTheRunAndCountsIt) {
  RunTracker tracker;
  const auto runs = Play(tracker, {
                                      {State::GAME, State::PREPARE, {}},
                                      {State::LOSE, State::GAME, {0, 30, 5, 0, "0-1"}},
                                      {State::REVIVE, State::LOSE, {}},
                                      {State::PREPARE, State::REVIVE, {}},
                                      {State::GAME, State::PREPARE, {}},
                                      {State::LOSE, State::GAME, {0, 60, 9, 0, "0-4"}},
                                      {State::REVIVE, State::LOSE, {}},
                                      {State::FINISH, State::REVIVE, {.gems = 7}},
                                  });
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].revives, 1);
  EXPECT_EQ(runs[0].offers, 2) << "the second offer was declined";
  // The later loss replaces the first: 0-4 at 60 stands, not 0-1 at 30.
  EXPECT_EQ(runs[0].cause, "0-4");
  EXPECT_EQ(runs[0].progress, 60);
  // Both LOSE snapshots hold 0 gems; the 7 appears only in the FINISH one, so gems are taken when
  // the run closes.
  EXPECT_EQ(runs[0].gems, 7);
}

TEST(RunTracker, TimesARunToItsLastLossAndAveragesItsBeatsOnly) {
  RunTracker tracker;
  // The watch had seen 4 beats (3 plain) before the run; the run adds 3 beats of shares 0.5, 1
  // and 0, one of them plain.
  const auto runs = Play(
      tracker,
      {
          {State::GAME, State::PREPARE, {.time = 10, .beatShareSum = 2, .beatsWatched = 4, .plainBeats = 3}},
          {State::LOSE, State::GAME, {.time = 12, .beatShareSum = 2.5, .beatsWatched = 5, .plainBeats = 3}},
          {State::REVIVE, State::LOSE, {.time = 13}},
          {State::PREPARE, State::REVIVE, {.time = 14}},
          {State::GAME, State::PREPARE, {.time = 15}},
          {State::LOSE, State::GAME, {.time = 19.5, .beatShareSum = 3.5, .beatsWatched = 7, .plainBeats = 4}},
          {State::PREPARE, State::LOSE, {.time = 22}},
      });
  ASSERT_EQ(runs.size(), 1u);
  // 19.5 - 10, with the wait for the revive counted in. The GAME step at 15 must not restart the
  // clock, which would give 4.5, and the PREPARE at 22 must not extend it.
  EXPECT_DOUBLE_EQ(runs[0].seconds, 9.5) << "from the start to the loss that ended it";
  // The beat fields are running totals, so the run's part is a difference: (3.5 - 2) / (7 - 4) =
  // 0.5.
  EXPECT_DOUBLE_EQ(runs[0].beatShare, 0.5);
  // Plain beats go from 3 to 4 while watched beats go from 4 to 7, so one in three.
  EXPECT_DOUBLE_EQ(runs[0].plainBeats, 1.0 / 3);
  // The totals stand at 7 beats at both ends, so the run has none of its own. A negative value
  // marks that, which keeps it apart from a real share of 0.
  const auto unwatched =
      Play(tracker, {{State::GAME, State::PREPARE, {.time = 30, .beatShareSum = 3.5, .beatsWatched = 7}},
                     {State::COMPLETE, State::GAME, {.time = 31, .beatShareSum = 3.5, .beatsWatched = 7}}});
  ASSERT_EQ(unwatched.size(), 1u);
  EXPECT_LT(unwatched[0].beatShare, 0) << "no beat watched: no share";
  EXPECT_LT(unwatched[0].plainBeats, 0);
  const auto line = nlohmann::json::parse(RunLine(unwatched[0]));
  EXPECT_EQ(line.contains("beat_share"), false);
  EXPECT_EQ(line.contains("beat_plain"), false);
}

// Going from GAME straight to MENU drops the run without a record or a count.
TEST(RunTracker, RunLeftThroughThePauseMenuIsNotAFinishedRun) {
  RunTracker tracker;
  EXPECT_TRUE(Play(tracker, {{State::GAME, State::MENU, {}}, {State::MENU, State::GAME, {}}}).empty());
  EXPECT_EQ(tracker.finishedRuns(), 0);
  EXPECT_TRUE(Play(tracker, {{State::COMPLETE, State::MENU, {}}}).empty()) << "no run under way";
}

TEST(RunLine, NamesTheCauseOnlyForALoss) {
  RunRecord lose{
      .run = 2, .level = 5, .complete = false, .progress = 12, .cause = "2-7", .score = 3, .gems = 10};
  // Compared as text, so key order and number format are pinned too, such as 0.0 for seconds. Beat
  // shares and the saved flag are left out of a record that does not set them.
  EXPECT_EQ(
      RunLine(lose),
      R"({"event":"run","run":2,"level":5,"result":"lose","progress":12,"cause":"2-7","score":3,"gems":10,)"
      R"("revives":0,"offers":0,"seconds":0.0})");
  RunRecord complete{
      .run = 3, .level = 5, .complete = true, .progress = 100, .score = 40, .gems = 20, .revives = 1};
  const auto json = nlohmann::json::parse(RunLine(complete));
  EXPECT_EQ(json["result"], "complete");
  EXPECT_FALSE(json.contains("cause"));
  EXPECT_FALSE(json.contains("saved"));
  EXPECT_EQ(json["revives"], 1);

  // Gems the disk has refused so far are not reported as saved.
  complete.saved = false;
  // The key is written only when the flag is false; the parse above showed it absent by default.
  EXPECT_EQ(nlohmann::json::parse(RunLine(complete))["saved"], false);
}

}  // namespace
