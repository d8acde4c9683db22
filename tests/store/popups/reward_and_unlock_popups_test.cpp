// The gem reward popup pays once and exactly, whatever interrupts it; the unlock popups select
// what they present, and run their caller's completion once, after the player closes them.
#include <gtest/gtest.h>

#include <set>

#include "core/button.h"
#include "screens/currency_promotion.h"
#include "store/unlock_index.h"
#include "store/unlock_random.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

using application::popups::CurrencyPromotion;
using application::popups::UnlockIndex;
using application::popups::UnlockRandom;

// Reaches the three popups through the running controller, so Start() must come before any
// accessor: until then `controller` is null. Show() hands each popup a completion that bumps
// `runs`, and the tests compare that count before and after the popup goes. Time passes only in
// frames, 60 to a second, so the waits are exact frame counts and not wall-clock time.
class RewardPopups : public StoreGame {
 protected:
  CurrencyPromotion& Reward() { return *controller->popups.currency.promotion; }
  UnlockIndex& Index() { return *controller->popups.unlock.index; }
  UnlockRandom& Random() { return *controller->popups.unlock.random; }
  // Taps the popup's close button once it has come in.
  void Close(application::popups::UnlockPopup& popup) {
    // The wait comes first because the button ignores taps until it has come in, and its centre is
    // read only afterwards, where it has settled. The second wait lets the popup hide and run its
    // completion.
    Seconds(1.8);
    Tap(CentreOf(popup.buttons.close->gameObject()));
    Seconds(0.6);
  }
  int runs = 0;
};

// The checks follow one timeline: at 0.3 s nothing is paid, at 0.7 s the 50 gems are paid and
// stored while the popup is still up, and at 3.2 s it has hidden itself and completed. The last
// gem check shows that hiding does not pay a second time.
TEST_F(RewardPopups, RewardPaysItsGemsOnceAfterTheBurstAndSavesThem) {
  Start({{"values.currency", 20}});
  Reward().Show(50, [this] { ++runs; });
  Seconds(0.3);
  EXPECT_EQ(Gems(), 20) << "paid before the burst";
  Seconds(0.4);
  EXPECT_EQ(Gems(), 70);
  EXPECT_EQ(Saved("values.currency"), 70);
  int burst = 0;
  // Icons stay in the list whether shown or not, so only the created ones are counted: one for
  // each of the 50 gems.
  for (Node* icon : Reward().icons) burst += icon->states.create ? 1 : 0;
  EXPECT_EQ(burst, 50);
  EXPECT_EQ(runs, 0);
  Seconds(2.5);
  EXPECT_FALSE(Reward().states.create) << "the popup hides itself";
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Gems(), 70);
}

TEST_F(RewardPopups, RewardsThatOverlapOrAreCutShortAreEachPaidExactlyOnce) {
  struct Case {
    const char* name;
    bool secondWhileShown;
    bool hideAtOnce;
    int gain;
    int runs;
  };
  const Case cases[] = {
      {"a second reward while the first shows", true, false, 50 + 30, 2},
      {"hidden before the burst", false, true, 50, 1},
  };
  Start({{"values.currency", 100}});
  // Both cases run in the same game, so the expected total carries over: 100, then 180 after 50 +
  // 30, then 230.
  int expected = 100;
  for (const Case& c : cases) {
    runs = 0;
    Reward().Show(50, [this] { ++runs; });
    // Two frames are far short of the burst, which comes after 0.3 s, so the first reward is still
    // unpaid when it is overlapped or hidden.
    Frames(2);
    if (c.secondWhileShown) Reward().Show(30, [this] { ++runs; });
    if (c.hideAtOnce) Reward().Hide();
    Seconds(3);
    expected += c.gain;
    EXPECT_EQ(Gems(), expected) << c.name;
    EXPECT_EQ(Saved("values.currency"), expected) << c.name;
    EXPECT_EQ(runs, c.runs) << c.name;
    EXPECT_FALSE(Reward().states.create) << c.name;
  }
  Reward().Show(0, [this] { ++runs; });
  EXPECT_FALSE(Reward().states.create) << "nothing to pay, nothing shown";
}

