// DisplayWheel: the lucky wheel itself: a disc of eight segments that turns under a ticking
// pointer and stops on a segment drawn before it starts, with sparkles over it while shown.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "core/entity.h"
#include "rewards/display_wheel_element.h"

namespace engine {
class AudioSource;
}

namespace vok {
class Pool;
}

namespace vok::application::entities {

// Contract:
// - Shown: the pointer and the disc are unturned, every segment shows its face, and a sparkle
//   is placed once a second. Hidden: the sparkles go back to their pool and the segments hide.
// - OnAction draws the landing segment uniformly, turns the disc ten times round plus that
//   segment's offset and a jitter of at most 10 degrees over 4 s, flashes the segment and then
//   calls `action` with its type and parameter. One second after the disc stops it is turned
//   back to 0 and every segment updates its face.
// - Segment i sits at +45 x i degrees on the disc, so a disc turned by -45 x i brings it under
//   the pointer at the top.
class DisplayWheel : public Entity {
 public:
  using Type = DisplayWheelElement::Type;
  using Action = std::function<void(Type, int)>;
  struct Audio {
    engine::AudioSource* action = nullptr;    // as a spin starts
    engine::AudioSource* complete = nullptr;  // as the disc stops
  };
  static constexpr int kSegments = 8;
  static constexpr float kSegmentAngle = 360.0f / kSegments;
  static constexpr float kTurns = 3600;  // ten full turns
  static constexpr float kJitter = 10;   // degrees either way, well inside a segment's half
  static constexpr float kSpinTime = 4;
  static constexpr float kSettleTime = 1;  // from the stop to the disc's reset

  Audio audioSources;
  Node* background = nullptr;   // the disc that turns; the segments are its children
  Node* decoration1 = nullptr;  // the pointer that ticks
  Node* decoration2 = nullptr;  // the hub; not animated
  std::vector<DisplayWheelElement*> elements;
  Node* sparkles = nullptr;   // where the sparkles are placed, at the wheel's centre
  Pool* particles = nullptr;  // their pool; none, no sparkles
  float sparkleRadius = 400;

  // Starts one spin; returns the landing segment's index, or -1 (nothing started) while a spin
  // is still running or the wheel has no segments.
  virtual int OnAction(Action action);
  // True from the start of a spin until the disc has been reset after it.
  [[nodiscard]] bool Spinning() const { return spinning_; }
  [[nodiscard]] float DiscAngle() const { return angle_; }
  [[nodiscard]] DisplayWheelElement* Element(int index) const;

  struct Landing {
    int index = 0;
    float jitter = 0;
  };
  // What a spin is decided by before it starts: a segment of `segments`, uniformly, and a
  // jitter uniform in [-kJitter, kJitter]; from the game's random source.
  [[nodiscard]] static Landing DrawLanding(int segments);
  // Where a spin that lands on `index` with `jitter` leaves the disc.
  [[nodiscard]] static float LandingAngle(int index, float jitter);
  // The segment under the pointer when the disc is turned by `angle` degrees.
  [[nodiscard]] static int SegmentAt(float angle);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void TurnDisc(float angle);
  void StartTicking();
  void OnStopped(int index, Action action);
  void Settle();
  void Sparkle();
  float Draw(float min, float max);

  bool spinning_ = false;
  float angle_ = 0;
  float tickSpeed_ = 1;
  std::minstd_rand sparkleDraws_{20260101};  // the look only: never shifts the game's own draws
};

}  // namespace vok::application::entities
