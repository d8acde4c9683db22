// The store screen: each click rule of a tile as one case of a table, with the gems, saved keys
// and analytics lines it must leave; the tabs and the keys the screen saves; the list's
// recycling of its row views.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/button.h"
#include "engine/image.h"
#include "engine/mesh_renderer.h"
#include "engine/ui_name.h"
#include "engine/ui_query.h"
#include "gameplay/character.h"
#include "gameplay/environment.h"
#include "platform/media.h"
#include "screens/currency_promotion.h"
#include "screens/display_store_element.h"
#include "screens/process.h"
#include "screens/store.h"
#include "songs/controller_songs.h"
#include "store/unlock_index.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

using application::screens::Store;

// Adds to the store game fixture what a player does in the store: tapping elements by name,
// opening a tab and bringing an entry into view. Each test calls Start itself with the saves,
// network and ads it needs, so the helpers work only after that call.
class StoreScreen : public StoreGame {
 protected:
  void SetUp() override {
    // Links are recorded instead of opened. Returning true reports success, which the social page
    // case needs for its unlock.
    platform::Media::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener is static and its lambda holds this fixture's pointer, so it has to be cleared
    // before the fixture goes away.
    platform::Media::SetOpener({});
    StoreGame::TearDown();
  }

  Store& Screen() { return *controller->screens.store; }
  // Gives null when no element has the name, so callers that can't be sure of it must check.
  engine::GameObject* Named(std::string_view name) { return engine::FindNamed(game->engine->scene(), name); }
  // Taps a named element once a finger could reach it.
  void TapNamed(std::string_view name) {
    // Declared outside the lambda so that the failure message can still tell a missing element
    // from one that is there but out of reach.
    engine::GameObject* object = nullptr;
    // Looks the element up again on each poll, because the tile may not be built yet when the wait
    // begins. A failed ASSERT leaves only this helper, and the test goes on after it.
    ASSERT_TRUE(RunUntil(
        [&] {
          object = Named(name);
          return object && engine::CheckTap(game->engine->scene(), *object, engine::UiEventSystem{}).ok();
        },
        3))
        << name << ": "
        << (object ? engine::CheckTap(game->engine->scene(), *object, engine::UiEventSystem{}).Reason()
                   : "no such element");
    Tap(CentreOf(*object));
  }
  // Taps the unlock popup's close once it has come in.
  void CloseUnlock() {
    // The popup takes time to come in after a purchase, so the tap waits up to 3 seconds until the
    // button can be reached.
    const engine::GameObject& close = controller->popups.unlock.index->buttons.close->gameObject();
    ASSERT_TRUE(RunUntil(
        [&] { return engine::CheckTap(game->engine->scene(), close, engine::UiEventSystem{}).ok(); }, 3));
    Tap(CentreOf(close));
  }
  // Has to start from the menu, since the first tap is on the menu's store tile.
  void OpenStoreTab(int tab) {
    TapNamed("menu.store");
    ASSERT_TRUE(RunUntil([this] { return controller->state == State::STORE; }, 2));
    Seconds(0.8);
    // The store opens on tab 2, and the button of the open tab takes no tap, so tapping it here
    // would wait out the 3 seconds and fail.
    if (tab != 2) TapNamed("store.tab." + std::to_string(tab));
    Seconds(0.2);
  }
  // Brings the row of `index` to the top of the tab's list.
  void ScrollTo(int tab, int index) {
    // An entry index such as 2007 is a catalogue number, not a position in the list.
    // GetSelectIndex finds the row for it, which is what SnapTo takes. The tab must already be
    // open.
    const auto& rows = Screen().dataItem[static_cast<std::size_t>(tab)];
    Screen().tabs[static_cast<std::size_t>(tab)].listview->SnapTo(
        application::store::GetSelectIndex(rows, index));
    // Gives the list frames in which to build the views of the rows now in view, before a test
    // looks for a tile by name.
    Frames(2);
  }
  // The links asked for, in order. The fixture outlives the games started within one test, so a
  // test with several games clears this itself.
  std::vector<std::string> opened;
};

// Builds the save key of one entry's field: type 1, index 2007 and "state" give
// "store.element.1.2007.state".
std::string Key(int type, int index, const char* field) {
  return "store.element." + std::to_string(type) + "." + std::to_string(index) + "." + field;
}