TEST_F(RewardPopups, UnlockIndexSelectsTheEntryAndCompletesOnceAfterTheClose) {
  Start({});
  Index().Show(2007, Item::Type::BALL, [this] { ++runs; });
  EXPECT_EQ(Entry(Item::Type::BALL, 2007)->state, Item::State::SELECTED);
  EXPECT_EQ(Entry(Item::Type::BALL, 2006)->state, Item::State::NORMAL);
  // The stored numbers are the state values: 2 for SELECTED and 1 for NORMAL. Both entries are
  // saved as soon as Show() returns, before the popup is closed.
  EXPECT_EQ(Saved(StateKey(Item::Type::BALL, 2007)), 2);
  EXPECT_EQ(Saved(StateKey(Item::Type::BALL, 2006)), 1);
  Tap(CentreOf(Index().buttons.close->gameObject()));
  Seconds(0.5);
  EXPECT_TRUE(Index().states.create) << "the close button takes no tap before it has come in";
  EXPECT_EQ(runs, 0);
  Close(Index());
  EXPECT_FALSE(Index().states.create);
  EXPECT_EQ(runs, 1);
  // Another second of frames would expose a completion that runs again after the popup has gone.
  Seconds(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(RewardPopups, UnlockIndexOfAMissingEntryChangesNothingButStillCompletes) {
  Start({});
  Index().Show(1999, Item::Type::BALL, [this] { ++runs; });
  EXPECT_TRUE(Index().states.create);
  // 2006 is the ball selected at the start, so an unknown index must not clear the current
  // selection.
  EXPECT_EQ(controller->controllers.store->GetCurrentIndex(Item::Type::BALL), 2006);
  Close(Index());
  EXPECT_EQ(runs, 1);
}

TEST_F(RewardPopups, ASecondUnlockWhileOneShowsIsOwnedAndCompletesAtOnce) {
  Start({});
  Index().Show(2007, Item::Type::BALL, [this] { ++runs; });
  int second = 0;
  Index().Show(2003, Item::Type::PLATE, [&second] { ++second; });
  // No frame has run since the second Show(), so its completion was called inside that call and
  // does not wait for the first popup to close.
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Entry(Item::Type::PLATE, 2003)->state, Item::State::SELECTED);
  EXPECT_EQ(Index().type, Item::Type::BALL) << "the popup keeps presenting the first";
  Close(Index());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(RewardPopups, UnlockRandomWinsOnlyLockedGemPricedEntriesAndReportsASpin) {
  Start({});
  ASSERT_TRUE(Random().Show(
      Item::Type::BALL, [this] { ++runs; }, false, true));
  EXPECT_EQ(Random().index, 2007) << "in order: the smallest locked gem-priced ball";
  EXPECT_EQ(Entry(Item::Type::BALL, 2007)->state, Item::State::SELECTED);
  const auto spins = Analytics("item_buy");
  // An ASSERT, because the checks below read spins[0], which does not exist if no line was
  // written.
  ASSERT_EQ(spins.size(), 1u);
  EXPECT_NE(spins[0].find(R"("item_id":"2007")"), std::string::npos) << spins[0];
  EXPECT_NE(spins[0].find(R"("item_value":"-1")"), std::string::npos) << spins[0];
  EXPECT_NE(spins[0].find(R"("item_reason":"spin")"), std::string::npos) << spins[0];
  Close(Random());
  EXPECT_EQ(runs, 1);

  // Drawn at random, every prize is a locked CURRENCY or FLAG ball and none comes twice.
  std::set<int> won{2007};
  // 40 is only an upper bound that keeps a faulty draw from looping on. The loop normally ends
  // when Show() returns false: each win leaves the locked pool, so 17 wins after 2007 empty it and
  // the 18th call finds nothing.
  for (int draw = 0; draw < 40; ++draw) {
    const int before = runs;
    if (!Random().Show(
            Item::Type::BALL, [this] { ++runs; }, false, false))
      break;
    const Item* prize = Entry(Item::Type::BALL, Random().index);
    ASSERT_NE(prize, nullptr);
    EXPECT_TRUE(prize->category == Item::Category::CURRENCY || prize->category == Item::Category::FLAG);
    EXPECT_EQ(prize->action, Item::Action::NONE);
    // insert() reports false for an index already in the set, which starts with 2007 so that the
    // ordered win counts too.
    EXPECT_TRUE(won.insert(prize->index).second) << prize->index << " won twice";
    Close(Random());
    EXPECT_EQ(runs, before + 1);
  }
  EXPECT_EQ(won.size(), 10u + 8u) << "every locked gem-priced ball, then nothing more";
}

TEST_F(RewardPopups, UnlockRandomWithNoCandidateSelectsNothingAndCompletesAtOnce) {
  Start({});
  // The copy holds pointers to the catalogue's own lists, so the writes below reach the entries
  // the popup draws from. Setting the state directly, without ChangeState, leaves 2006 selected
  // for the check further down.
  const auto types = controller->controllers.store->GetTypes();
  for (auto* list : types[0])
    for (Item& item : *list)
      if (item.state == Item::State::LOCKED &&
          (item.category == Item::Category::CURRENCY || item.category == Item::Category::FLAG))
        item.state = Item::State::NORMAL;
  EXPECT_FALSE(Random().Show(
      Item::Type::BALL, [this] { ++runs; }, false, false));
  // The completion has run although no popup was shown and no frame has passed, so a caller
  // waiting on it is not left hanging.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Random().states.create);
  EXPECT_EQ(controller->controllers.store->GetCurrentIndex(Item::Type::BALL), 2006);
  EXPECT_TRUE(Analytics("item_buy").empty());
}

}  // namespace
}  // namespace vok::testing
