// The menu: the store badge's attention loop and the ways out of the menu.
#include "screens/menu.h"

#include <gtest/gtest.h>

#include "core/node_accessors.h"
#include "core/storage.h"
#include "engine/image.h"
#include "gameplay/counter.h"
#include "store/controller_store.h"
#include "tests/screens/flow/screens_fixture.h"

namespace vok::testing {
namespace {

using application::screens::Menu;

// Puts a Menu with a badge node on a real scene, beside a store holding one locked ball and a
// counter for the player's gems. Show decides whether the badge appears, from the visited flag in
// Storage, the store's entries and the gems, so tests set these before calling it. Time is then
// advanced to sample the badge's scale and colour. The leaving tests press a button instead and
// read the state changes the controller recorded, with the menu as the watched screen.
class MenuTest : public ::testing::Test, public ScreensFixture {
 protected:
  MenuTest() : menu(AddPanel<Menu>("Menu")) {
    auto& badge = application::screens::AddNode(menu.gameObject(), "Update", {}, false);
    application::screens::AddImage(badge.gameObject(), engine::Color::White());
    badge.CacheComponents();
    menu.update = &badge;
    store = &Add<application::entities::ControllerStore>("Store");
    store->structure.balls.currency.push_back(Ball(application::Item::State::LOCKED, 200));
    controller->controllers.store = store;
    counter = &Add<application::entities::Counter>("Counter");
    controller->counter = counter;
    Frame();
    controller->watched = &menu;
  }
  float BadgeScale() const { return Node_Scale::Get(*menu.update).x; }
  engine::Color BadgeColour() const { return Node_Color::GetColor(*menu.update); }

  // Builds a ball sold for gems; the state and the price are what the badge tests depend on.
  static application::Item Ball(application::Item::State state, int price) {
    application::Item item;
    item.type = application::Item::Type::BALL;
    item.category = application::Item::Category::CURRENCY;
    item.state = state;
    item.price = price;
    item.index = 2002;
    return item;
  }