// Runs each rule in a game of its own: start from the case's saves, open the tab, scroll to the
// entry, tap it, wait, then compare gems, saved keys, purchase lines, state and popup with the
// table.
TEST_F(StoreScreen, EachClickRuleLeavesTheGemsKeysAndAnalyticsItShould) {
  struct Case {
    const char* name;
    // Written before the game starts, so the case begins as a returning player with these values.
    std::map<std::string, int> saved;
    // The video cases need "wifi" with "fill". With "none" and "nofill" no video can be shown.
    std::string network, ads;
    int tab, index;
    double wait;  // after the tap
    int gems;
    // Just the keys named here are compared, so a case lists those its rule must change and those
    // it must leave alone.
    std::map<std::string, int> keys;  // saved after the tap
    std::vector<std::string> buys;    // "item_buy" reasons, in order
    State state;
    bool unlockShown;
  };
  // Entry types as the save keys and tile names number them, one above the tab that shows them:
  // balls are type 1 on tab 0, songs type 3 on tab 2.
  const int ball = 1, song = 3;
  // In the state keys 1 is owned, 2 selected and 3 locked, while 0 is read where the click changed
  // nothing. Buying ball 2007 with 500 gems leaves 500 - 100 = 400, sets 2007 to 2 and moves the
  // ball selected before it, 2006, from selected to owned.
  const Case cases[] = {
      {"an owned ball is picked",
       {{Key(ball, 2008, "state"), 1}},
       "none",
       "nofill",
       0,
       2008,
       0.5,
       0,
       {{Key(ball, 2008, "state"), 2}, {Key(ball, 2006, "state"), 1}},
       {},
       State::STORE,
       false},
      {"gems buy a ball",
       {{"values.currency", 500}},
       "none",
       "nofill",
       0,
       2007,
       0.5,
       400,
       {{Key(ball, 2007, "state"), 2}, {Key(ball, 2006, "state"), 1}, {"values.currency", 400}},
       {"currency"},
       State::STORE,
       true},
      {"too few gems refuse",
       {{"values.currency", 99}},
       "none",
       "nofill",
       0,
       2007,
       1,
       99,
       {{Key(ball, 2007, "state"), 0}, {"values.currency", 99}},
       {},
       State::STORE,
       false},
      {"a flag ball is bought with gems too",
       {{"values.currency", 300}},
       "none",
       "nofill",
       0,
       2017,
       0.5,
       0,
       {{Key(ball, 2017, "state"), 2}, {"values.currency", 0}},
       {"currency"},
       State::STORE,
       true},
      {"missions out of reach do nothing",
       {{"values.currency", 1000}},
       "none",
       "nofill",
       0,
       2033,
       1,
       1000,
       {{Key(ball, 2033, "state"), 0}},
       {},
       State::STORE,
       false},
      {"reached missions buy with gems",
       {{"missions.index", 4}, {"values.currency", 300}},
       "none",
       "nofill",
       0,
       2033,
       0.5,
       100,
       {{Key(ball, 2033, "state"), 2}, {"values.currency", 100}},
       {"currency"},
       State::STORE,
       true},
      {"a watched video counts one down",
       {},
       "wifi",
       "fill",
       0,
       2026,
       20,
       0,
       {{Key(ball, 2026, "state"), 3}, {Key(ball, 2026, "video"), 1}},
       {"rad"},
       State::STORE,
       false},
      {"the last video unlocks",
       {},
       "wifi",
       "fill",
       0,
       2025,
       20,
       0,
       {{Key(ball, 2025, "state"), 2}, {Key(ball, 2025, "video"), 0}},
       {"rad"},
       State::STORE,
       true},
      {"no video offline changes nothing",
       {},
       "none",
       "nofill",
       0,
       2026,
       3,
       0,
       {{Key(ball, 2026, "state"), 0}, {Key(ball, 2026, "video"), 0}},
       {},
       State::STORE,
       false},
      {"a social page unlocks after it opened",
       {},
       "none",
       "nofill",
       0,
       2002,
       1,
       0,
       {{Key(ball, 2002, "state"), 2}},
       {"media"},
       State::STORE,
       true},
      {"gems buy a song",
       {{"values.currency", 260}},
       "none",
       "nofill",
       2,
       2,
       0.5,
       10,
       {{Key(song, 2, "state"), 2}, {Key(song, 0, "state"), 1}, {"values.currency", 10}},
       {"currency"},
       State::STORE,
       true},
      {"the selected ball in use closes the store",
       {},
       "none",
       "nofill",
       0,
       2006,
       1,
       0,
       {{Key(ball, 2006, "state"), 0}},
       {},
       State::MENU,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Links from an earlier case would otherwise break the count of exactly one in the social
    // case.
    opened.clear();
    Start(c.saved, c.network, c.ads);
    OpenStoreTab(c.tab);
    ScrollTo(c.tab, c.index);
    // Tile names carry the entry type, not the tab, hence the + 1: ball 2007 on tab 0 is
    // "store.item.1.2007".
    TapNamed("store.item." + std::to_string(c.tab + 1) + "." + std::to_string(c.index));
    Seconds(c.wait);
    EXPECT_EQ(Gems(), c.gems);
    for (const auto& [key, value] : c.keys) EXPECT_EQ(Saved(key), value) << key;
    std::vector<std::string> reasons;
    for (const std::string& line : Analytics("item_buy")) {
      const auto at = line.find(R"("item_reason":")");
      // The marker is 15 characters long, so the value starts at + 15 and runs to the next quote.
      // For "currency" that gives a length of 8.
      reasons.push_back(line.substr(at + 15, line.find('"', at + 15) - at - 15));
    }
    // Comparing the whole list also catches a purchase logged twice, and an empty list demands
    // that nothing was logged.
    EXPECT_EQ(reasons, c.buys);
    EXPECT_EQ(controller->state, c.state);
    EXPECT_EQ(controller->popups.unlock.index->states.create, c.unlockShown);
    // The link check finds its case by the word "social" in the name, so a renamed case must keep
    // that word or the check is skipped.
    if (std::string(c.name).find("social") != std::string::npos) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_NE(opened[0].find("facebook"), std::string::npos) << opened[0];
    }
    // Ends this case's game before the next Start builds another one.
    game.reset();
  }
}

