// The layout and look of the store screen, its tiles and the reward and unlock popups, in design
// units of the portrait canvas (1080 x 1920, y up).
#pragma once

#include "scene/screen_layout.h"

namespace vok::scene::layout::store {

// ---- popups shared look ----
constexpr Box kOrnament{kCentre, kCentre, {0, 60}, {1000, 1000}};
constexpr engine::Color kOrnamentColour{1, 0.85f, 0.3f, 1};
constexpr Box kHeading{kTop, kCentre, {0, -300}, {1000, 150}};  // moves down by 200 as it shows
constexpr float kHeadingFont = 110;
constexpr Box kClose{kBottom, kCentre, {0, 300}, {460, 160}};  // moves up by 200 as it shows
constexpr float kCloseRadius = 74;
constexpr float kCloseFont = 74;

// ---- unlock popups ----
constexpr Box kBallPicture{kCentre, kCentre, {0, 60}, {520, 520}};
constexpr Box kBallGloss{{0.32f, 0.72f}, kCentre, {0, 0}, {150, 110}};
constexpr Box kPlatePicture{kCentre, kCentre, {0, 60}, {560, 560}};
constexpr Box kSongCard{kCentre, kCentre, {0, 60}, {900, 300}};
constexpr float kSongCardRadius = 60;
constexpr Box kSongCardTitle{kCentre, kCentre, {0, -30}, {840, 120}};
constexpr Box kSongCardNote{kCentre, kCentre, {0, 80}, {200, 110}};
constexpr float kSongCardFont = 72;

// ---- gem reward popup ----
constexpr Box kRewardGem{kCentre, kCentre, {0, 120}, {380, 380}};
constexpr Box kRewardPresent{kCentre, kCentre, {0, -300}, {300, 300}};
constexpr Box kRewardAmount{kCentre, kCentre, {0, -120}, {800, 160}};
// Where the gift popup has its heading; on a plate, as the burst's gems fly behind it.
constexpr Box kRewardHeading{kCentre, kCentre, {0, 560}, {760, 170}};
constexpr float kRewardHeadingFont = 110;
constexpr float kRewardHeadingRadius = 85;
constexpr float kRewardFont = 130;
constexpr Box kBurstGem{kCentre, kCentre, {0, 0}, {90, 90}};
constexpr int kBurstGems = 50;

}  // namespace vok::scene::layout::store
