// BeatWatch: counts, at each beat of a run, how many of the blocks on screen visibly react to it
// (a pulse, a hop, a slide or a turn seen a moment after the beat), so a survey can tell whether
// the song shows on the track. It only looks; it changes nothing.
#pragma once

#include <vector>

#include "core/controller.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Scene;
}

namespace vok::application::entities {
class Element;
}

namespace vok::app {

// Contract:
// - In the watched state (GAME: a run; MENU: the track behind the menu), each beat raised on
//   the beat hub is looked at once: the pose of every block on screen then, and again
//   `lookAfter` seconds later. A block whose scale, place or turn changed in between reacted (a
//   patrol the beat turns round moves; so does a friend the ball shoves, which the count
//   accepts); one that left the scene in between does not count.
// - totals() only grows: the run lines take the difference over a run.
class BeatWatch : public engine::Behaviour {
 public:
  struct Totals {
    double shareSum = 0;  // sum over the beats seen of the share of blocks reacting
    int beats = 0;        // beats with at least one block on screen
    int plainBeats = 0;   // of those, the beats at which at least `plainShare` reacted
  };
  float lookAfter = 0.12f;  // a pulse grows for 0.15 s: most of it shows by then
  float plainShare = 0.6f;  // a beat is plain to see when this share of the blocks reacts
  application::Controller::State watched = application::Controller::State::GAME;

  void Update() override;
  [[nodiscard]] const Totals& totals() const { return totals_; }

 private:
  struct Pose {
    const application::entities::Element* element;
    engine::Vec3 scale;
    engine::Quat rotation;
    engine::Vec3 position;
  };
  void TakePoses();
  void Compare();

  long long beatsSeen_ = -1;
  double dueAt_ = -1;  // < 0: no beat waiting to be compared
  std::vector<Pose> poses_;
  Totals totals_;
};

// Adds a BeatWatch to the scene and returns it (owned by the scene).
BeatWatch& AttachBeatWatch(engine::Scene& scene);

}  // namespace vok::app