TEST_F(StoreScreen, OpensOnTheSongsTabMarksTheVisitAndRemembersTheLastTab) {
  // A saved tab of 1 differs from the songs tab, so a store that restored the last tab would show
  // up as 1 instead of 2.
  Start({{"tab.index", 1}});
  OpenStoreTab(2);
  EXPECT_EQ(Screen().TabIndex(), 2) << "the songs tab, whatever was used last";
  EXPECT_EQ(Saved("update.store.1.1"), 1);
  EXPECT_EQ(controller->GetScreenName(), "shop_song");
  TapNamed("store.tab.0");
  EXPECT_EQ(Screen().TabIndex(), 0);
  // Switching tabs must turn off the section left behind, or its tiles would stay up with those of
  // the new tab.
  EXPECT_FALSE(Screen().tabs[2].section->gameObject().activeSelf());
  EXPECT_EQ(engine::CheckTap(game->engine->scene(), *Named("store.tab.0"), engine::UiEventSystem{}).result,
            engine::TapCheck::Result::INACTIVE)
      << "the open tab's button takes no tap";
  TapNamed("store.close");
  ASSERT_TRUE(RunUntil([this] { return controller->state == State::MENU; }, 2));
  // Tab 0 was open on closing, so it has replaced the 1 the test began with.
  EXPECT_EQ(Saved("tab.index"), 0);
}

TEST_F(StoreScreen, TilesShowTheirPriceOwnedAndSelectedLook) {
  Start({{"values.currency", 0}});
  OpenStoreTab(0);
  // Tiles exist just for the rows in view, so the list is moved to where the entries checked below
  // are built.
  ScrollTo(0, 2002);
  Seconds(1);
  // Gives null for a tile that is not built, which is why each entry is asserted before its badges
  // are read.
  const auto tile = [this](int index) {
    engine::GameObject* object = Named("store.item.1." + std::to_string(index));
    return object ? object->GetComponent<application::screens::DisplayStoreElement>() : nullptr;
  };
  ASSERT_NE(tile(2006), nullptr);
  EXPECT_TRUE(tile(2006)->badges.select->states.create) << "the selected ball";
  EXPECT_FALSE(tile(2006)->badges.normal->states.create);
  EXPECT_TRUE(tile(2006)->elements.ball->states.create);
  ASSERT_NE(tile(2007), nullptr);
  EXPECT_TRUE(tile(2007)->badges.currency->states.create);
  // The same price that takes 500 gems down to 400 in the click table.
  EXPECT_EQ(engine::TextOf(tile(2007)->badges.currency->gameObject()), "100");
  EXPECT_FALSE(tile(2007)->elements.ball->states.create) << "a locked ball shows only its badge";
  ASSERT_NE(tile(2002), nullptr);
  EXPECT_TRUE(tile(2002)->badges.facebook->states.create);
  ASSERT_NE(tile(2001), nullptr);
  EXPECT_TRUE(tile(2001)->elements.random->states.create) << "the random entry is owned";
}

