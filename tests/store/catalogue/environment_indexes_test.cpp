// The rules that turn the store's selection into the ball, plate and song in use: 2001 is the
// random entry, a ball of 2000 or below is replaced by it, and any plate but the random one
// gives the default plate.
#include "gameplay/environment_indexes.h"

#include <gtest/gtest.h>

#include <set>

#include "core/math.h"
#include "store/store_structure.h"

namespace vok::application {
namespace {

using State = Item::State;

Item Entry(Item::Type type, int index, State state, Item::Action action = Item::Action::NONE) {
  Item item;
  item.type = type;
  item.index = index;
  item.state = state;
  item.action = action;
  item.category = Item::Category::CURRENCY;
  return item;
}

// Balls 5, 2001 (random), 2005, 2006 unlocked and 2007 locked; plates 2001 (random), 2003, 2004
// unlocked; songs 0..2 unlocked. `ball`, `plate` and `song` are made the selected ones.
StoreStructure Catalogue(int ball, int plate, int song) {
  using Type = Item::Type;
  StoreStructure s;
  for (int index : {5, 2001, 2005, 2006})
    s.balls.currency.push_back(
        Entry(Type::BALL, index, State::NORMAL, index == 2001 ? Item::Action::RANDOM : Item::Action::NONE));
  s.balls.currency.push_back(Entry(Type::BALL, 2007, State::LOCKED));
  for (int index : {2001, 2003, 2004})
    s.plates.currency.push_back(
        Entry(Type::PLATE, index, State::NORMAL, index == 2001 ? Item::Action::RANDOM : Item::Action::NONE));
  for (int index : {0, 1, 2}) s.songs.currency.push_back(Entry(Type::SONG, index, State::NORMAL));
  s.ForEach([&](Item& item) {
    const int selected = item.type == Type::BALL ? ball : item.type == Type::PLATE ? plate : song;
    if (item.index == selected) item.state = State::SELECTED;
  });
  return s;
}

TEST(EnvironmentIndexes, TurnTheStoresSelectionIntoWhatIsPlayed) {
  const std::set<int> unlockedBalls{5, 2005, 2006};  // never the random entry, never a locked one
  const std::set<int> unlockedPlates{2003, 2004};
  struct Case {
    int ball, plate, song;
    int selectBall;
    std::set<int> balls;  // where `ball` may land
    std::set<int> plates;
  };
  const Case cases[] = {
      {2005, 2003, 1, 2005, {2005}, {2002}},
      {2001, 2001, 2, 2001, unlockedBalls, unlockedPlates},
      // A ball of 2000 or below reads as the random entry.
      {5, 2004, 0, 2001, unlockedBalls, {2002}},
      // Nothing selected: 0 is below 2001 too.
      {-1, -1, -1, 2001, unlockedBalls, {2002}},
  };
  Math::Seed(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ball " << c.ball << " plate " << c.plate);
    const StoreStructure catalogue = Catalogue(c.ball, c.plate, c.song);
    std::set<int> balls, plates;
    entities::Environment::Index index;
    index.colorSkinIndex = 4;
    for (int i = 0; i < 100; ++i) {
      entities::UpdateIndexes(index, catalogue);
      balls.insert(index.ball);
      plates.insert(index.plate);
    }
    EXPECT_EQ(index.selectBall, c.selectBall);
    EXPECT_EQ(index.selectPlate, std::max(c.plate, 0));
    EXPECT_EQ(balls, c.balls);
    EXPECT_EQ(plates, c.plates);
    EXPECT_EQ(index.song, std::max(c.song, 0));
    EXPECT_EQ(index.selectSong, index.song);
    EXPECT_EQ(index.colorSkinIndex, 4) << "the skin is not the store's";
  }
}

TEST(EnvironmentIndexes, WithoutAStoreTheIndexesStayAsTheyAre) {
  entities::Environment::Index index;
  index.ball = 2005;
  index.song = 2;
  entities::UpdateIndexes(index, static_cast<const entities::ControllerStore*>(nullptr));
  EXPECT_EQ(index.ball, 2005);
  EXPECT_EQ(index.song, 2);
}

}  // namespace
}  // namespace vok::application
