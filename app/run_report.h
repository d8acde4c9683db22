// Run lines: every finished run of the game as one JSON line on standard output, and the count
// of finished runs that `--runs N` stops on. The tracker reads only the controller's states, so
// it tells a final loss from one that a revive continues.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/controller.h"
#include "engine/component.h"

namespace engine {
class Scene;
}

namespace vok::app {

struct RunRecord {
  int run = 0;    // from 1
  int level = 0;  // the map index played
  bool complete = false;
  int progress = 0;     // percent of the level reached
  std::string cause{};  // "modeId-partId" of the block that broke the ball; losses only
  int score = 0;
  int gems = 0;  // owned after the run
  int revives = 0;
  int offers = 0;      // revive screens shown; a lost run with more offers than revives declined one
  bool saved = true;   // false while storage refuses saves: the gems are held, not yet on disk
  double seconds = 0;  // game time from the start of the run to its end (the finish or the last loss)
  // Of the blocks on screen at each beat of the run, the share that visibly reacted (mean over
  // the beats); < 0 when no beat was watched.
  double beatShare = -1;
  double plainBeats = -1;  // the share of those beats at which most blocks reacted; < 0 likewise
};

// {"event":"run","run":n,"level":L,"result":"complete"|"lose","progress":P,"cause":"g-p",
//  "score":S,"gems":G,"revives":R,"offers":O,"seconds":T,"beat_share":B,"beat_plain":P};
//  `cause` only for a loss, "saved":false only while storage refuses saves, `beat_share` and
//  `beat_plain` only when beats were watched.
[[nodiscard]] std::string RunLine(const RunRecord& record);

// What the game shows at the moment the tracker looks.
struct RunSnapshot {
  int level = 0;
  int progress = 0;
  int score = 0;
  int gems = 0;
  std::string_view cause{};
  bool saved = true;
  double time = 0;          // game seconds
  double beatShareSum = 0;  // the beat watch's totals so far
  int beatsWatched = 0;
  int plainBeats = 0;
};

// Contract (feed it the state once per frame):
// - A run starts on entering GAME when none is under way, with the level then stored.
// - COMPLETE finishes it at 100 percent.
// - LOSE marks it lost (progress, cause and score as they are then); REVIVE after it counts an
//   offer; a revive accepted (PREPARE straight after REVIVE) continues it with one revive more; PREPARE,
//   FINISH or MENU after the loss finish it as a loss, with the gems owned then.
// - MENU during a run that was not lost (left from the pause menu) drops it without a line.
class RunTracker {
 public:
  using State = application::Controller::State;

  [[nodiscard]] std::optional<RunRecord> Observe(State state, State previous, const RunSnapshot& now);
  [[nodiscard]] int finishedRuns() const { return finished_; }
  // A run has started and not finished (a revive keeps it under way).
  [[nodiscard]] bool underWay() const { return active_; }

 private:
  RunRecord Finish(const RunSnapshot& now);
  void MarkEnd(const RunSnapshot& now);
  State seen_ = State::NONE;
  double startedAt_ = 0;
  double shareAtStart_ = 0;
  int beatsAtStart_ = 0;
  int plainAtStart_ = 0;
  bool active_ = false;
  bool lost_ = false;
  int finished_ = 0;
  RunRecord current_;
};

// RunReport: the tracker on the running scene. Each frame, after the updates, it reads the
// controller and writes a line for each finished run (to standard output unless `write` is set).
class BeatWatch;

class RunReport : public engine::Behaviour {
 public:
  std::function<void(const std::string&)> write;
  const BeatWatch* beats = nullptr;  // when set, each run reports its share of blocks on the beat

  void LateUpdate() override;
  [[nodiscard]] int FinishedRuns() const { return tracker_.finishedRuns(); }
  [[nodiscard]] const std::optional<RunRecord>& lastRun() const { return last_; }

 private:
  [[nodiscard]] RunSnapshot Snapshot(const application::Controller& controller) const;
  RunTracker tracker_;
  std::optional<RunRecord> last_;
};

// Adds a RunReport to the scene and returns it (owned by the scene).
RunReport& AttachRunReport(engine::Scene& scene);

}  // namespace vok::app