TEST_F(StoreScreen, TheListBuildsOnlyTheRowsInViewAndRecyclesThemAsItScrolls) {
  Start({});
  OpenStoreTab(0);
  const application::screens::ScrollView& list = *Screen().tabs[0].listview;
  const int rows = list.model().RowCount();
  // A short list would fit the view and never need its rows recycled, and the test would prove
  // nothing.
  ASSERT_GT(rows, 10);
  const engine::Vec2 centre = CentreOf(list.gameObject());
  // Starts from the views built on opening, so the limit covers the first layout as well as the
  // scrolling.
  int most = list.ViewsBuilt();
  std::set<std::string> seen;
  // Finger drags up the list to its end, a row at a time.
  for (int step = 0; step < 40; ++step) {
    // Design units with y up: the finger goes from 300 below the centre to 300 above it, which
    // pulls later rows into view.
    const engine::Vec2 from{centre.x, centre.y - 300}, to{centre.x, centre.y + 300};
    // Input wants pixels with y down, at half the design scale. A design y of 660 becomes 960 -
    // 330 = 630, and 1260 becomes 330, so the finger does move up the screen.
    game->engine->input().PushPointer(engine::PointerEvent::Type::DOWN, {from.x / 2, 960 - from.y / 2});
    Frames(1);
    // Ten moves with a frame after each make a steady drag that the list can follow, rather than a
    // single jump.
    for (int i = 1; i <= 10; ++i) {
      const float y = from.y + (to.y - from.y) * static_cast<float>(i) / 10;
      game->engine->input().PushPointer(engine::PointerEvent::Type::MOVE, {from.x / 2, 960 - y / 2});
      Frames(1);
    }
    game->engine->input().PushPointer(engine::PointerEvent::Type::UP, {to.x / 2, 960 - to.y / 2});
    // Time for the list to coast and settle before its views are counted and its tiles noted.
    Seconds(0.6);
    most = std::max(most, list.ViewsBuilt());
    // Collects the names of tiles that are switched on, so a tile kept inactive inside a reused
    // row view doesn't count as seen.
    list.ForEachShown([&](int, engine::GameObject& view) {
      for (const auto& child : view.children())
        if (auto* name = child->GetComponent<engine::UiName>(); name && child->activeSelf())
          seen.insert(name->name);
    });
    // Stops once the end is reached. If dragging never gets there, the 40 steps run out and the
    // check below fails instead of looping for ever.
    if (list.model().offset() >= list.model().MaxOffset()) break;
  }
  EXPECT_EQ(list.model().offset(), list.model().MaxOffset()) << "dragging reaches the end";
  EXPECT_TRUE(seen.count("store.item.1.2040")) << "the last ball came into view";
  EXPECT_LE(most, list.model().MostVisible() + 1) << "never more row views than fit plus one";
  EXPECT_FALSE(controller->popups.unlock.index->states.create) << "a drag is no tap";
  EXPECT_EQ(Saved(Key(1, 2007, "state")), 0);
}

}  // namespace
}  // namespace vok::testing

