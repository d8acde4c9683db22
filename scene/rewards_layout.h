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

constexpr engine::Color kBackdrop{0.05f, 0.04f, 0.16f, 0.82f};
constexpr Box kHeading{kCentre, kCentre, {0, 560}, {900, 140}};
constexpr float kHeadingFont = 110;
constexpr Box kPicture{kCentre, kCentre, {0, 150}, {460, 460}};
constexpr Box kDouble{kCentre, kCentre, {0, -300}, {640, 170}};
constexpr float kDoubleFont = 64;
constexpr Box kClose{kCentre, kCentre, {0, -520}, {420, 140}};
constexpr float kCloseFont = 64;
constexpr float kButtonRadius = 70;

// ---- the daily promotion ----
constexpr Box kPromotionPanel{kCentre, kCentre, {0, 0}, {980, 1240}};
constexpr float kPromotionPanelRadius = 60;
constexpr Box kPromotionTitle{kTop, kCentre, {0, -110}, {900, 130}};
constexpr float kPromotionTitleFont = 96;
constexpr engine::Vec2 kDayCard{210, 270};
constexpr float kDayCardRadius = 36;
constexpr float kDaySpacing = 230;
constexpr float kDayRow1 = 230;  // days 1 to 4, from the panel's centre
constexpr float kDayRow2 = -80;  // days 5 to 7
constexpr Box kDayLabel{kTop, kCentre, {0, -40}, {210, 60}};
constexpr float kDayLabelFont = 44;
constexpr Box kDayGem{kCentre, kCentre, {0, 0}, {90, 90}};
constexpr Box kDayAmount{kBottom, kCentre, {0, 40}, {210, 60}};
constexpr float kDayAmountFont = 48;
constexpr engine::Color kDayLit{0.86f, 0.36f, 0.02f, 1};  // dark enough for white text
constexpr engine::Color kDayUnlit{1, 1, 1, 0.22f};
constexpr Box kPromotionCountdown{kBottom, kCentre, {0, 110}, {900, 80}};
constexpr float kPromotionCountdownFont = 52;
constexpr Box kPromotionClose{kBottom, kCentre, {0, 300}, {460, 160}};  // rises 200 to here as it shows

}  // namespace vok::scene::layout::rewards
