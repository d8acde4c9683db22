// The layout and look of the store screen: its panels, tabs, lists, tiles and headers, in
// design units of the portrait canvas (1080 x 1920, y up).
#pragma once

#include "scene/screen_layout.h"

namespace vok::scene::layout::store_screen {

constexpr engine::Color kPanel{0.10f, 0.08f, 0.22f, 1};
constexpr float kTopStrip = 240;  // left clear for the gem counter of the top bar
// The lists scroll between the tab band and the bottom band; both are drawn over the rows.
constexpr Box kTopBand{kTop, kTop, {0, -kTopStrip}, {1080, 300}};
constexpr Box kBottomBand{kBottom, kBottom, {0, 0}, {1080, 330}};
constexpr Box kViewport{kTop, kTop, {0, -kTopStrip - 300}, {1080, 1920 - kTopStrip - 300 - 330}};
constexpr float kPanelRadius = 0;

constexpr Box kTitle{kTop, kCentre, {0, -80}, {600, 120}};
constexpr float kTitleFont = 96;
// The rule under the title, between it and the tabs (through the title it read as a strike).
constexpr Box kTitleRule{kTop, kCentre, {0, -152}, {760, 8}};
constexpr Box kClose{{0, 1}, kCentre, {110, -80}, {130, 130}};
constexpr float kCloseFont = 70;
constexpr Box kTabs[] = {{kTop, kCentre, {-340, -225}, {320, 120}},
                         {kTop, kCentre, {0, -225}, {320, 120}},
                         {kTop, kCentre, {340, -225}, {320, 120}}};
constexpr const char* kTabLabels[] = {"BALLS", "PLATES", "SONGS"};
constexpr float kTabRadius = 36;
constexpr float kTabFont = 56;

constexpr Box kVideo{kBottom, kCentre, {0, 268}, {560, 140}};  // clear of the banner strip
constexpr float kVideoRadius = 80;
constexpr float kVideoFont = 66;
constexpr Box kVideoGem{{1, 0.5f}, kCentre, {-80, 0}, {90, 90}};

// ---- rows ----
constexpr float kRowHeight = 270;
constexpr float kSongRowHeight = 200;
constexpr float kSeparatorHeight = 150;
constexpr float kTileSlots[] = {-405, -135, 135, 405};  // centres at 1/8, 3/8, 5/8, 7/8 of the width
constexpr engine::Vec2 kTile{240, 240};
constexpr engine::Vec2 kSongTile{1000, 170};
constexpr float kTileRadius = 40;
constexpr engine::Color kNormal{1, 1, 1, 0.14f};
constexpr engine::Color kSelected{1.00f, 0.24f, 0.50f, 1};
constexpr Box kPicture{kCentre, kCentre, {0, 8}, {180, 180}};
constexpr Box kPictureGloss{{0.32f, 0.72f}, kCentre, {0, 0}, {52, 38}};
constexpr Box kBadge{kCentre, kCentre, {0, 0}, {200, 84}};
constexpr float kBadgeRadius = 42;
constexpr float kBadgeFont = 52;
constexpr Box kSongBadge{{1, 0.5f}, kCentre, {-130, 0}, {200, 84}};
constexpr Box kSongTitle{kCentre, kCentre, {-90, 0}, {700, 90}};
constexpr float kSongFont = 56;
constexpr Box kNew{{1, 1}, kCentre, {-36, -30}, {96, 50}};
constexpr float kNewFont = 34;

constexpr Box kHeaderName{{0, 0.5f}, {0, 0.5f}, {70, -10}, {700, 80}};
constexpr Box kHeaderCount{{1, 0.5f}, {1, 0.5f}, {-70, -10}, {260, 80}};
constexpr float kHeaderFont = 56;

}  // namespace vok::scene::layout::store_screen