namespace vok::testing {
namespace {

// The renderer that draws the player's ball. The pointer belongs to the running game, so tests
// fetch it afresh for each look.
engine::MeshRenderer* BallModel(application::Controller& controller) {
  return controller.character->content->gameObject().GetComponent<engine::MeshRenderer>();
}

TEST_F(StoreScreen, TheBallBoughtIsTheOneTheNextRunWears) {
  Start({{"values.currency", 500}});
  Frames(2);
  // Checked before the purchase, so that the texture found at the end must have come from it.
  EXPECT_EQ(BallModel(*controller)->material().texture, "") << "the plain ball wears the skin's colour alone";
  OpenStoreTab(0);
  TapNamed("store.item.1.2007");
  // The purchase brings up the unlock popup, which has to go before the store's own close button
  // is tapped.
  CloseUnlock();
  Seconds(0.5);
  TapNamed("store.close");
  ASSERT_TRUE(RunUntil([this] { return controller->state == State::MENU; }, 2));
  TapNamed("menu.play");
  ASSERT_TRUE(RunUntil([this] { return controller->state == State::PREPARE; }, 2));
  Frames(2);
  // The texture is named after the entry's index, which ties the model to the very ball that was
  // bought.
  EXPECT_EQ(BallModel(*controller)->material().texture, "Balls/2007");
  EXPECT_EQ(Gems(), 400);
}

}  // namespace
}  // namespace vok::testing

namespace vok::testing {
namespace {

// Three rewarded videos unlock a video-priced download; closing the store then downloads it
// behind the process popup and plays it.
TEST_F(StoreScreen, ThreeVideosUnlockAVideoSongWhichTheStoreThenDownloadsAndPlays) {
  // The test needs a working network and a filled ad, both for the videos and for the download
  // that follows.
  Start({}, "wifi", "fill");
  OpenStoreTab(2);
  const std::string tile = "store.item.3.3";
  // Guards the premise: if the shipped catalogue gave this song another video count, the test
  // would stop here and not in the loop.
  ASSERT_EQ(Entry(Item::Type::SONG, 3)->video, 3);
  for (int video = 1; video <= 3; ++video) {
    TapNamed(tile);
    // Waits for the count itself, 2, then 1, then 0, because the video has to be fetched and
    // watched before it is credited.
    ASSERT_TRUE(RunUntil([&] { return Entry(Item::Type::SONG, 3)->video == 3 - video; }, 30))
        << "video " << video;
    EXPECT_EQ(Saved(Key(3, 3, "video")), 3 - video);
    Seconds(1);
  }
  EXPECT_EQ(Entry(Item::Type::SONG, 3)->state, Item::State::SELECTED);
  // Each video logs a line of its own, and the unlock adds no fourth.
  EXPECT_EQ(Analytics("item_buy").size(), 3u);
  CloseUnlock();
  Seconds(0.5);
  TapNamed("store.close");
  auto* songs = controller->controllers.songs;
  // Waits for both together: the menu alone could be reached with the new song not yet loaded.
  ASSERT_TRUE(RunUntil([&] { return songs->loadedIndex() == 3 && controller->state == State::MENU; }, 30))
      << "loaded " << songs->loadedIndex();
  EXPECT_TRUE(RunUntil([&] { return !controller->popups.process->states.create; }, 3)) << "the popup goes";
  EXPECT_EQ(controller->environment->index.song, 3);
}

}  // namespace
}  // namespace vok::testing

