// Autoplay: a bot that plays as a finger would. It pushes pointer presses, moves and releases
// into the engine's input queue, the same queue a touch screen fills; it never calls the
// steering. It may look at the live track (the enemy blocks ahead) to choose its way.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_policy.h"
#include "app/player_bot.h"
#include "app/run_report.h"
#include "core/controller.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui_event_system.h"

namespace engine {
class Input;
class Scene;
class PointerTarget;
}  // namespace engine

namespace vok::app {

// Contract:
// - In MENU and PREPARE, once the screen has settled, it presses on the play area (a point whose
//   topmost interface element is the steering's touch area, so no button is pressed). While
//   something covers the play area it presses that cover's "Close" control, or waits; it never
//   taps blindly.
// - Policy GOOD keeps the finger down through the run and drags towards the lane that stays
//   clear of enemies furthest, holding the ball a little further ahead than the camera's
//   start-line distance. A friend ahead that it would push into an enemy (WouldJam) is steered
//   around as an enemy is, unless such friends wall every way that keeps up with the camera:
//   then it shoves one along a lane the enemies leave clear. When every lane is blocked close ahead it
//   crosses to the opening along a diagonal, rolling on as fast as the free rows between the walls allow (it
//   stops on a row only where nothing faster fits), crosses quicker when its lead over the camera is short,
//   shuns crossings that the camera would leave out of view, then catches up; near the screen's edge it lifts
//   and presses again at the middle, as a player would, and so it does on the straight roll to a crossing's
//   start when the finger has strayed far from the middle. It steers only as a finger can: the ball goes out
//   of view and loses the run for the bot as for anyone.
// - Policy IDLE releases at once after each starting press and never drags.
// - Policy PLAYER plays like a person (PlayerBot): it sees only the ball and the blocks the
//   screen shows, an enemy by its stripes, and never reads a block's level node; it reacts
//   late and drags at a thumb's speed, a little off its aim. It slips as the good bot does.
// - A player slips now and then, and the good bot does too, so that long scripted runs meet
//   losses, revives and declines: from `slipAt` of every `slipEvery`-th run it mixes up the
//   colours and steers for the nearest enemy ahead, until the run leaves the game (a loss, or
//   the finish). After a revive it plays well again. `slipEvery` 0 never slips (the level proof).
// - On the revive screen it takes the first offer of a run (taps the revive button) and
//   declines the next (waits for the close button, then taps it), so scripted runs go down both
//   paths.
// - The rate-us popup after a completed level is closed (its close button, once it takes taps):
//   the bot never rates.
// - In every other state the finger is lifted.
// - Events pushed in a frame are applied at the start of the next one.
class Autoplay : public engine::Behaviour {
 public:
  enum class Policy { GOOD = 0, IDLE = 1, PLAYER = 2 };

  Policy policy = Policy::GOOD;
  engine::Input* input = nullptr;  // the engine's queue; the bot's only way to act
  LaneOptions lanes;
  float settleTime = 0.5f;      // seconds in MENU or PREPARE before the starting press
  float retryTime = 1.5f;       // a press that starts nothing is tried again after this
  float maxLateralSpeed = 4;    // units per second across
  float slideSpeed = 8;         // the same, crossing a free row while the camera rolls on
  float flickSpeed = 12;        // the same, when the ball's lead over the camera is short
  float shortLead = 3;          // units of z ahead of the camera
  float catchUpRate = 1.5f;     // per second, of the way back to the held distance
  float catchUpSpeed = 3;       // units per second faster than the camera, at most
  float lowestGap = 0.5f;       // a crossing that would end with less lead over the camera is shunned
  float holdAhead = 2;          // held this much further ahead than the start line, as room to slide
  float safetyMargin = 0.35f;   // kept across between the ball and an enemy's widest reach
  float rowMargin = 0.06f;      // the same along the track, where rows leave narrow gaps
  float friendMargin = 0.1f;    // kept across from a friend that must not be pushed
  float slideLookahead = 3.5f;  // a lane blocked closer than this makes the bot look for a slide
  float sweepTime = 0.6f;       // a block seen moving covers where it will be this much later
  float heldTime = 0.25f;       // seconds held short of a crossing's start before it crosses there
  int slipEvery = 10;           // runs 10, 20, ... slip; 0: never
  float slipAt = 0.2f;          // of the level's progress
  float slipSpeed = 3.5f;       // units per second across, while slipping

  Autoplay();
  void Update() override;
  // Makes this a player-like bot whose reactions and aim are drawn from `seed`.
  void PlayLikeAPerson(PlayerOptions options, std::uint32_t seed);
  [[nodiscard]] const PlayerBot* player() const { return player_.get(); }

