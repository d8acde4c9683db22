// The ball's, camera's and steering's scene values: sizes, physics, the camera's start pose and
// look, the fragments of the shatter and the points of a run. build_ball.cpp turns them into
// objects; the rules read them only through the entities' fields.
#pragma once

#include <string_view>

#include "engine/math.h"

namespace vok::scene::ball {

// The ball: a sphere one cell wide less a margin, resting on the floor top (y 0) at 0.35.
inline constexpr float kRadius = 0.35f;
inline constexpr float kMass = 1;
inline constexpr float kDrag = 0.05f;
inline constexpr float kAngularDrag = 0.4f;
inline constexpr float kFriction = 0.3f;
inline constexpr float kBounciness = 0;
inline constexpr std::string_view kTag = "CHARACTER";  // moving blocks stop when it hits them
inline constexpr engine::Color kColor{1, 1, 1, 1};     // until the first colour skin applies

// The shatter: a 3 x 3 x 3 grid of cubes inside the ball, less its corners and centre.
inline constexpr int kFragmentGrid = 3;
inline constexpr float kFragmentSize = 0.2f;
inline constexpr float kFragmentMass = 0.08f;
inline constexpr float kExplosionSpeed = 4.5f;  // units per second at force 1
inline constexpr float kExplosionRadius = 2;
inline constexpr std::string_view kCrackSound = "Audio/effects/shatter";
inline constexpr float kCrackVolume = 0.9f;

// Points of a run.
inline constexpr int kRowPoints = 1;
inline constexpr int kFriendPoints = 3;
inline constexpr float kRowLength = 1;  // floorWidth 8 over the level's 8 columns

// The camera: behind and above the start line, looking down the track (+z).
inline constexpr engine::Vec3 kCameraPosition{-0.5f, 7, -5};
inline constexpr engine::Vec3 kCameraEuler{45, 0, 0};  // degrees: pitched down
inline constexpr float kFieldOfView = 60;
inline constexpr float kFogStart = 22;
inline constexpr float kFogEnd = 38;
// The ground under everything, dragged along behind the camera.
inline constexpr float kGroundY = -1.2f;
inline constexpr engine::Vec3 kGroundScale{8, 1, 10};  // a 10 x 10 plane: 80 x 100 units
inline constexpr engine::Color kGroundColor{0.16f, 0.17f, 0.22f, 1};

// The play area: the camera keeps the ball drawn above the ad banner's strip (150 high, see
// build_ads.cpp) with room to spare, and steering keeps the whole ball over the track (the floor
// of track_values.h: 8 wide, its middle half a cell left of the ball's start).
inline constexpr float kLowestBallOnScreen = 360;
inline constexpr float kBannerTop = 150;  // a ball drawn under it is out of view
// How long a ball may stay out of view before the run is lost: a player who sees it slip away
// needs about a quarter second to react and as much again to drag it back; longer, and a
// hidden ball meets blocks the player cannot see.
inline constexpr float kOutOfViewGrace = 0.5f;
// The left side as the levels were proved with: the floor reaches on to -4.5, so the lane at -4
// is only half open.
inline constexpr float kPlayAreaLeft = -(4 - kRadius);

// Steering.
inline constexpr float kSensitivity = 0.16f;
inline constexpr float kClampDelta = 42;
inline constexpr float kSpeed = 1.5f;

}  // namespace vok::scene::ball