namespace vok::testing {
namespace {

namespace fs = std::filesystem;

// The shipped content with a store catalogue of our own: every folder linked, Json copied.
std::string ContentWithCatalogue(const testsupport::TempDir& folder, const std::string& store) {
  const fs::path shipped = testsupport::ContentRoot();
  const fs::path root = fs::path(folder.path()) / "content";
  fs::create_directories(root / "Json");
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "Json")
      fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  // Json is copied, not linked, because the next step overwrites a file in it and through a link
  // that would change the shipped catalogue.
  for (const auto& entry : fs::directory_iterator(shipped / "Json"))
    fs::copy_file(entry.path(), root / "Json" / entry.path().filename());
  // The stream is a temporary, so it is flushed and closed by the end of this statement, before a
  // game can read the file.
  std::ofstream(root / "Json" / "structure.store", std::ios::trunc) << store;
  return root.string();
}

TEST_F(StoreScreen, UnfitEntriesShowWhatTheyCanAndAClickNeverUnlocksThem) {
  // A ball each: an unknown category, an unknown action, a negative price, a negative video
  // count, and a sound one whose picture is missing.
  const std::string catalogue = R"({"balls": {"currency": [
    {"state": 2, "category": 2, "type": 1, "name": "plain", "index": 2006},
    {"state": 3, "category": 9, "type": 1, "name": "odd_category", "index": 2007, "price": 10},
    {"state": 3, "category": 2, "action": 8, "type": 1, "name": "odd_action", "index": 2008, "price": 10},
    {"state": 3, "category": 2, "type": 1, "name": "negative_price", "index": 2009, "price": -50},
    {"state": 3, "category": 4, "type": 1, "name": "negative_video", "index": 2010, "video": -1},
    {"state": 3, "category": 2, "type": 1, "name": "no_picture", "index": 2099, "price": 10}]}})";
  testsupport::TempDir folder("store-content");
  // With 100 gems, a network and a filled ad, neither money nor a lack of videos can be what keeps
  // these entries locked.
  Start({{"values.currency", 100}}, "wifi", "fill", ContentWithCatalogue(folder, catalogue));
  OpenStoreTab(0);
  ScrollTo(0, 2006);
  Seconds(1);
  for (int index : {2007, 2008, 2009, 2010}) {
    SCOPED_TRACE(index);
    const std::string name = "store.item.1." + std::to_string(index);
    // An entry the store can't price shows a question mark, yet its tile can still be tapped.
    EXPECT_EQ(engine::TextOf(*Named(name)), "?");
    TapNamed(name);
    Seconds(1);
    EXPECT_EQ(Entry(Item::Type::BALL, index)->state, Item::State::LOCKED);
    EXPECT_FALSE(controller->popups.unlock.index->states.create);
  }
  // Buying the ball priced -50 would have raised the gems to 150.
  EXPECT_EQ(Gems(), 100);
  EXPECT_TRUE(Analytics("item_buy").empty());
  // A missing picture is only a look: the entry is bought once, for its price.
  TapNamed("store.item.1.2099");
  Seconds(0.3);
  CloseUnlock();
  Seconds(0.5);
  EXPECT_EQ(Entry(Item::Type::BALL, 2099)->state, Item::State::SELECTED);
  // The price of 10 was taken once: 100 - 10 = 90.
  EXPECT_EQ(Gems(), 90);
  EXPECT_EQ(Analytics("item_buy").size(), 1u);
  auto* tile = Named("store.item.1.2099")->GetComponent<application::screens::DisplayStoreElement>();
  EXPECT_EQ(tile->elements.ball->gameObject().GetComponent<engine::Image>()->texture, "") << "the plain disc";
}

TEST_F(StoreScreen, ClosingTheStoreWhileAVideoIsAskedForCountsItOnceAndTheStoreStaysUsable) {
  Start({{"values.currency", 0}}, "wifi", "fill");
  OpenStoreTab(0);
  ScrollTo(0, 2026);
  TapNamed("store.item.1.2026");
  // Makes sure the video is still pending, since the second click and the close below must fall
  // within that time.
  ASSERT_TRUE(Screen().Busy()) << "the video is asked for";
  // A second click while it is asked for (the ad's overlay covers the tile from a finger).
  Named("store.item.1.2026")->GetComponent<application::screens::DisplayStoreElement>()->OnPointerClick();
  // Called directly and not by a tap, so that the close comes while the video is pending.
  Screen().OnClose();
  // Both conditions are needed: the menu may be back while the video is still running, and its
  // reward is counted only when it ends.
  ASSERT_TRUE(RunUntil([this] { return controller->state == State::MENU && !Screen().Busy(); }, 30));
  // Leaves time for a wrong second count or a late popup to appear before the checks.
  Seconds(1);
  // The ball asks for two videos. Counting the second click as well would have taken it to 0 and
  // unlocked it.
  EXPECT_EQ(Entry(Item::Type::BALL, 2026)->video, 1) << "one video watched, counted once";
  EXPECT_EQ(Saved(Key(1, 2026, "video")), 1);
  EXPECT_EQ(Analytics("item_buy").size(), 1u);
  EXPECT_FALSE(controller->popups.unlock.index->states.create) << "no unlock popup outside the store";
  OpenStoreTab(0);
  ScrollTo(0, 2026);
  TapNamed("store.item.1.2026");
  ASSERT_TRUE(RunUntil([this] { return Entry(Item::Type::BALL, 2026)->state == Item::State::SELECTED; }, 30));
  EXPECT_TRUE(controller->popups.unlock.index->states.create) << "the last video unlocks it in the store";
  // Unlocking by videos costs no gems, and the balance has not gone below zero either.
  EXPECT_EQ(Gems(), 0);
}

}  // namespace
}  // namespace vok::testing