  // What the bot saw last (for tests and benchmarks).
  [[nodiscard]] float targetX() const { return targetX_; }
  [[nodiscard]] bool sliding() const { return mode_ == Mode::SLIDE; }
  [[nodiscard]] bool slipping() const { return mode_ == Mode::SLIP; }
  [[nodiscard]] const std::vector<Footprint>& enemies() const { return enemies_; }

 private:
  enum class Phase { LIFTED, PRESSED };
  enum class Mode { RUN, SLIDE, SLIP };
  void Press(engine::Vec2 pixels);
  void Release();
  void PlayMenu(bool justEntered);
  void PlayRevive(bool justEntered);
  void PlayPromotion(bool justEntered);
  void PlayRateUs(bool justEntered);
  void PlayWheel(bool justEntered);
  // Taps the middle of an interface element: pressed now, released on the next frame.
  void Tap(const engine::GameObject& element);
  void Steer();
  void SteerLikeAPerson();
  // What a player sees now: the ball, and the blocks whose middle is on the screen.
  [[nodiscard]] View LookAtTheScreen() const;
  // Moves the held finger by `design` units (y up), lifting it near the screen's edge.
  void DragFinger(engine::Vec2 design);
  // The held finger's way from where presses land, in design units.
  [[nodiscard]] engine::Vec2 FingerOffset() const;
  // True once this run's slip is due and while it lasts.
  [[nodiscard]] bool SlipDue() const;
  [[nodiscard]] engine::Vec2 SlipVelocity(const engine::Vec3& ball, float cameraSpeed);
  // The velocity the ball should have now: across to the lane, along as the mode wants.
  [[nodiscard]] engine::Vec2 WantedVelocity(const engine::Vec3& ball, const engine::Vec3& velocity,
                                            float holdZ, float cameraSpeed);
  // One walk over the track: the enemies between `fromZ` and `toZ`, and the friends ahead of the
  // ball up to `toZ`.
  void CollectBlocks(float ballZ, float fromZ, float toZ);
  // The enemies, and the friends ahead that would jam against them if pushed.
  void CollectBlockers();
  void UpdateTrackEdges();
  // Moves the crossing's start to the ball once it has been held short of it for `heldTime`.
  void CrossFromHereWhenHeld(const engine::Vec3& ball, const engine::Vec3& velocity, float gap, float dt);
  // A window point on the steering's touch area; else, when something covers it, on a control
  // named "Close" (an ad's); else none.
  [[nodiscard]] std::optional<engine::Vec2> TouchPoint() const;
  void PressOnPlayArea();
  [[nodiscard]] bool OnTouchArea(const engine::PointerTarget* target) const;

  Phase phase_ = Phase::LIFTED;
  bool revivedThisRun_ = false;  // the first offer of the run was taken
  RunTracker runs_;              // counts runs as the run lines do: a revive continues one
  bool slippedThisRun_ = false;
  float slipDirection_ = 1;
  bool actionTapped_ = false;   // on this offer
  bool tapPending_ = false;     // a tap's release is due this frame
  engine::Vec2 pointer_{0, 0};  // window pixels
  int lastState_ = -1;
  double stateSince_ = 0;
  double pressedAt_ = 0;
  double lookedAt_ = -1e9;
  float targetX_ = 0;
  Mode mode_ = Mode::RUN;
  Crossing slide_;
  bool crossingStarted_ = false;
  float heldFor_ = 0;                    // seconds the ball has been held short of the crossing's start
  float slideLateral_ = 8;               // the crossing's speed across
  std::vector<Footprint> enemies_;       // widened by the ball and the margins
  std::vector<Footprint> enemyBlocks_;   // the same blocks, not widened
  std::vector<Footprint> friendsAhead_;  // not widened, not yet judged
  std::vector<Footprint> blockers_;      // what the ball steers around: enemies_ and jamming friends
  // Where each enemy was last frame, to see the ones that move (pushed, turned by their group).
  struct Seen {
    const void* element;
    engine::Vec2 centre;
  };
  std::vector<Seen> seen_, seenNext_;
  engine::UiEventSystem ui_;  // hit tests only; kept so its buffers are reused
  std::unique_ptr<PlayerBot> player_;
};

// Adds an Autoplay with `bot` ("good", "idle" or "player"; anything else is logged and plays
// "good"); the player-like bot draws its reactions from `seed`.
Autoplay& AttachAutoplay(engine::Scene& scene, engine::Input& input, const std::string& bot,
                         std::uint32_t seed = 0);

}  // namespace vok::app
