// The leaderboard from the more screen's button: the board's rows and the player's place, the
// close button and the back key, a restart, no network, a refused sign-in and a damaged file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/input.h"
#include "engine/ui_query.h"
#include "platform/services.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

// Runs the whole game and reaches the leaderboard as a player does, by tapping the more screen's
// button. Finished runs are reported straight to the platform services, without playing them. The
// tests then wait for the close button as the sign that the board is up, and read its rows and
// status by object name. Restart shows what survives on disk.
class LeaderboardScreen : public StoreGame {
 protected:
  // Goes to the more screen by a state change, not by taps, and gives it half a second to open.
  void OpenMore() {
    controller->ChangeState(State::MORE);
    Seconds(0.5);
  }
  // A failed assertion here leaves only this helper, so the calling test carries on and its next
  // checks fail too.
  void TapNamed(const char* name) {
    engine::GameObject* object = engine::FindNamed(game->engine->scene(), name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(engine::IsShown(*object)) << name;
    Tap(CentreOf(*object));
  }
  // An object that does not exist counts as not shown, so closed popups and absent rows can be
  // asked about alike.
  [[nodiscard]] bool Shown(const char* name) const {
    engine::GameObject* object = engine::FindNamed(game->engine->scene(), name);
    return object && engine::IsShown(*object);
  }
  [[nodiscard]] std::string TextOf(const std::string& name) const {
    engine::GameObject* object = engine::FindNamed(game->engine->scene(), name);
    return object ? engine::TextOf(*object) : std::string{};
  }
  // What a completed run reports, as the flow does.
  static void Completed(int level, long long score) {
    // The score goes before the level here, the reverse of this helper's own order. Levels count
    // from 0, so Completed(1, 120) appears on the board as LEVEL 2.
    platform::Services::UpdateLeaderboard(0, score, level, {});
  }
};

// The scores arrive as 30, 120, 75 and are listed as 120, 75, 30. The last run's 75 is therefore
// second, while the best stays 120.
TEST_F(LeaderboardScreen, ShowsTheBoardBestFirstWithThePlayersPlaceAndClosesBackToTheMoreScreen) {
  Start({}, "wifi");
  Completed(0, 30);
  Completed(1, 120);
  Completed(2, 75);
  OpenMore();
  TapNamed("more.services");
  ASSERT_TRUE(RunUntil([this] { return Shown("leaderboard.close"); }, 2));
  EXPECT_EQ(TextOf("leaderboard.best"), "BEST 120");
  EXPECT_EQ(TextOf("leaderboard.row.0.place"), "1");
  EXPECT_EQ(TextOf("leaderboard.row.0.level"), "LEVEL 2");
  EXPECT_EQ(TextOf("leaderboard.row.0.score"), "120");
  EXPECT_FALSE(TextOf("leaderboard.row.0.date").empty());
  EXPECT_EQ(TextOf("leaderboard.row.1.score"), "75");
  EXPECT_TRUE(Shown("leaderboard.row.2"));
  EXPECT_FALSE(Shown("leaderboard.row.3")) << "only the levels on the board have rows";
  EXPECT_EQ(TextOf("leaderboard.status"), "Your last score 75 is #2");
  EXPECT_FALSE(Shown("process")) << "a signed-in player gets the board without the busy popup";

  TapNamed("leaderboard.close");
  Seconds(0.5);
  EXPECT_FALSE(Shown("leaderboard.close"));
  EXPECT_EQ(controller->state, State::MORE);
  EXPECT_TRUE(Shown("more.close"));

  TapNamed("more.services");
  ASSERT_TRUE(RunUntil([this] { return Shown("leaderboard.close"); }, 2));
  Frames(2);
  game->engine->input().PushBack();
  Seconds(0.5);
  EXPECT_FALSE(Shown("leaderboard.close")) << "the back key closes it as its close button does";
  EXPECT_EQ(controller->state, State::MORE);
}

// Level index 4 reads back as LEVEL 5. The last score must survive as well as the row, since the
// status line still places 210 first.
TEST_F(LeaderboardScreen, TheBoardIsKeptAcrossARestart) {
  Start({}, "wifi");
  Completed(4, 210);
  Restart();
  OpenMore();
  TapNamed("more.services");
  ASSERT_TRUE(RunUntil([this] { return Shown("leaderboard.close"); }, 2));
  EXPECT_EQ(TextOf("leaderboard.row.0.level"), "LEVEL 5");
  EXPECT_EQ(TextOf("leaderboard.status"), "Your last score 210 is #1");
}

TEST_F(LeaderboardScreen, OfflineOrWithSignInRefusedTheButtonOpensNothing) {
  struct Case {
    const char* name;
    const char* network;
    const char* services;
    bool busy;  // the busy popup stands in for the sign-in
  };
  for (const Case c :
       {Case{"offline", "none", "local", false}, Case{"--services none", "wifi", "none", true}}) {
    SCOPED_TRACE(c.name);
    // Set before Start so that the game comes up with this choice of services.
    services = c.services;
    Start({}, c.network);
    OpenMore();
    TapNamed("more.services");
    EXPECT_EQ(Shown("process"), c.busy);
    // Allows half a second beyond the popup's 5 s. Offline there is no popup, so this passes at
    // once.
    EXPECT_TRUE(RunUntil([this] { return !Shown("process"); }, 5.5))
        << "the busy popup never outstays its 5 s";
    // One more second catches a board that would open late, after the popup has gone.
    Seconds(1);
    EXPECT_FALSE(Shown("leaderboard.close"));
    EXPECT_EQ(controller->state, State::MORE);
    EXPECT_TRUE(Shown("more.close"));
  }
}

TEST_F(LeaderboardScreen, ADamagedBoardFileLeavesTheSaveWholeAndSaysTheBoardCannotBeRead) {
  Start({{"values.currency", 77}}, "wifi");
  // The temporary stream closes at the end of this statement, so the damaged bytes are in the file
  // before Restart has the game open it.
  std::ofstream(*data / "services.sqlite3", std::ios::binary | std::ios::trunc) << "not a database at all";
  Restart();
  EXPECT_EQ(Gems(), 77);
  // A run is reported to the damaged board too; the closing check on the saved 77 gems shows that
  // this does not harm the save.
  Completed(0, 50);
  OpenMore();
  TapNamed("more.services");
  ASSERT_TRUE(RunUntil([this] { return Shown("leaderboard.close"); }, 2));
  EXPECT_EQ(TextOf("leaderboard.status"), "The board cannot be read right now.");
  EXPECT_FALSE(Shown("leaderboard.row.0"));
  EXPECT_EQ(Saved("values.currency"), 77);
}

}  // namespace
}  // namespace vok::testing