  Menu& menu;
  application::entities::ControllerStore* store = nullptr;
  application::entities::Counter* counter = nullptr;
};

TEST_F(MenuTest, FreshInstallPopsTheBadgeInAfterHalfASecond) {
  bool shown = false;
  menu.Show([&] { shown = true; });
  EXPECT_TRUE(shown);  // the callback does not wait for the badge
  ASSERT_TRUE(menu.update->states.create);
  EXPECT_FLOAT_EQ(BadgeScale(), 0);
  EXPECT_EQ(BadgeColour(), (engine::Color{1, 0, 0, 1}));
  // At 0.45 s the half-second delay is not over, so the scale is still 0. The next 0.3 s lead to
  // 0.75 s, a quarter of a second into the pop, where the wide tolerance leaves room for the end
  // of the spring.
  Advance(0.45f);
  EXPECT_FLOAT_EQ(BadgeScale(), 0);
  Advance(0.3f);
  EXPECT_NEAR(BadgeScale(), 1, 0.12f);
}

TEST_F(MenuTest, BadgePulsesThreeTimesInEachCycleOfTwoPointSixSeconds) {
  menu.Show();
  Advance(0.7f);  // popped in, loop started
  for (int cycle = 0; cycle < 2; ++cycle) {
    // Counts rising edges, not frames: a pulse that stays above 1.07 for several frames adds one,
    // because above is already true after the first. Flashes work the same way on the green
    // channel, which is 0 in the badge's red and 1 in white.
    int peaks = 0, flashes = 0;
    bool above = false, white = false;
    for (int frame = 0; frame < 156; ++frame) {  // 2.6 s
      Frame();
      const bool nowAbove = BadgeScale() > 1.07f;
      const bool nowWhite = BadgeColour().g > 0.8f;
      peaks += nowAbove && !above;
      flashes += nowWhite && !white;
      above = nowAbove;
      white = nowWhite;
    }
    // Checked for two cycles in a row, so a loop that played once and stopped would fail.
    EXPECT_EQ(peaks, 3) << "cycle " << cycle;
    EXPECT_EQ(flashes, 3) << "cycle " << cycle;
  }
}

TEST_F(MenuTest, OnceTheStoreWasOpenedTheBadgeStaysHidden) {
  Storage::SetBool(Menu::kStoreVisitedKey, true);
  menu.Show();
  Advance(1);
  EXPECT_FALSE(menu.update->states.create);
}

// One row of the badge table: whether the store was opened before, the gems held, and whether the
// badge must show.
struct BadgeCase {
  const char* name;
  bool storeOpened;
  int gems;
  bool blinks;
};

class StoreBadge : public MenuTest, public ::testing::WithParamInterface<BadgeCase> {};

// The badge points at something to do in the store: a store not seen yet, or gems enough for
// one of its locked entries (the fixture's costs 200).
TEST_P(StoreBadge, BlinksOnlyWhileTheStoreIsNewOrHasSomethingToBuy) {
  Storage::SetBool(Menu::kStoreVisitedKey, GetParam().storeOpened);
  counter->values.currency = GetParam().gems;
  menu.Show();
  Advance(1);
  EXPECT_EQ(menu.update->states.create, GetParam().blinks);
}

// The first row has no gems, so being new is enough by itself. The other two sit on either side of
// the price: 199 is one short of 200, while exactly 200 can buy and must blink.
INSTANTIATE_TEST_SUITE_P(Menu, StoreBadge,
                         ::testing::Values(BadgeCase{"NeverOpened", false, 0, true},
                                           BadgeCase{"OpenedNothingAffordable", true, 199, false},
                                           BadgeCase{"OpenedAndAffordable", true, 200, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The visited flag is not set here, so the store would count as new and the badge would be due.
// Its absence comes from the missing store first, then from the empty list. The menu is hidden in
// between so that the second Show decides afresh.
TEST_F(MenuTest, NoBadgeWithoutAStoreOrForAnEmptyOne) {
  controller->controllers.store = nullptr;
  menu.Show();
  Advance(1);
  EXPECT_FALSE(menu.update->states.create);
  menu.Hide();
  Advance(1);
  store->structure.balls.currency.clear();
  controller->controllers.store = store;
  menu.Show();
  Advance(1);
  EXPECT_FALSE(menu.update->states.create);
}

TEST_F(MenuTest, BoughtEntriesDoNotCount) {
  Storage::SetBool(Menu::kStoreVisitedKey, true);
  // The 1000 gems set next would cover the price of 200 five times, so the entry no longer being
  // locked is what keeps the badge away.
  store->structure.balls.currency[0].state = application::Item::State::NORMAL;
  counter->values.currency = 1000;
  menu.Show();
  Advance(1);
  EXPECT_FALSE(menu.update->states.create);
}

// After 1.5 s the badge is inside its pulse loop. Hide must take it down with no frame in between,
// and the next Show must begin at scale 0, not at the size the loop had reached.
TEST_F(MenuTest, HidingTheMenuHidesTheBadgeAndTheNextShowStartsItFromZero) {
  menu.Show();
  Advance(1.5f);
  menu.Hide();
  EXPECT_FALSE(menu.update->states.create);
  menu.Show();
  EXPECT_TRUE(menu.update->states.create);
  EXPECT_FLOAT_EQ(BadgeScale(), 0);
}

// One way out of the menu: the press, the state it asks for and the tab index stored afterwards.
// The press is a plain function pointer, so the lambdas in the table must not capture anything.
struct LeaveCase {
  const char* name;
  void (*press)(Menu&);
  State state;
  int tabIndexAfter;  // "tab.index" starts at 7
};

class MenuLeaves : public MenuTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MenuLeaves, HidesTheMenuThenChangesTheState) {
  // Starts from 7, which no button in the table writes, so an untouched index can be told from a
  // written one.
  Storage::SetInt(Menu::kTabIndexKey, 7);
  menu.Show();
  GetParam().press(menu);
  EXPECT_FALSE(menu.states.create);
  ASSERT_EQ(controller->changes.size(), 1u);
  EXPECT_EQ(controller->changes[0].state, GetParam().state);
  // The menu was already down when the change was asked for, which fixes the order: hide first,
  // then change state.
  EXPECT_FALSE(controller->changes[0].screenShown);
  EXPECT_EQ(Storage::GetInt(Menu::kTabIndexKey), GetParam().tabIndexAfter);
}

// OnSong stores 2 and OnStore(1) stores 1, but OnStore(0) leaves the old 7 in place, as do Play
// and More.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuLeaves,
    ::testing::Values(LeaveCase{"Play", [](Menu& m) { m.OnPlay(); }, State::PREPARE, 7},
                      LeaveCase{"More", [](Menu& m) { m.OnMore(); }, State::MORE, 7},
                      LeaveCase{"Song", [](Menu& m) { m.OnSong(); }, State::STORE, 2},
                      LeaveCase{"StoreFirstTab", [](Menu& m) { m.OnStore(0); }, State::STORE, 7},
                      LeaveCase{"StorePlatesTab", [](Menu& m) { m.OnStore(1); }, State::STORE, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the buttons that leave, OnRate asks for no state change; the stored 1 is the trace it
// leaves.
TEST_F(MenuTest, RateMarksTheReviewEvenWithoutAnApplicationId) {
  menu.Show();
  menu.OnRate();
  EXPECT_EQ(Storage::GetInt("media.review"), 1);
  EXPECT_TRUE(menu.states.create);  // the menu stays up
  EXPECT_TRUE(controller->changes.empty());
}

}  // namespace
}  // namespace vok::testing
