// Loading the store catalogue: the song items built from the song catalogue, the file's starting
// states, saved progress taking over on the next start, and damaged catalogue files.
#include <gtest/gtest.h>

#include "store/store_queries.h"
#include "tests/store/catalogue/store_fixture.h"

namespace vok::testing {
namespace {

using StoreLoading = StoreFixture;
using Item = application::Item;

TEST_F(StoreLoading, FirstStartSelectsSongZeroAndLocksThePaidSongs) {
  struct Case {
    int index;
    State state;
    Category category;
    int price;
    int video;
  };
  // The price column depends on the category: song 1 costs 100 and needs no videos, while song 2
  // carries its 2 both as price and as videos to watch.
  const Case cases[] = {
      {0, State::SELECTED, Category::NONE, 0, 0},
      {1, State::LOCKED, Category::CURRENCY, 100, 0},
      {2, State::LOCKED, Category::VIDEO, 2, 2},
      // An unlock type of its own gives a blank tile that no count includes.
      {3, State::NONE, Category::NONE, 5, 0},
  };
  // An assertion, not an expectation, because the loop below looks up all four songs. The blank
  // tile of song 3 is still an entry in this list.
  ASSERT_EQ(store_->structure.songs.currency.size(), 4u) << "the file's song list is replaced";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const Item& song = ItemOf(Type::SONG, c.index);
    EXPECT_EQ(song.type, Type::SONG);
    EXPECT_EQ(song.state, c.state);
    EXPECT_EQ(song.category, c.category);
    EXPECT_EQ(song.price, c.price);
    EXPECT_EQ(song.video, c.video);
  }
  EXPECT_EQ(ItemOf(Type::SONG, 1).name, "Bought");
  // An unknown index gives null, so callers of GetItemByIndex have to check before using the item.
  EXPECT_EQ(store_->GetItemByIndex(Type::SONG, 99), nullptr);
}

TEST_F(StoreLoading, SavedProgressReplacesTheFilesStateOnTheNextStart) {
  Item& dear = ItemOf(Type::BALL, 2006);
  // Selecting ball 2006 also moves the ball selected until now, 2005, to NORMAL. Both changes must
  // be stored, or the next start would find two selected balls.
  dear.ChangeState(store_->structure, State::SELECTED, false);
  Item& videos = ItemOf(Type::BALL, 2020);
  // Changing the field alone stores nothing, so Save follows. The file gives this ball 3 videos,
  // and 2 must come back after the restart.
  --videos.video;
  videos.Save(false);
  ItemOf(Type::SONG, 2).ChangeState(store_->structure, State::SELECTED, false);

  Restart();
  // Items are looked up again instead of through the references above, so the checks read what the
  // restart loaded.
  EXPECT_EQ(ItemOf(Type::BALL, 2006).state, State::SELECTED);
  EXPECT_EQ(ItemOf(Type::BALL, 2005).state, State::NORMAL) << "the old selection was saved too";
  EXPECT_EQ(ItemOf(Type::BALL, 2020).video, 2);
  EXPECT_EQ(ItemOf(Type::SONG, 2).state, State::SELECTED);
  EXPECT_EQ(ItemOf(Type::SONG, 0).state, State::NORMAL);
  EXPECT_EQ(store_->GetCurrentIndex(Type::SONG), 2);
}

// Only the count keys are written here, with no state beside them. Such an entry does not count as
// saved, so the file's 3 videos and 2 missions win over the stored 9 and 7.
TEST_F(StoreLoading, AnEntryNeverSavedKeepsTheFilesCountsWhateverItsOtherKeysHold) {
  Storage::SetInt("store.element.1.2020.video", 9);
  Storage::SetInt("store.element.1.2030.missions", 7);
  Storage::Save();
  Restart();
  EXPECT_EQ(ItemOf(Type::BALL, 2020).video, 3);
  EXPECT_EQ(ItemOf(Type::BALL, 2030).missions, 2);
}

TEST_F(StoreLoading, DamagedCatalogueFilesLeaveAnEmptyStoreThatStillAnswers) {
  Restart(std::string(QUIFFLE_TEST_FIXTURES) + "/broken");
  // Without items, the current index and the random index both fall back to 0. An index of 0
  // therefore does not prove that such an item exists.
  EXPECT_EQ(store_->GetItemsCount(Type::BALL), 0);
  EXPECT_EQ(store_->GetCurrentIndex(Type::BALL), 0);
  EXPECT_EQ(store_->GetRandomIndex(Type::BALL, true, false), 0);
  EXPECT_EQ(store_->GetItemsCount(Type::SONG, true), 0);
}

TEST_F(StoreLoading, MissingCatalogueFilesLeaveAnEmptyStore) {
  // The test's own data folder stands in as the content folder, and it holds no catalogue.
  Restart(data_.path());
  EXPECT_EQ(store_->GetItemsCount(), 0);
  EXPECT_EQ(store_->GetCurrentIndex(Type::SONG), 0);
}

// Uses no fixture: the store is built bare and nothing is loaded, so these queries must cope with
// lists that were never filled.
TEST(StoreBeforeLoading, CountsByStateAndTypesAreEmpty) {
  application::entities::ControllerStore store;
  EXPECT_TRUE(store.GetTypes().empty());
  EXPECT_EQ(store.GetItemsCount(Item::Type::BALL, true), 0);
  EXPECT_EQ(store.GetItemsCount(Item::Type::BALL, Item::Category::CURRENCY, false), 0);
}

TEST_F(StoreLoading, ShippedCatalogueOffersEveryCategoryWithOneStartingPickPerType) {
  // No progress has been saved at this point, so the states checked below are the shipped files'
  // own.
  Restart(std::string(QUIFFLE_SOURCE_DIR) + "/content");
  const auto& balls = store_->structure.balls;
  for (const auto* list : {&balls.social, &balls.currency, &balls.flag, &balls.video, &balls.mission})
    EXPECT_FALSE(list->empty());
  EXPECT_FALSE(store_->structure.plates.currency.empty());
  EXPECT_GE(store_->GetItemsCount(Type::SONG), 6);
  // Walks the whole store once per type and counts the selected items of that type. Exactly one is
  // required: none would leave the type without a pick, and two would make the current index
  // ambiguous.
  for (Type type : {Type::BALL, Type::PLATE, Type::SONG}) {
    int selected = 0;
    store_->structure.ForEach([&](const Item& item) {
      if (item.type == type && item.state == State::SELECTED) ++selected;
      EXPECT_TRUE(item.type == Type::BALL || item.type == Type::PLATE || item.type == Type::SONG)
          << item.name;
    });
    EXPECT_EQ(selected, 1) << "type " << static_cast<int>(type);
  }
}

}  // namespace
}  // namespace vok::testing
