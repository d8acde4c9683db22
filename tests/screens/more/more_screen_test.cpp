// The settings page through taps on its named buttons: each switch flips its stored state, a
// social page pays its 50 gems exactly once whatever the player does after, also across restarts,
// and an empty privacy address opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_query.h"
#include "platform/media.h"
#include "songs/music.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

// Taps the more screen's buttons in the whole game and checks what is stored, paid and opened.
// OpenMore enters the state directly and waits half a second before the first tap. CapturedLinks
// collects the addresses the page opens, so a test can count and read them. Each test begins with
// Start and its stored values; Restart then shows which of the changes were kept.
class MoreScreen : public StoreGame {
 protected:
  void OpenMore() {
    controller->ChangeState(State::MORE);
    Seconds(0.5);
  }
  CapturedLinks links;
  // Declared after links, because members are built in the order of their declaration and this one
  // refers into it.
  std::vector<std::string>& opened = links.opened;
};

TEST_F(MoreScreen, EachSwitchFlipsItsStoredStateAndTheCloseButtonGoesBack) {
  Start({{"values.currency", 5}});
  OpenMore();
  ASSERT_TRUE(Shown("more.music"));
  TapNamed("more.music");
  // The stored value is inverted: 1 means switched off, as the music check on the next line shows,
  // and 0 means on.
  EXPECT_EQ(Saved("states.music"), 1);
  EXPECT_FALSE(audio::Music::enabled());
  TapNamed("more.sound");
  EXPECT_EQ(Saved("states.sound"), 1);
  TapNamed("more.music");
  EXPECT_EQ(Saved("states.music"), 0);
  EXPECT_TRUE(audio::Music::enabled());
  TapNamed("more.close");
  ASSERT_TRUE(RunUntil([this] { return controller->state == State::MENU; }, 3));
  Restart();
  EXPECT_EQ(Saved("states.sound"), 1) << "kept after a restart";
  TapNamed("menu.more");
  ASSERT_TRUE(RunUntil([this] { return controller->state == State::MORE; }, 3));
  Seconds(0.5);
  // The switch has to start from the loaded 1 and go back to 0; one that started from its default
  // would store 1 again.
  TapNamed("more.sound");
  EXPECT_EQ(Saved("states.sound"), 0);
}

TEST_F(MoreScreen, ASocialPagePaysFiftyGemsOnceAcrossTapsAndRestarts) {
  Start({{"values.currency", 5}});
  OpenMore();
  ASSERT_TRUE(Shown("more.facebook.reward"));
  TapNamed("more.facebook");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("facebook"), std::string::npos) << opened[0];
  // The reward is looked at only after this wait: 5 gems at the start and 50 for the page make 55,
  // both in the running game and in storage.
  Seconds(1.5);
  EXPECT_EQ(Gems(), 55);
  EXPECT_EQ(Saved("values.currency"), 55);
  EXPECT_EQ(Saved("social.facebook"), 1);
  EXPECT_FALSE(Shown("more.facebook.reward"));
  Seconds(2.5);
  TapNamed("more.facebook");
  Seconds(1.5);
  EXPECT_EQ(Gems(), 55) << "the second visit only opens the page";
  EXPECT_EQ(opened.size(), 2u);
  // One income event for two visits, so the second one reports no payment either.
  EXPECT_EQ(Analytics("currency_income").size(), 1u);
  Restart();
  EXPECT_EQ(Gems(), 55);
  controller->ChangeState(State::MORE);
  Seconds(1.5);
  EXPECT_FALSE(Shown("more.facebook.reward"));
  EXPECT_TRUE(Shown("more.twitter.reward")) << "each page has its own reward";
}

TEST_F(MoreScreen, AnEmptyPrivacyAddressOpensNothingAndOfflineLeaderboardsRefuse) {
  Start({});
  OpenMore();
  TapNamed("more.privacy");
  EXPECT_TRUE(opened.empty());
  TapNamed("more.services");
  Seconds(0.5);
  EXPECT_EQ(controller->state, State::MORE) << "no leaderboards offline: the button shakes, the page stays";
  EXPECT_FALSE(Shown("more.rate")) << "the rate button waits for the rate-us popup";
}

}  // namespace
}  // namespace vok::testing
