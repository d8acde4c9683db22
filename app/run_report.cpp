// Run lines. The loss's progress is measured from the camera at the moment of the loss, as the
// counter measures it, rather than the counter's last once-a-second report.
#include "app/run_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/beat_watch.h"
#include "core/storage.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "gameplay/camera_controller.h"
#include "gameplay/character.h"
#include "gameplay/counter.h"

namespace vok::app {

using State = application::Controller::State;

// The ordered JSON type prints keys in the order they are added here. A negative beat share means
// it was not measured, so its key is left out rather than printed as a number.
std::string RunLine(const RunRecord& r) {
  nlohmann::ordered_json line;
  line["event"] = "run";
  line["run"] = r.run;
  line["level"] = r.level;
  line["result"] = r.complete ? "complete" : "lose";
  line["progress"] = r.progress;
  if (!r.complete) line["cause"] = r.cause;
  line["score"] = r.score;
  line["gems"] = r.gems;
  line["revives"] = r.revives;
  line["offers"] = r.offers;
  if (!r.saved) line["saved"] = false;
  // Rounded to two decimals: 12.3456 becomes 1235 hundredths, printed as 12.35.
  line["seconds"] = std::round(r.seconds * 100) / 100;
  if (r.beatShare >= 0) line["beat_share"] = std::round(r.beatShare * 1000) / 1000;
  if (r.plainBeats >= 0) line["beat_plain"] = std::round(r.plainBeats * 1000) / 1000;
  return line.dump();
}

// Beat figures are the watch's totals less those stored at the start: a sum going from 10 to 34
// over 40 beats gives 0.6. With no new beat they stay at -1, which also avoids dividing by zero. A
// loss after a revive calls this again from the same start and overwrites the earlier figures.
void RunTracker::MarkEnd(const RunSnapshot& now) {
  current_.seconds = now.time - startedAt_;
  const int beats = now.beatsWatched - beatsAtStart_;
  current_.beatShare = beats > 0 ? (now.beatShareSum - shareAtStart_) / beats : -1;
  current_.plainBeats = beats > 0 ? static_cast<double>(now.plainBeats - plainAtStart_) / beats : -1;
}

// Gems and the save state are read here, not at the loss, because a lost run is finished only at a
// later state. Clearing active_ keeps the states that follow from reporting the run twice.
RunRecord RunTracker::Finish(const RunSnapshot& now) {
  active_ = false;
  lost_ = false;
  current_.run = ++finished_;
  current_.gems = now.gems;
  current_.saved = now.saved;
  return current_;
}

std::optional<RunRecord> RunTracker::Observe(State state, State previous, const RunSnapshot& now) {
  // Only a change of state counts; otherwise a revive screen held for 100 frames would add 100
  // offers.
  if (state == seen_) return std::nullopt;
  seen_ = state;
  switch (state) {
    case State::GAME:
      // GAME comes round again after a revive; resetting then would lose the run's start, offers
      // and revives.
      if (!active_) {
        current_ = RunRecord{};
        current_.level = now.level;
        startedAt_ = now.time;
        shareAtStart_ = now.beatShareSum;
        beatsAtStart_ = now.beatsWatched;
        plainAtStart_ = now.plainBeats;
        active_ = true;
        lost_ = false;
      }
      return std::nullopt;
    case State::COMPLETE:
      if (!active_) return std::nullopt;
      current_.complete = true;
      current_.progress = 100;
      // A run revived earlier still carries the cause of that loss.
      current_.cause.clear();
      current_.score = now.score;
      MarkEnd(now);
      return Finish(now);
    case State::LOSE:
      if (!active_) return std::nullopt;
      // The record is filled in but held back, since a revive may still continue the run. A later
      // loss overwrites these values.
      lost_ = true;
      current_.complete = false;
      current_.progress = now.progress;
      current_.cause = std::string(now.cause);
      current_.score = now.score;
      MarkEnd(now);
      return std::nullopt;
    case State::REVIVE:
      if (active_ && lost_) current_.offers += 1;
      return std::nullopt;
    case State::PREPARE:
      if (!active_ || !lost_) return std::nullopt;
      // `previous` is the caller's, not seen_. LOSE, REVIVE, PREPARE, GAME, LOSE, MENU therefore
      // yields one record with one revive and one offer.
      if (previous == State::REVIVE) {
        current_.revives += 1;
        lost_ = false;
        return std::nullopt;
      }
      return Finish(now);
    case State::FINISH:
      if (active_ && lost_) return Finish(now);
      return std::nullopt;
    case State::MENU:
      if (active_ && lost_) return Finish(now);
      active_ = false;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

RunSnapshot RunReport::Snapshot(const application::Controller& c) const {
  RunSnapshot now;
  if (const auto* counter = c.counter) {
    now.level = counter->values.level;
    now.score = counter->values.score.current;
    now.gems = counter->values.currency;
    // A zero maximum would divide by zero, so progress then stays 0. Otherwise both steps round
    // down: z 57.9 of 120 is 5700 / 120, so 47. The clamp covers positions before the start or
    // past the end.
    const int max = counter->values.levelProgress.max;
    if (max > 0 && c.cameras.main) {
      const int reached = static_cast<int>(std::trunc(c.cameras.main->transform().position().z));
      now.progress = std::clamp(reached * 100 / max, 0, 100);
    }
  }
  if (c.character) now.cause = c.character->lastCause;
  now.saved = !Storage::saveFailing();
  if (const auto* time = gameObject().scene()->context().time) now.time = time->time;
  if (beats) {
    now.beatShareSum = beats->totals().shareSum;
    now.beatsWatched = beats->totals().beats;
    now.plainBeats = beats->totals().plainBeats;
  }
  return now;
}

void RunReport::LateUpdate() {
  const auto* controller = application::Controller::Instance;
  if (!controller) return;
  auto record = tracker_.Observe(controller->state, controller->p, Snapshot(*controller));
  if (!record) return;
  // The line is built before the record is moved from.
  const std::string line = RunLine(*record);
  last_ = std::move(record);
  if (write) {
    write(line);
    return;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

RunReport& AttachRunReport(engine::Scene& scene) {
  auto object = std::make_unique<engine::GameObject>("RunReport");
  // Moving the unique_ptr into the scene does not move the object itself, so this reference stays
  // good for the caller.
  auto& report = object->AddComponent<RunReport>();
  scene.Add(std::move(object));
  return report;
}

}  // namespace vok::app
