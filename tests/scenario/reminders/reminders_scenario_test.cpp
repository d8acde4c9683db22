// The window leaves the front and comes back: the four reminders are kept in the data folder
// with the due times of that moment, and coming back leaves none.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/times.h"
#include "platform/local_notification.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

class RemindersInGame : public StoreGame {
 protected:
  [[nodiscard]] nlohmann::json Kept() const {
    std::ifstream in(*data / "reminders.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(RemindersInGame, TheBackgroundKeepsFourDueRemindersAndTheFrontCancelsThem) {
  Start({});
  const int left = Times::Now();
  game->engine->SetApplicationPaused(true);
  Frames(2);
  nlohmann::json kept = Kept();
  ASSERT_TRUE(kept.is_object()) << "reminders.json in the data folder";
  ASSERT_EQ(kept["reminders"].size(), 4u);
  EXPECT_EQ(kept["reminders"][0]["id"], "life_full");
  EXPECT_NEAR(kept["reminders"][0]["due"].get<double>(), left + 4500, 2);
  EXPECT_EQ(platform::LocalNotification::scheduled().size(), 4u);

  game->engine->SetApplicationPaused(false);
  Frames(2);
  EXPECT_TRUE(Kept()["reminders"].empty());
  EXPECT_TRUE(platform::LocalNotification::scheduled().empty());
}

TEST_F(RemindersInGame, AScheduleLeftWhenTheGameEndedInTheBackgroundIsGoneAtTheNextStart) {
  Start({});
  game->engine->SetApplicationPaused(true);
  Frames(2);
  ASSERT_EQ(Kept()["reminders"].size(), 4u);
  Restart();
  EXPECT_TRUE(Kept()["reminders"].empty());
  EXPECT_TRUE(platform::LocalNotification::scheduled().empty());
}

}  // namespace
}  // namespace vok::testing
