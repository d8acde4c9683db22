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
// The root and backdrop of every screen and popup: the whole design canvas.
constexpr Box kFullScreen{kCentre, kCentre, {0, 0}, kFull};

// ---- palette: saturated candy colours, each dark enough for white text on it ----
// White text on a face needs 3:1 (large text); the faces sit near 4:1, as the face's light top
// band and the press animation take some of it away.
namespace colour {
constexpr engine::Color kGreen{0.08f, 0.56f, 0.25f, 1};
constexpr engine::Color kBlue{0.12f, 0.45f, 0.88f, 1};
constexpr engine::Color kPurple{0.52f, 0.28f, 0.88f, 1};
constexpr engine::Color kOrange{0.86f, 0.36f, 0.02f, 1};
constexpr engine::Color kYellow{1.00f, 0.80f, 0.15f, 1};  // text on dark grounds, or a face for kInk text
constexpr engine::Color kPink{0.90f, 0.16f, 0.42f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kInk{0.16f, 0.12f, 0.30f, 1};  // dark text on light pills
constexpr engine::Color kShade{0.05f, 0.04f, 0.16f,
                               0.70f};  // pills and panels over the track, under white text
constexpr engine::Color kBarBack{0.05f, 0.04f, 0.16f, 0.55f};
constexpr engine::Color kNextLevel{0.16f, 0.13f, 0.34f, 0.92f};
// The social networks' faces, shared by the menu, the more screen and the store's badges.
constexpr engine::Color kFacebook{0.23f, 0.40f, 0.85f, 1};
constexpr engine::Color kTwitter{0.04f, 0.50f, 0.80f, 1};
constexpr engine::Color kInstagram{0.82f, 0.20f, 0.55f, 1};
// The title's letters sit on this plate: bright letters over any sky or track.
constexpr engine::Color kTitlePlate{0.05f, 0.04f, 0.16f, 0.86f};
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
constexpr float kLevelBadgeOffset =
    600 / 2.0f + 86;  // from the bar's centre: clear of the marker at either end
constexpr Box kMarker{{0, 0.5f}, kCentre, {0, 0}, {44, 44}};
}  // namespace hud

// ---- menu ----
namespace menu {
constexpr float kTitleY = -582;  // from the top, the plate clear of the gift button
constexpr float kTitleLetterWidth = 132;
constexpr float kTitleFont = 210;
constexpr float kTitleTilt = 6;  // degrees, alternating
constexpr engine::Vec2 kTitlePlateMargin{40, 12};
constexpr float kTitlePlateRadius = 60;
constexpr Box kTagline{kTop, kCentre, {0, -730}, {620, 92}};
constexpr float kTaglineFont = 46;
constexpr float kTaglineRadius = 46;
constexpr Box kSong{kTop, kCentre, {0, -838}, {640, 92}};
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

// ---- loading: from the first frame until the menu ----
namespace loading {
constexpr engine::Color kBackdrop{0.07f, 0.05f, 0.18f, 1};
constexpr float kTitleY = 300;  // from the centre
constexpr Box kTagline{kCentre, kCentre, {0, 120}, {800, 70}};
constexpr float kTaglineFont = 50;
constexpr Box kSong{kCentre, kCentre, {0, -80}, {960, 80}};
constexpr float kSongFont = 50;
constexpr Box kBar{kCentre, kCentre, {0, -200}, {640, 44}};
constexpr engine::Color kBarBack{1, 1, 1, 0.16f};
constexpr Box kPercent{kCentre, kCentre, {0, -290}, {300, 70}};
constexpr float kPercentFont = 46;
}  // namespace loading

// ---- in-game notifications ----

// ---- prepare ----
namespace prepare {
// The hint sits on a dark card above the ball, so it reads over the white track; from the
// first completed level on it replaces the lesson below.
constexpr Box kHint{kBottom, kCentre, {0, 1160}, {920, 420}};
constexpr float kHintRadius = 60;
constexpr engine::Color kHintCard{0.05f, 0.04f, 0.16f, 0.78f};
constexpr Box kHintTrack{kCentre, kCentre, {0, 70}, {620, 24}};  // the line the hand slides along
constexpr Box kHintHand{kCentre, {0.45f, 0.85f}, {0, 70}, {180, 180}};
constexpr float kHintSwing = 250;         // design units either side
constexpr float kHintSwingPeriod = 1.6f;  // seconds for a full left-right-left
constexpr Box kHintText{kCentre, kCentre, {0, -128}, {880, 100}};
constexpr float kHintFont = 66;
constexpr Box kHintArrows{kCentre, kCentre, {0, 72}, {820, 120}};
constexpr float kHintArrowsFont = 96;

// The lesson before the first completed level: the rule in one picture, above the ball.
// Its top stays clear of the mission card above it; its bottom stays clear of the ball.
constexpr Box kLesson{kBottom, kCentre, {0, 1080}, {980, 600}};
constexpr float kLessonRadius = 60;
constexpr Box kLessonTrack{kCentre, kCentre, {0, 150}, {900, 260}};  // the picture's strip of track
constexpr engine::Color kLessonTrackColour{1, 1, 1, 0.10f};
constexpr float kLessonBlock = 130;
constexpr float kLessonBlockX = 310;  // the friend left, the enemy right of the ball
constexpr float kLessonBlockY = 215;
constexpr float kLessonBall = 110;
constexpr float kLessonBallY = 150;
constexpr int kLessonStripes = 3;
constexpr Box kLessonHand{kCentre, {0.45f, 0.85f}, {0, 105}, {120, 120}};
constexpr float kLessonSwing = 150;
constexpr float kLessonMark = 84;  // the tick and cross badges on the blocks
constexpr float kLessonMarkFont = 58;
constexpr Box kLessonSteer{kCentre, kCentre, {0, -60}, {940, 80}};
constexpr float kLessonSteerFont = 62;
constexpr Box kLessonPush{kCentre, kCentre, {0, -150}, {940, 70}};
constexpr Box kLessonAvoid{kCentre, kCentre, {0, -232}, {940, 70}};
constexpr float kLessonRuleFont = 46;

constexpr float kButtonY = 300;  // clear of the banner strip
constexpr float kButtonX = 330;  // either side of the centre
constexpr float kButtonSize = 190;
constexpr Box kButtonLabel{kBottom, kCentre, {0, -40}, {200, 60}};
constexpr float kButtonLabelFont = 40;
constexpr float kButtonLabelRadius = 32;

// The mission card under the top bar: what the current mission asks, how far it is, its reward.
constexpr Box kMission{kTop, kCentre, {0, -400}, {940, 250}};
constexpr float kMissionRadius = 48;
constexpr engine::Color kMissionCard{0.05f, 0.04f, 0.16f, 0.84f};
constexpr Box kMissionTitle{kTop, {0, 1}, {-440, -22}, {500, 56}};
constexpr float kMissionTitleFont = 40;
// The card's width: the reward above it and the skip button below it leave its one line clear.
constexpr Box kMissionText{kCentre, {0, 0.5f}, {-440, 22}, {880, 70}};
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
constexpr Box kScore{kTop, kCentre, {0, -430}, {340, 120}};  // a pill for five digits
constexpr float kScoreFont = 96;
constexpr float kScoreRadius = 60;
constexpr Box kBanner{kCentre, kCentre, {0, 180}, {1020, 230}};
constexpr float kBannerFont = 96;  // "LEVEL COMPLETED" on one line
constexpr float kBannerRadius = 60;
constexpr Box kGuide{kCentre, kCentre, {0, -260}, {940, 340}};
constexpr float kGuideFont = 58;
constexpr float kGuideRadius = 48;
constexpr Box kPause{
    {0, 1}, kCentre, {80, -80}, {120, 120}};  // top left, clear of the gem counter and the level badge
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
