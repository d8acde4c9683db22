// The gift button on the menu and the gift popup in the whole game: a gift due while the game was
// closed is ready at once, taking it pays 50 gems, and a video doubles it only when watched.
#include <gtest/gtest.h>

#include "core/button.h"
#include "core/times.h"
#include "engine/ui_name.h"
#include "engine/ui_query.h"
#include "rewards/present_button.h"
#include "rewards/present_schedule.h"
#include "screens/currency_promotion.h"
#include "screens/menu.h"
#include "screens/present.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

using application::buttons::PresentButton;
using application::rewards::PresentSchedule;

class Gift : public StoreGame {
 protected:
  // Starts with `gems` and a 5-minute interval that began `ago` seconds before now.
  void StartWithGift(int ago, std::string ads = "nofill") {
    const int now = Times::Now();
    Start({{"values.currency", 100},
           {std::string(PresentSchedule::kIndexKey), 1},
           {std::string(PresentSchedule::kCurrentKey), now - ago},
           {std::string(PresentSchedule::kElapsedKey), 300}},
          "wifi", std::move(ads));
  }
  PresentButton& Button() {
    auto* button = controller->screens.menu->gameObject().GetComponentInChildren<PresentButton>();
    EXPECT_NE(button, nullptr);
    return *button;
  }
  application::popups::Present& Popup() { return *controller->popups.currency.present; }
  void TapButton() { Tap(CentreOf(Button().gameObject())); }
};

TEST_F(Gift, AGiftDueWhileTheGameWasClosedIsReadyAndPaysFiftyGems) {
  StartWithGift(400);
  ASSERT_EQ(Button().state(), PresentButton::State::ACTIVE);
  TapButton();
  EXPECT_EQ(Button().state(), PresentButton::State::NORMAL) << "taking it starts the next interval";
  EXPECT_EQ(Saved(std::string(PresentSchedule::kIndexKey)), 2);
  // The headless wall clock steps with the frames, so a second may tick over after the tap.
  EXPECT_NEAR(PresentSchedule::GetTime() - Times::Now(), 15 * 60, 1);
  EXPECT_TRUE(Popup().states.create);
  // The gems cover the gift popup's heading: they repeat it, so the player reads where they come from.
  Seconds(1);
  ASSERT_TRUE(controller->popups.currency.promotion->states.create);
  engine::GameObject* heading = engine::FindNamed(game->engine->scene(), "currency_promotion.heading");
  ASSERT_NE(heading, nullptr);
  EXPECT_TRUE(engine::IsShown(*heading));
  EXPECT_EQ(engine::TextOf(*heading), Popup().title);
  Seconds(2);
  EXPECT_EQ(Gems(), 150);
  EXPECT_EQ(Saved("values.currency"), 150);
  EXPECT_EQ(Analytics("hourly").size(), 1u);
  ASSERT_TRUE(Popup().buttons.close->states.create) << "the close button comes once the gems are paid";
  Tap(CentreOf(Popup().buttons.close->gameObject()));
  Frames(5);
  EXPECT_FALSE(Popup().states.create);
  EXPECT_EQ(Gems(), 150);
}

TEST_F(Gift, ACountingDownButtonOnlyShakesWhenTapped) {
  StartWithGift(10);
  ASSERT_EQ(Button().state(), PresentButton::State::NORMAL);
  TapButton();
  Seconds(1);
  EXPECT_FALSE(Popup().states.create);
  EXPECT_EQ(Gems(), 100);
  EXPECT_EQ(Saved(std::string(PresentSchedule::kIndexKey)), 1);
}

TEST_F(Gift, AWatchedVideoDoublesTheGiftAndAnUnwatchedOneChangesNothing) {
  const struct {
    const char* ads;
    int gems;
    size_t incomes;
    bool stillOpen;
  } cases[] = {
      {"fill", 200, 2, false},
      {"nofill", 150, 1, true},
  };
  for (const auto& c : cases) {
    TearDown();
    StartWithGift(400, c.ads);
    const size_t before = Analytics("hourly").size();
    TapButton();
    Seconds(3);
    ASSERT_TRUE(Popup().buttons.action->states.create) << c.ads;
    Tap(CentreOf(Popup().buttons.action->gameObject()));
    // The stand-in video runs its course; the doubled part pays and closes by itself.
    ASSERT_TRUE(RunUntil([this] { return !Popup().states.create; }, 40) || c.stillOpen) << c.ads;
    Seconds(4);
    EXPECT_EQ(Gems(), c.gems) << c.ads;
    EXPECT_EQ(Saved("values.currency"), c.gems) << c.ads;
    EXPECT_EQ(Analytics("hourly").size() - before, c.incomes) << c.ads;
    EXPECT_EQ(Popup().states.create, c.stillOpen) << c.ads;
  }
}

}  // namespace
}  // namespace vok::testing
