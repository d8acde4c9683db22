// The layout and look of the menu, prepare and game screens and of the top bar (gem counter,
// level progress), in design units of the portrait canvas (1080 x 1920, y up). Every position
// and size of those screens lives here, so that the builder only assembles them.
#pragma once

#include <string_view>

#include "engine/math.h"
#include "screens/ui_box.h"
#include "screens/ui_widgets.h"

namespace vok::scene::layout {

inline constexpr std::string_view kClickSound = "Audio/effects/click.wav";
inline constexpr float kClickVolume = 0.6f;

using Box = application::screens::UiBox;

constexpr engine::Vec2 kTop{0.5f, 1};
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Vec2 kBottom{0.5f, 0};
constexpr engine::Vec2 kTopRight{1, 1};
constexpr engine::Vec2 kBottomRight{1, 0};
constexpr engine::Vec2 kFull{1080, 1920};

// ---- palette: saturated candy colours that read over any sky ----
namespace colour {
constexpr engine::Color kGreen{0.18f, 0.80f, 0.38f, 1};
constexpr engine::Color kBlue{0.20f, 0.60f, 1.00f, 1};
constexpr engine::Color kPurple{0.62f, 0.36f, 0.95f, 1};
constexpr engine::Color kOrange{1.00f, 0.58f, 0.12f, 1};
constexpr engine::Color kYellow{1.00f, 0.80f, 0.15f, 1};
constexpr engine::Color kPink{1.00f, 0.24f, 0.50f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kInk{0.16f, 0.12f, 0.30f, 1};        // dark text on light pills
constexpr engine::Color kShade{0.05f, 0.04f, 0.16f, 0.34f};  // translucent pills and panels
constexpr engine::Color kBarBack{0.05f, 0.04f, 0.16f, 0.55f};
constexpr engine::Color kNextLevel{0.16f, 0.13f, 0.34f, 0.85f};
// The title's letters, one colour each.
constexpr engine::Color kTitle[] = {
    {1.00f, 0.30f, 0.45f, 1}, {1.00f, 0.62f, 0.10f, 1}, {1.00f, 0.85f, 0.10f, 1}, {0.25f, 0.85f, 0.45f, 1},
    {0.20f, 0.70f, 1.00f, 1}, {0.60f, 0.45f, 1.00f, 1}, {1.00f, 0.40f, 0.80f, 1}};
}  // namespace colour

// A button's face sits on a darker copy of itself moved down: a candy button with depth.
constexpr float kButtonDepth = 14;
constexpr float kButtonShadeFactor = 0.72f;  // brightness of the lower copy
// Press feedback: squash on press, spring back on release.
constexpr float kPressScale = 0.9f;
constexpr float kPressTime = 0.06f;
constexpr float kReleaseTime = 0.12f;

// Every candy button of the screens looks and reacts alike; only the face and its roundness vary.
inline application::screens::ButtonLook CandyLook(engine::Color face, float radius) {
  return {face, radius, kButtonDepth, kButtonShadeFactor, kPressScale, kPressTime, kReleaseTime};
}

// A song label: a pill with a note at its left end and the title in the middle.
constexpr float kSongPillRadius = 42;
constexpr float kSongNoteInset = 52;   // the note's centre from the pill's left end
constexpr float kSongTitleInset = 96;  // room left and right of the title

// ---- top bar (shared by every screen) ----
namespace hud {
constexpr Box kCurrency{kTopRight, kTopRight, {-36, -40}, {290, 104}};
constexpr float kCurrencyRadius = 52;
constexpr Box kCurrencyIcon{{0, 0.5f}, kCentre, {58, 0}, {96, 96}};
constexpr Box kCurrencyValue{{0, 0.5f}, {0, 0.5f}, {118, 0}, {160, 90}};  // grows to the right of the gem
constexpr float kCurrencyFont = 66;

constexpr Box kProgress{kTop, kCentre, {0, -210}, {600, 48}};  // width = the bar's length
constexpr float kProgressRadius = 24;
constexpr float kProgressFillInset = 8;
constexpr Box kLevelBadge{kCentre, kCentre, {0, 0}, {124, 124}};
constexpr float kLevelBadgeOffset = 600 / 2.0f + 58;  // from the bar's centre
constexpr Box kMarker{{0, 0.5f}, kCentre, {0, 0}, {44, 44}};
}  // namespace hud

// ---- menu ----
namespace menu {
constexpr float kTitleY = -560;  // from the top
constexpr float kTitleLetterWidth = 132;
constexpr float kTitleFont = 210;
constexpr float kTitleTilt = 6;  // degrees, alternating
constexpr Box kTagline{kTop, kCentre, {0, -700}, {620, 92}};
constexpr float kTaglineFont = 46;
constexpr float kTaglineRadius = 46;
constexpr Box kSong{kTop, kCentre, {0, -810}, {640, 92}};
constexpr float kSongFont = 44;

constexpr Box kPlay{kBottom, kCentre, {0, 730}, {580, 200}};
constexpr float kPlayFont = 112;
constexpr float kPlayRadius = 100;

constexpr float kTileY = 470;  // the store, song and more tiles, from the bottom
constexpr float kTileSpacing = 300;
constexpr engine::Vec2 kTileSize{240, 230};
constexpr float kTileRadius = 56;
constexpr Box kTileIcon{kCentre, kCentre, {0, 28}, {128, 128}};
constexpr Box kTileLabel{kBottom, kCentre, {0, 38}, {240, 60}};
constexpr float kTileFont = 44;
constexpr Box kBadge{kTopRight, kCentre, {-14, -14}, {92, 92}};
constexpr float kBadgeFont = 64;

constexpr float kRoundY = 250;  // the rate and social buttons, from the bottom (above the banner strip)
constexpr float kRoundSpacing = 190;
constexpr float kRoundSize = 124;
constexpr float kRoundFont = 66;
}  // namespace menu

// ---- in-game notifications ----

// ---- prepare ----
namespace prepare {
// The hint sits on a dark card above the ball, so it reads over the white track.
constexpr Box kHint{kBottom, kCentre, {0, 1160}, {920, 420}};
constexpr float kHintRadius = 60;
constexpr engine::Color kHintCard{0.05f, 0.04f, 0.16f, 0.45f};
constexpr Box kHintTrack{kCentre, kCentre, {0, 70}, {620, 24}};  // the line the hand slides along
constexpr Box kHintHand{kCentre, {0.45f, 0.85f}, {0, 70}, {180, 180}};
constexpr float kHintSwing = 250;         // design units either side
constexpr float kHintSwingPeriod = 1.6f;  // seconds for a full left-right-left
constexpr Box kHintText{kCentre, kCentre, {0, -128}, {880, 100}};
constexpr float kHintFont = 66;
constexpr Box kHintArrows{kCentre, kCentre, {0, 72}, {820, 120}};
constexpr float kHintArrowsFont = 96;

constexpr float kButtonY = 300;  // clear of the banner strip
constexpr float kButtonX = 330;  // either side of the centre
constexpr float kButtonSize = 190;
constexpr Box kButtonLabel{kBottom, kCentre, {0, -40}, {200, 60}};
constexpr float kButtonLabelFont = 40;
constexpr float kButtonLabelRadius = 32;

// The mission card under the top bar: what the current mission asks, how far it is, its reward.
constexpr Box kMission{kTop, kCentre, {0, -400}, {940, 250}};
constexpr float kMissionRadius = 48;
constexpr engine::Color kMissionCard{0.05f, 0.04f, 0.16f, 0.62f};
constexpr Box kMissionTitle{kTop, {0, 1}, {-440, -22}, {500, 56}};
constexpr float kMissionTitleFont = 40;
constexpr Box kMissionText{kCentre, {0, 0.5f}, {-440, 22}, {700, 70}};
constexpr float kMissionTextFont = 44;
constexpr Box kMissionBar{kBottom, {0, 0.5f}, {-440, 56}, {620, 30}};
constexpr float kMissionBarRadius = 15;
constexpr Box kMissionReward{kTopRight, {1, 1}, {-30, -22}, {200, 64}};
constexpr float kMissionRewardFont = 52;
constexpr Box kMissionSkip{kBottomRight, kCentre, {-120, 72}, {190, 84}};
constexpr float kMissionSkipFont = 38;
}  // namespace prepare

// ---- in-game banners: a new best score, a reached mission ----
namespace notification {
constexpr Box kBanner{kTop, kCentre, {0, 100}, {800, 150}};  // starts above the top edge
constexpr float kRadius = 75;
constexpr float kFont = 62;
constexpr engine::Color kBest{0.98f, 0.42f, 0.10f, 1};     // dark enough for white text
constexpr engine::Color kMission{0.10f, 0.52f, 0.26f, 1};  // dark enough for white text
}  // namespace notification

// ---- game ----
namespace game {
constexpr Box kSong{kTop, kCentre, {0, -330}, {640, 84}};
constexpr float kSongFont = 42;
constexpr Box kScore{kTop, kCentre, {0, -430}, {600, 110}};
constexpr float kScoreFont = 96;
constexpr Box kBanner{kCentre, kCentre, {0, 180}, {1020, 230}};
constexpr float kBannerFont = 112;
constexpr float kBannerRadius = 60;
constexpr Box kGuide{kCentre, kCentre, {0, -260}, {940, 340}};
constexpr float kGuideFont = 58;
constexpr float kGuideRadius = 48;
constexpr Box kPause{{0, 1}, kCentre, {96, -100}, {120, 120}};  // top left, clear of the gem counter
constexpr float kPauseFont = 56;
constexpr std::string_view kGemSound = "Audio/effects/coin.wav";
constexpr std::string_view kChimeSound = "Audio/effects/reward.wav";
}  // namespace game

// ---- the paused run ----
namespace pause {
constexpr engine::Color kBackdrop{0.03f, 0.02f, 0.10f, 0.72f};
constexpr Box kTitle{kCentre, kCentre, {0, 330}, {800, 160}};
constexpr float kTitleFont = 120;
constexpr Box kResume{kCentre, kCentre, {0, 60}, {560, 180}};
constexpr Box kMenu{kCentre, kCentre, {0, -200}, {560, 150}};  // well apart from resume
constexpr float kButtonFont = 80;
}  // namespace pause

}  // namespace vok::scene::layout
