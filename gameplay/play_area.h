// PlayArea: keeping the ball in sight during a run. Steering never rolls it off the track's
// sides; the camera slides sideways and tilts down so that the ball stays on the screen above
// the ad banner's strip while it is ahead of the camera. A ball pushed out of sight all the
// same cannot be steered, so it loses the run.
#pragma once

#include "engine/math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace vok::application::entities {

// Where a world point lands on a `canvas` filling the view seen through `camera`: x and y in the
// canvas's units from its lower left corner, z its depth ahead of the camera (at most 0: behind
// it, and then x and y are 0).
[[nodiscard]] engine::Vec3 ProjectOnto(const engine::Transform& camera, const engine::Camera& lens,
                                       engine::Vec3 world, engine::Vec2 canvas);

// The same on the design canvas (1080 x 1920).
[[nodiscard]] engine::Vec3 DesignPoint(const engine::Transform& camera, const engine::Camera& lens,
                                       engine::Vec3 world);

struct PlayArea {
  // World x of the sides the steering may take the ball's centre to.
  float left = -3.65f, right = 3.65f;
  float bottom = 150;      // design y of the ad banner's top: under it the ball is hidden
  float outOfView = 0.5f;  // seconds a ball may stay out of view before the run is lost
  // World y under which a ball's centre has dropped off the track's side: the track hides it.
  float fallen = -0.35f;
};

// True when a ball drawn at `drawn` (a DesignPoint) is out of the player's sight: behind the
// camera, its centre beside the screen, or under the banner strip. A ball near the bottom edge
// but above the strip is still in view.
[[nodiscard]] bool OutOfView(const PlayArea& area, engine::Vec3 drawn);

// True when a ball at world height `y` has fallen off the track: drawn on the screen maybe, but
// under the track, where nobody sees it and no steering brings it back.
[[nodiscard]] bool FellOff(const PlayArea& area, float y);

// The sideways velocity change that stops a ball heading out at `left` or `right` within the
// next physics step of `step` seconds, so the steering alone never rolls it off the track; 0
// otherwise.
[[nodiscard]] float KeepOnTrack(const PlayArea& area, float ballX, float ballSpeedX, float step);

// The camera's sideways framing: the track is wider than the screen at the ball's row, so the
// camera slides just enough to keep the whole ball `margin` inside the sides, and eases back to
// its start when the ball allows it.
struct SideFraming {
  float margin = 140;    // design units between the ball's centre and a side of the screen
  float returnRate = 3;  // share of the way back per second
};

// The camera's tilt: a ball that drops back is drawn lower, so the camera pitches down just
// enough to keep it `lowest` above the bottom of the canvas, up to `maxPitch`, and eases back.
struct TiltFraming {
  float lowest = 360;    // design y the ball's centre is kept above (the banner strip and a margin)
  float maxPitch = 80;   // degrees below the horizon
  float returnRate = 2;  // share of the way back per second
};

// The camera pitch (degrees below the horizon) for this frame. `drop` and `ahead` are the ball's
// height under and distance ahead of the camera.
[[nodiscard]] float TiltDown(const TiltFraming& framing, float pitch, float homePitch, float drop,
                             float ahead, float fieldOfView, float dt);

// The camera x for this frame. `ball` is where the ball is drawn with the camera at `cameraX`.
[[nodiscard]] float FrameSideways(const SideFraming& framing, float cameraX, float homeX, engine::Vec3 ball,
                                  float fieldOfView, float dt);

}  // namespace vok::application::entities
