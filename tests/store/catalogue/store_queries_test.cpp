// Counts and picks over the fixture catalogue, and the one-selected-per-type rule. The fixture
// mixes every category with a RANDOM entry, a hidden plates' social list and a blank song, which
// are the entries these queries most easily get wrong.
#include "store/store_queries.h"

#include <gtest/gtest.h>

#include <set>

#include "core/math.h"
#include "tests/store/catalogue/store_fixture.h"

namespace vok::testing {
namespace {

using StoreQueries = StoreFixture;
namespace store = application::store;

// The calls give the lock state as a bool, and the two states of a type can be added up: 3
// unlocked and 7 locked balls make the 10. For songs they make only 1 + 2 = 3 of the 4 entries,
// since the blank song is part of the total but of neither lock count.
TEST_F(StoreQueries, CountsByTypeCategoryAndLockState) {
  struct Case {
    const char* what;
    int count;
    int expected;
  };
  const Case cases[] = {
      {"all entries (no hidden plates' social)", store_->GetItemsCount(), 10 + 3 + 4},
      {"balls", store_->GetItemsCount(Type::BALL), 10},
      {"plates", store_->GetItemsCount(Type::PLATE), 3},
      {"gem balls", store_->GetItemsCount(Type::BALL, Category::CURRENCY), 5},
      {"unlocked balls", store_->GetItemsCount(Type::BALL, true), 3},
      {"locked balls", store_->GetItemsCount(Type::BALL, false), 7},
      {"unlocked songs count the selected one", store_->GetItemsCount(Type::SONG, true), 1},
      {"locked songs leave out the blank one", store_->GetItemsCount(Type::SONG, false), 2},
      {"locked video balls", store_->GetItemsCount(Type::BALL, Category::VIDEO, false), 2},
      {"unlocked gem plates", store_->GetItemsCount(Type::PLATE, Category::CURRENCY, true), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.count, c.expected) << c.what;
}

// With `currency` false the price is ignored, so 0 gems still count 2006 and 2007. With it true an
// entry counts when its price is at most `gems`: 50 gems take in 2007 at exactly 50, while 39 fall
// one short of 2030 at 40. At 100 gems one of the four candidates of type NONE is still too dear,
// which leaves 3.
TEST_F(StoreQueries, CurrencyCountsGemEntriesAndMissionsOnlyOnceReached) {
  struct Case {
    Type type;
    bool currency;
    int missionIndex;
    int gems;
    int expected;
  };
  const Case cases[] = {
      // Locked CURRENCY balls 2006, 2007 (FLAG, VIDEO and SOCIAL never count).
      {Type::BALL, false, 0, 0, 2},
      // The MISSION ball needs missions <= index - 1.
      {Type::BALL, false, 2, 0, 2},
      {Type::BALL, false, 3, 0, 3},
      // Only what the gems pay for: 2007 (50) and, once reached, 2030 (40).
      {Type::BALL, true, 0, 50, 1},
      {Type::BALL, true, 3, 50, 2},
      {Type::BALL, true, 3, 39, 0},
      // NONE means any type: plate 2004 and song 1 join in.
      {Type::NONE, false, 0, 0, 4},
      {Type::NONE, true, 0, 100, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(store::GetCurrencyItemsCount(store_->structure, c.type, c.currency, c.missionIndex, c.gems),
              c.expected)
        << "type " << static_cast<int>(c.type) << " currency " << c.currency << " missions " << c.missionIndex
        << " gems " << c.gems;
}

// The bool narrows the count to entries with videos left to watch: 2020 and 2021 are both locked,
// but only 2020 passes with true.
TEST_F(StoreQueries, VideoCountsLockedVideoEntriesAndThoseStillToWatch) {
  EXPECT_EQ(store_->GetVideoItemsCount(Type::BALL, false), 2);
  EXPECT_EQ(store_->GetVideoItemsCount(Type::BALL, true), 1) << "2021 has no video left";
  EXPECT_EQ(store_->GetVideoItemsCount(Type::NONE, false), 3) << "the VIDEO song counts for any type";
}

// The last argument asks for the smallest index instead of a draw, so the expected values hold
// without a seed. A pick without candidates returns 0, and no assertion fails inside the query.
TEST_F(StoreQueries, OrderedPicksGiveTheSmallestCandidateAndNeverTheRandomEntry) {
  struct Case {
    const char* what;
    int pick;
    int expected;
  };
  const Case cases[] = {
      {"locked gem-priced balls (CURRENCY or FLAG)", store_->GetRandomIndex(Type::BALL, false, true), 2006},
      {"unlocked balls", store_->GetRandomIndex(Type::BALL, true, true), 2005},
      {"unlocked plates", store_->GetRandomIndex(Type::PLATE, true, true), 2003},
      {"locked FLAG balls", store_->GetRandomIndex(Type::BALL, Category::FLAG, false, true), 2010},
      {"locked VIDEO balls", store_->GetRandomIndex(Type::BALL, Category::VIDEO, false, true), 2020},
      {"no locked SOCIAL plate", store_->GetRandomIndex(Type::PLATE, Category::SOCIAL, false, true), 0},
      {"no candidate at all", store_->GetRandomIndex(Type::RUBY, true, true), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pick, c.expected) << c.what;
}

TEST_F(StoreQueries, RandomPicksDrawEveryCandidateAndNothingElse) {
  // The fixed seed makes repeated runs draw alike, and 200 draws from at most four values leave
  // practically no chance of missing one that can be drawn.
  Math::Seed(11);
  std::set<int> unlocked, locked, byCategory;
  for (int i = 0; i < 200; ++i) {
    unlocked.insert(store_->GetRandomIndex(Type::BALL, true, false));
    locked.insert(store_->GetRandomIndex(Type::BALL, false, false));
    byCategory.insert(store_->GetRandomIndex(Category::CURRENCY, true));
  }
  // Unlocked here includes the selected ball 2005, which the NORMAL-only draw by category below
  // leaves out.
  EXPECT_EQ(unlocked, (std::set<int>{2005, 2008}));
  // Only three of the seven locked balls can come: without a category, a locked pick is limited to
  // CURRENCY and FLAG, so the VIDEO balls 2020 and 2021 stay out.
  EXPECT_EQ(locked, (std::set<int>{2006, 2007, 2010}));
  // NORMAL entries of any type, plus the 0 the list starts with; SELECTED ones never.
  EXPECT_EQ(byCategory, (std::set<int>{0, 2001, 2003, 2008}));
}

TEST_F(StoreQueries, SelectingLeavesOneSelectedEntryOfItsTypeAndTouchesNoOtherType) {
  ItemOf(Type::BALL, 2008).ChangeState(store_->structure, State::SELECTED, false);
  int selectedBalls = 0;
  // The walk over the whole structure is needed because GetCurrentIndex returns a single index and
  // could not show a second selected ball.
  store_->structure.ForEach([&](const Item& item) {
    if (item.type == Type::BALL && item.state == State::SELECTED) ++selectedBalls;
  });
  EXPECT_EQ(selectedBalls, 1);
  EXPECT_EQ(store_->GetCurrentIndex(Type::BALL), 2008);
  EXPECT_EQ(ItemOf(Type::BALL, 2005).state, State::NORMAL);
  EXPECT_EQ(store_->GetCurrentIndex(Type::PLATE), 2001);
  // 0 is also what GetCurrentIndex returns when nothing is selected, so the next check reads song
  // 0's own state to tell the two apart.
  EXPECT_EQ(store_->GetCurrentIndex(Type::SONG), 0);
  EXPECT_EQ(ItemOf(Type::SONG, 0).state, State::SELECTED);
}

TEST_F(StoreQueries, WithTheCheatEveryEntryIsUnlockedAndNoneSelected) {
  // The selected ball and plate are in these currency lists, so resetting them is enough to bring
  // the current index from 2005 and 2001 down to 0.
  for (auto* list : {&store_->structure.balls.currency, &store_->structure.plates.currency,
                     &store_->structure.songs.currency})
    for (Item& item : *list) item.Reset(true);
  EXPECT_EQ(store_->GetCurrentIndex(Type::BALL), 0);
  EXPECT_EQ(store_->GetCurrentIndex(Type::PLATE), 0);
  EXPECT_EQ(store_->GetCurrentIndex(Type::SONG), 0);
  EXPECT_EQ(ItemOf(Type::SONG, 3).state, State::NORMAL);
}

}  // namespace
}  // namespace vok::testing
