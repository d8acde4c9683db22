// The lucky wheel in the whole game, opened from the menu and played through the real input: a
// free spin pays one prize and restarts the hour in the same commit, the countdown reads the
// time left and gives way to the free spin by itself, a video spin pays only when the video is
// watched, and segments with nothing left to win pay gems.
#include <gtest/gtest.h>

#include <string>

#include "core/button.h"
#include "core/text_node.h"
#include "core/times.h"
#include "engine/text.h"
#include "engine/ui_event_system.h"
#include "engine/ui_name.h"
#include "engine/ui_query.h"
#include "rewards/display_wheel.h"
#include "rewards/display_wheel_counter.h"
#include "rewards/wheel.h"
#include "rewards/wheel_button.h"
#include "rewards/wheel_prize.h"
#include "rewards/wheel_time.h"
#include "screens/currency_promotion.h"
#include "screens/process.h"
#include "store/unlock_random.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

using application::entities::DisplayWheel;
using application::rewards::WheelPrize;
using application::rewards::WheelTime;
using Layout = application::screens::Wheel::Layout;
using Segment = application::entities::DisplayWheelElement::Type;

// The tests tap named objects as a player would, then compare the screen, the saved values and the
// analytics. Time has two sources: frames drive animations and videos, while the hour between free
// spins follows `now`, which stands still until a test assigns it. That lets a test expect an
// exact stamp such as now + 3600 even after seconds of frames.
class LuckyWheel : public StoreGame {
 protected:
  // The game goes down first, while its clock still works. The clock is then replaced, because the
  // lambda set in StartWith captures this fixture and must not outlive it.
  void TearDown() override {
    StoreGame::TearDown();
    Times::SetClock({});
  }
  // The game on a clock the test moves, "wheel.time" `ahead` seconds from now (0: never spun).
  void StartWith(int ahead, std::string network = "none", std::string ads = "nofill") {
    now = Times::DeviceNow();
    // Set before Start, so that the stamp and the times the game reads while starting come from
    // the same clock.
    Times::SetClock([this] { return now; });
    std::map<std::string, int> saved{{"values.currency", 100}};
    // For 0 the key is left out altogether, which is the state of a player who has never spun.
    if (ahead != 0) saved[std::string(WheelTime::kTimeKey)] = now + ahead;
    Start(saved, std::move(network), std::move(ads));
  }
  application::screens::Wheel& Screen() { return *controller->screens.wheel; }
  DisplayWheel& Disc() { return *Screen().wheel; }
  engine::GameObject& Named(const char* name) {
    engine::GameObject* object = engine::FindNamed(game->engine->scene(), name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  bool Shown(const char* name) { return engine::IsShown(Named(name)); }
  void TapNamed(const char* name) { Tap(CentreOf(Named(name))); }
  void OpenWheel() {
    TapNamed("menu.wheel");
    ASSERT_TRUE(RunUntil([this] { return controller->state == State::WHEEL; }, 3));
    Seconds(1);  // the entrance
  }
  std::string Countdown() { return engine::TextOf(Named("wheel.countdown")); }
  application::buttons::Wheel& MenuButton() {
    return *Named("menu.wheel").GetComponent<application::buttons::Wheel>();
  }
  int SelectedCount(Item::Type type) {
    int selected = 0;
    controller->controllers.store->structure.ForEach([&](const Item& item) {
      if (item.type == type && item.state == Item::State::SELECTED) ++selected;
    });
    return selected;
  }
  // The drop in this count between two calls is the number of items won in between.
  int Locked(Item::Type type) {
    int locked = 0;
    controller->controllers.store->structure.ForEach([&](const Item& item) {
      if (item.type == type && item.state == Item::State::LOCKED) ++locked;
    });
    return locked;
  }
  // Only LOCKED items are changed, so a selected ball or plate stays selected.
  void UnlockAllBallsAndPlates() {
    controller->controllers.store->structure.ForEach([&](Item& item) {
      if ((item.type == Item::Type::BALL || item.type == Item::Type::PLATE) &&
          item.state == Item::State::LOCKED)
        item.ChangeState(controller, Item::State::NORMAL, false);
    });
  }

  // The game's clock reads this on every call, so an assignment moves the game's time at once.
  int now = 0;
};

TEST_F(LuckyWheel, AFreeSpinPaysOnePrizeAndRestartsTheHourInOneCommit) {
  StartWith(0);
  EXPECT_EQ(MenuButton().state(), application::buttons::Wheel::State::ENABLE);
  EXPECT_TRUE(Shown("menu.wheel.free"));
  OpenWheel();
  ASSERT_EQ(Screen().layout(), Layout::FREE) << "no stamp yet: the first spin is free";
  EXPECT_TRUE(Shown("wheel.spin"));
  EXPECT_FALSE(Shown("wheel.video"));
  EXPECT_FALSE(Shown("wheel.countdown"));
  // Counted before the tap, because the prize is granted at the tap and not when the disc stops.
  const int lockedBalls = Locked(Item::Type::BALL), lockedPlates = Locked(Item::Type::PLATE);

  TapNamed("wheel.spin");
  ASSERT_TRUE(Disc().Spinning());
  // Already stored before the disc stops: a game stopped now keeps both the hour and the prize.
  EXPECT_EQ(Saved(std::string(WheelTime::kTimeKey)), now + 3600);
  // The game started with 100 gems, so anything above that is the prize. A gem prize makes the sum
  // below 1 + 0, an item 0 + 1; a double or a missing payment gives 2 or 0.
  const int gems = Saved("values.currency") - 100;
  const int items = (lockedBalls - Locked(Item::Type::BALL)) + (lockedPlates - Locked(Item::Type::PLATE));
  EXPECT_EQ((gems > 0) + items, 1) << "exactly one prize: " << gems << " gems, " << items << " items";
  // Gems and items are logged in different ways, so the two counts are added and one record must
  // be found between them.
  EXPECT_EQ(Analytics("wheel").size() + Analytics(R"(item_reason":"spin)").size(), 1u);
  EXPECT_FALSE(Screen().buttons.close->interactable) << "no way out while the disc turns";

  Seconds(DisplayWheel::kSpinTime + 0.1);
  const float angle = Disc().DiscAngle();
  // The disc makes ten full turns, 3600 degrees, and then 45 for each segment, all negative.
  // Segment 3 is centred at -3600 - 135 = -3735, and the stop may be off by kJitter to either
  // side.
  const int segment = DisplayWheel::SegmentAt(angle);
  EXPECT_LE(angle, -3600.0f - 45.0f * static_cast<float>(segment) + DisplayWheel::kJitter);
  EXPECT_GE(angle, -3600.0f - 45.0f * static_cast<float>(segment) - DisplayWheel::kJitter);
  const Segment landed = Disc().Element(segment)->type;
  // Gems can also come from a ball or plate segment, when there was nothing left to unlock; the
  // amount is then kNoItemGems and not the segment's parameter.
  if (gems > 0)
    EXPECT_EQ(landed == Segment::CURRENCY ? Disc().Element(segment)->parameter : WheelPrize::kNoItemGems,
              gems);
  else
    EXPECT_NE(landed, Segment::CURRENCY);
  Seconds(1);
  EXPECT_EQ(Disc().DiscAngle(), 0) << "a second after the stop the disc is turned back";
  const bool gemPopup = controller->popups.currency.promotion->states.create;
  const bool unlockPopup = controller->popups.unlock.random->states.create;
  EXPECT_EQ(gemPopup, gems > 0) << "the prize is shown once the disc has stopped";
  EXPECT_EQ(unlockPopup, items > 0);
  // The unlock popup is closed by a tap before going on to the wheel's own buttons; the gem popup
  // gets no tap and has the wait below to finish.
  if (unlockPopup) {
    Seconds(1);
    TapNamed("unlock_random.close");
  }
  Seconds(4);
  EXPECT_EQ(Screen().layout(), Layout::COOLDOWN);
  EXPECT_TRUE(Shown("wheel.video"));
  EXPECT_FALSE(Shown("wheel.spin"));
  EXPECT_EQ(Countdown(), "FREE SPIN IN 01:00:00") << "the test's clock stands still";
  // The saved total is still the one read right after the tap, so the popup only presented a prize
  // already paid.
  EXPECT_EQ(Saved("values.currency") - 100, gems) << "presenting pays nothing more";

  TapNamed("wheel.close");
  ASSERT_TRUE(RunUntil([this] { return controller->state == State::MENU; }, 3));
  Frames(2);
  EXPECT_EQ(MenuButton().state(), application::buttons::Wheel::State::DISABLE);
  EXPECT_TRUE(Shown("menu.wheel.wait"));
}

// The prize and the new stamp must already be on disk two seconds into the spin, since nothing
// after the restart can finish that spin.
TEST_F(LuckyWheel, AGameStoppedMidSpinStartsAgainWithBothTheHourAndThePrize) {
  StartWith(0);
  OpenWheel();
  // Counted before the spin and compared with the store loaded after the restart, so the item must
  // have been saved too.
  const int locked = Locked(Item::Type::BALL) + Locked(Item::Type::PLATE);
  TapNamed("wheel.spin");
  Seconds(2);
  ASSERT_TRUE(Disc().Spinning());
  Restart();
  EXPECT_EQ(Saved(std::string(WheelTime::kTimeKey)), now + 3600);
  const int items = locked - (Locked(Item::Type::BALL) + Locked(Item::Type::PLATE));
  EXPECT_EQ((Gems() > 100) + items, 1) << Gems() << " gems, " << items << " items";
  EXPECT_EQ(MenuButton().state(), application::buttons::Wheel::State::DISABLE);
}

TEST_F(LuckyWheel, TheCountdownReadsTheTimeLeftAndGivesWayToTheFreeSpinByItself) {
  StartWith(3600);
  EXPECT_EQ(MenuButton().state(), application::buttons::Wheel::State::DISABLE);
  OpenWheel();
  ASSERT_EQ(Screen().layout(), Layout::COOLDOWN);
  // Fixed before the loop starts to overwrite `now`; the stored stamp does not move with the
  // clock.
  const int due = now + 3600;
  const struct {
    int left;
    const char* text;
  } cases[] = {
      {3600, "01:00:00"}, {3599, "00:59:59"}, {610, "00:10:10"},
      {61, "00:01:01"},   {9, "00:00:09"},    {1, "00:00:01"},
  };
  // The clock jumps straight to each remaining time. With 610 seconds left the text is 10 minutes
  // and 10 seconds, 00:10:10.
  for (const auto& c : cases) {
    now = due - c.left;
    Frames(2);
    EXPECT_EQ(Countdown(), std::string("FREE SPIN IN ") + c.text) << c.left << " s left";
    EXPECT_EQ(Screen().layout(), Layout::COOLDOWN);
  }
  // The spin is free at the very second of the stamp, with 0 left, not one second later.
  now = due;
  Frames(2);
  EXPECT_EQ(Screen().layout(), Layout::FREE) << "the hour ran out while the screen was open";
  // The layout changes at once, but the buttons need this time to change places on the screen.
  Seconds(1.5);
  EXPECT_TRUE(Shown("wheel.spin"));
  EXPECT_FALSE(Shown("wheel.video"));
  EXPECT_FALSE(Shown("wheel.countdown"));

  // The menu button follows the same clock, on the frame the hour ends.
  TapNamed("wheel.close");
  ASSERT_TRUE(RunUntil([this] { return controller->state == State::MENU; }, 3));
  Frames(2);
  EXPECT_EQ(MenuButton().state(), application::buttons::Wheel::State::ENABLE);
  // Turning the clock back ten seconds disables the button again, so its state follows the time on
  // each frame and is not held once enabled.
  now = due - 10;
  Frames(1);
  EXPECT_EQ(MenuButton().state(), application::buttons::Wheel::State::DISABLE);
  now = due;
  Frames(1);
  EXPECT_EQ(MenuButton().state(), application::buttons::Wheel::State::ENABLE);
}

// A button that said SPIN during the hour drew taps from players who then met a video.
TEST_F(LuckyWheel, TheMenuButtonCountsTheCoolDownDownInsteadOfOfferingASpin) {
  StartWith(3600);
  Frames(2);
  // The same moment as the stamp stored by StartWith(3600), because `now` has not been moved yet.
  const int due = now + 3600;
  const struct {
    int left;
    const char* text;
  } cases[] = {{3600, "60:00"}, {3599, "59:59"}, {610, "10:10"}, {61, "01:01"}, {9, "00:09"}, {1, "00:01"}};
  // The menu text has no hours, unlike the one on the wheel screen, so a full hour reads 60:00 and
  // not 01:00:00.
  for (const auto& c : cases) {
    now = due - c.left;
    Frames(1);
    EXPECT_TRUE(Shown("menu.wheel.wait")) << c.left << " s left";
    EXPECT_FALSE(Shown("menu.wheel.free")) << c.left << " s left";
    EXPECT_EQ(engine::TextOf(Named("menu.wheel.wait")), c.text) << c.left << " s left";
  }
  now = due;
  Frames(1);
  EXPECT_TRUE(Shown("menu.wheel.free")) << "FREE! on the frame the hour ends";
  EXPECT_FALSE(Shown("menu.wheel.wait"));
}

TEST_F(LuckyWheel, AStampFarInTheFutureWaitsOneHourAtMost) {
  // A stamp 30 days ahead is what a clock moved back can leave behind. It is checked before the
  // wheel is opened, so the menu alone must have cut it to an hour.
  StartWith(30 * 86400);
  EXPECT_EQ(Saved(std::string(WheelTime::kTimeKey)), now + 3600) << "clamped when the menu showed";
  OpenWheel();
  EXPECT_EQ(Countdown(), "FREE SPIN IN 01:00:00");
}

TEST_F(LuckyWheel, AVideoSpinPaysOnlyWhenTheVideoIsWatched) {
  const struct {
    const char* ads;
    bool closeEarly;
    bool spins;
  } cases[] = {
      {"fill", false, true}, {"fill", true, false}, {"nofill", false, false}, {"fail", false, false}};
  // Only the video that is delivered and watched to its end gives a spin. The other three cases,
  // closed early, no video on offer and a failed one, must all leave gems, items and stamp as they
  // were.
  for (const auto& c : cases) {
    // Each case needs its own game, as the ads setting is passed at the start. StartWith then puts
    // the test clock back, which TearDown has removed.
    TearDown();
    // Half an hour is left, so the old stamp, now + 1800, cannot be mistaken for the restarted
    // hour, now + 3600.
    StartWith(1800, "wifi", c.ads);
    const int stamp = Saved(std::string(WheelTime::kTimeKey));
    OpenWheel();
    ASSERT_EQ(Screen().layout(), Layout::COOLDOWN) << c.ads << (c.closeEarly ? " closed early" : "");
    TapNamed("wheel.video");
    if (c.closeEarly) {
      // The close button has to be there and also accept a tap, otherwise the tap below would miss
      // it.
      ASSERT_TRUE(RunUntil(
          [this] {
            auto* close = engine::FindNamed(game->engine->scene(), "ad.close");
            return close && engine::CheckTap(game->engine->scene(), *close, engine::UiEventSystem{}).ok();
          },
          10));
      TapNamed("ad.close");
    }
    // The stand-in video runs its course, or fails to come.
    ASSERT_TRUE(RunUntil([this] { return Disc().Spinning() || controller->state != State::WHEEL; }, 40))
        << c.ads << (c.closeEarly ? " closed early" : "");
    EXPECT_EQ(Disc().Spinning(), c.spins) << c.ads << (c.closeEarly ? " closed early" : "");
    // Long enough for a spin to stop and show its prize, or for a refusal to lead back to the
    // menu.
    Seconds(6);
    // A prize is either gems, which change the saved 100, or an item, which leaves one record with
    // the reason "spin".
    const bool paid = Saved("values.currency") != 100 || Analytics(R"(item_reason":"spin)").size() == 1;
    EXPECT_EQ(paid, c.spins) << c.ads << (c.closeEarly ? " closed early" : "");
    if (c.spins) {
      EXPECT_GE(Saved(std::string(WheelTime::kTimeKey)), now + 3600)
          << c.ads << (c.closeEarly ? " closed early" : "") << ": a video spin restarts the hour";
      EXPECT_EQ(controller->state, State::WHEEL) << c.ads << (c.closeEarly ? " closed early" : "");
    } else {
      // A video that was not watched costs nothing: the free spin comes when it would have come
      // anyway.
      EXPECT_EQ(Saved(std::string(WheelTime::kTimeKey)), stamp)
          << c.ads << (c.closeEarly ? " closed early" : "");
      EXPECT_EQ(controller->state, State::MENU)
          << c.ads << (c.closeEarly ? " closed early" : "") << ": the refusal closes the wheel";
      EXPECT_FALSE(Disc().Spinning()) << c.ads << (c.closeEarly ? " closed early" : "");
      EXPECT_FALSE(controller->popups.process->states.create)
          << c.ads << (c.closeEarly ? " closed early" : "") << ": no busy popup left behind";
    }
  }
}

TEST_F(LuckyWheel, WithNothingLeftToWinEverySegmentPaysGems) {
  StartWith(0);
  // Done before the wheel opens, so that the segments it shows have no locked item to offer.
  UnlockAllBallsAndPlates();
  OpenWheel();
  for (int i = 0; i < DisplayWheel::kSegments; ++i) {
    const auto* segment = Disc().Element(i);
    EXPECT_EQ(segment->type, Segment::CURRENCY) << i;
    EXPECT_GT(segment->parameter, 0) << i;
    EXPECT_TRUE(segment->faces.currency->states.create) << i << ": the gem face";
    EXPECT_FALSE(segment->faces.ball->states.create || segment->faces.plate->states.create) << i;
  }
  // A prize pick that finds nothing, whatever the segment showed, still pays.
  const int gems = Gems();
  // Grant is called directly because no segment shows a ball any more. It is asked for a ball,
  // finds none locked and returns a CURRENCY prize of kNoItemGems.
  const WheelPrize prize = WheelPrize::Grant(*controller, Segment::BALL, 75);
  EXPECT_EQ(prize.type, Segment::CURRENCY);
  EXPECT_EQ(prize.gems, WheelPrize::kNoItemGems);
  EXPECT_EQ(Gems(), gems + WheelPrize::kNoItemGems);
  EXPECT_EQ(Saved("values.currency"), gems + WheelPrize::kNoItemGems);
  // Grant itself restarts the hour and saves, without any screen or spin, so stamp and payment
  // stay together on this path too.
  EXPECT_EQ(Saved(std::string(WheelTime::kTimeKey)), now + 3600);
  // No item was won, so none may be logged as one.
  EXPECT_TRUE(Analytics(R"(item_reason":"spin)").empty());
}

}  // namespace
}  // namespace vok::testing
