// Scene values of the lucky wheel: its button on the menu, the screen's layout, the eight
// segments and their colours. Design units of the portrait 1080 x 1920 canvas, y up.
#pragma once

#include <array>

#include "rewards/display_wheel_element.h"
#include "scene/screen_layout.h"

namespace vok::scene::layout::wheel {

// On the menu, across from the timed gift: under the gems, clear of the level bar.
constexpr Box kButton{kTopRight, kCentre, {-125, -362}, {176, 176}};
constexpr float kButtonRadius = 56;
constexpr Box kButtonIcon{kCentre, kCentre, {0, 20}, {110, 110}};
constexpr Box kButtonLabel{kBottom, kCentre, {0, 28}, {176, 50}};
constexpr Box kButtonPill{kBottom, kCentre, {0, 28}, {150, 50}};
constexpr float kButtonFont = 42;

constexpr engine::Color kBackdrop{0.05f, 0.04f, 0.16f, 0.94f};
constexpr Box kTitle{kCentre, kCentre, {0, 740}, {760, 130}};
constexpr float kTitleFont = 100;
constexpr Box kClose{kCentre, kCentre, {445, 600}, {130, 130}};
constexpr float kCloseFont = 72;
constexpr Box kDecoration{kCentre, kCentre, {0, 130}, {1060, 1060}};  // a glow behind the wheel
constexpr engine::Color kGlow{1.00f, 0.80f, 0.25f, 0.16f};

// The wheel's centre: higher while the countdown needs room below it.
constexpr float kWheelFreeY = 100;
constexpr float kWheelCooldownY = 170;
constexpr float kRim = 940;
constexpr engine::Color kRimColour{0.98f, 0.74f, 0.16f, 1};
constexpr float kInner = 880;  // shows between the segments
constexpr engine::Color kInnerColour{0.12f, 0.08f, 0.22f, 1};
constexpr float kDisc = 860;
constexpr float kHub = 150;
constexpr Box kPointer{kCentre, {0.5f, 0.75f}, {0, 445}, {110, 140}};
constexpr float kSparkleRadius = 400;
constexpr const char* kSpinSound = "Audio/effects/coin.wav";
constexpr const char* kStopSound = "Audio/effects/reward.wav";
constexpr engine::Vec2 kSparkle{72, 72};

// A face sits on the segment's middle line, the picture outside the label.
constexpr Box kFacePicture{kCentre, kCentre, {0, 315}, {100, 100}};
constexpr Box kFaceLabel{kCentre, kCentre, {0, 215}, {200, 80}};
constexpr float kAmountFont = 64;
constexpr float kItemFont = 46;

struct Segment {
  application::entities::DisplayWheelElement::Type type;
  int gems;              // paid by a gem segment, and by a ball or plate one once nothing is left to win
  engine::Color colour;  // dark enough for white text
};
using SegmentType = application::entities::DisplayWheelElement::Type;
constexpr std::array<Segment, 8> kSegments{{
    {SegmentType::CURRENCY, 25, {0.80f, 0.15f, 0.22f, 1}},
    {SegmentType::BALL, 50, {0.18f, 0.36f, 0.80f, 1}},
    {SegmentType::CURRENCY, 50, {0.52f, 0.22f, 0.78f, 1}},
    {SegmentType::PLATE, 50, {0.08f, 0.48f, 0.27f, 1}},
    {SegmentType::CURRENCY, 75, {0.78f, 0.18f, 0.55f, 1}},
    {SegmentType::BALL, 75, {0.04f, 0.43f, 0.50f, 1}},
    {SegmentType::CURRENCY, 100, {0.76f, 0.32f, 0.04f, 1}},
    {SegmentType::PLATE, 100, {0.25f, 0.22f, 0.62f, 1}},
}};
constexpr const char* kBallPicture = "Balls/2003";
constexpr const char* kPlatePicture = "Plates/2002";

constexpr Box kSpin{kCentre, kCentre, {0, -610}, {620, 170}};  // both spin buttons' home
constexpr float kSpinFont = 64;
constexpr float kSpinRadius = 80;
constexpr Box kCounter{kCentre, kCentre, {0, -405}, {640, 92}};
constexpr float kCounterFont = 48;
constexpr float kCounterRadius = 46;

}  // namespace vok::scene::layout::wheel
