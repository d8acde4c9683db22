// The promotion screen in the whole game: an offline loss a day after the last offer shows it,
// lights the next day, pays that day's gems once and leads on to a new attempt; a loss on the
// same day goes straight on.
#include <gtest/gtest.h>

#include "core/button.h"
#include "core/times.h"
#include "screens/currency_promotion.h"
#include "screens/promotion.h"
#include "screens/promotion_day.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

using application::misc::PromotionDay;

class PromotionScreen : public StoreGame {
 protected:
  application::screens::Promotion& Screen() { return *controller->screens.promotion; }
  // A run that ends on an enemy, as the ball's hit would end it.
  void Lose() {
    controller->ChangeState(State::GAME);
    Seconds(1);
    controller->ChangeState(State::LOSE);
  }
  bool Reaches(State state) {
    return RunUntil([this, state] { return controller->state == state; }, 20);
  }
};

TEST_F(PromotionScreen, AnOfflineLossADayLaterShowsTheNextDayAndPaysItOnce) {
  Start({{"values.currency", 100},
         {std::string(PromotionDay::kIndexKey), 3},
         {std::string(PromotionDay::kTimeKey), Times::Now() - Times::Hours(25)}});
  Lose();
  ASSERT_TRUE(Reaches(State::PROMOTION));
  ASSERT_TRUE(RunUntil([this] { return Screen().states.create; }, 5));
  EXPECT_EQ(Screen().GetIndex(), 4);
  EXPECT_EQ(Saved(std::string(PromotionDay::kIndexKey)), 4);
  EXPECT_EQ(Gems(), 100) << "paid when the close button comes in";
  vok::entities::Button& close = *Screen().buttons.close;
  ASSERT_TRUE(RunUntil([&close] { return close.interactable && close.states.create; }, 8));
  Seconds(3);  // the gem reward popup pays and hides
  EXPECT_EQ(Gems(), 180);
  EXPECT_EQ(Saved("values.currency"), 180);
  EXPECT_EQ(Analytics("daily").size(), 1u);
  Tap(CentreOf(close.gameObject()));
  ASSERT_TRUE(Reaches(State::PREPARE)) << "a new attempt after the close";
  EXPECT_FALSE(Screen().states.create);

  Lose();
  ASSERT_TRUE(Reaches(State::PREPARE));
  EXPECT_FALSE(Screen().states.create) << "once a day";
  EXPECT_EQ(Gems(), 180);
}

TEST_F(PromotionScreen, ALossBeforeTheDayIsOverGoesStraightOn) {
  Start({{std::string(PromotionDay::kTimeKey), Times::Now() - Times::Hours(23)}});
  EXPECT_EQ(Screen().State(), 0);
  Lose();
  ASSERT_TRUE(Reaches(State::PREPARE));
  EXPECT_EQ(Saved(std::string(PromotionDay::kIndexKey)), 0);
}

}  // namespace
}  // namespace vok::testing
