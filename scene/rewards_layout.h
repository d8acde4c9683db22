// Scene values of the rewards: where the gift button sits on the menu and how the gift popup is
// laid out. Design units of the portrait 1080 x 1920 canvas.
#pragma once

#include "scene/screen_layout.h"

namespace vok::scene::layout::rewards {

constexpr engine::Vec2 kTopLeft{0, 1};

// Under the sync button, clear of the title and the level bar.
constexpr Box kPresentButton{kTopLeft, kCentre, {125, -362}, {176, 176}};
constexpr float kPresentRadius = 56;
constexpr Box kPresentIcon{kCentre, kCentre, {0, 20}, {100, 100}};
constexpr Box kPresentLabel{kBottom, kCentre, {0, 28}, {176, 50}};
constexpr float kPresentFont = 42;

constexpr Box kFullScreen{kCentre, kCentre, {0, 0}, kFull};
constexpr engine::Color kBackdrop{0.05f, 0.04f, 0.16f, 0.82f};
constexpr Box kHeading{kCentre, kCentre, {0, 560}, {900, 140}};
constexpr float kHeadingFont = 110;
constexpr Box kPicture{kCentre, kCentre, {0, 150}, {460, 460}};
constexpr Box kDouble{kCentre, kCentre, {0, -300}, {640, 170}};
constexpr float kDoubleFont = 64;
constexpr Box kClose{kCentre, kCentre, {0, -520}, {420, 140}};
constexpr float kCloseFont = 64;
constexpr float kButtonRadius = 70;

}  // namespace vok::scene::layout::rewards
