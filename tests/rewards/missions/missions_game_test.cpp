// Missions in the whole game: the sequence moves on at the end of the run in which a mission was
// reached, pays its reward once whatever stops the game in between, counts points only in GAME,
// and the banners come one at a time.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "engine/ui_query.h"
#include "gameplay/counter.h"
#include "rewards/controller_missions.h"
#include "screens/controller_notifications.h"
#include "screens/notification.h"
#include "tests/store/store_game_fixture.h"

namespace vok::testing {
namespace {

using application::entities::ControllerMissions;
using application::entities::ControllerNotifications;
using application::misc::Mission;

class MissionsGame : public StoreGame {
 protected:
  ControllerMissions& Missions() { return *controller->controllers.mission; }
  ControllerNotifications& Banners() {
    return *static_cast<ControllerNotifications*>(controller->controllers.notifications);
  }
  // A run that starts and is lost offline: back to PREPARE after the loss's wait.
  void PlayLostRun(int points = 0) {
    controller->ChangeState(State::GAME);
    Frames(5);
    if (points > 0) controller->counter->OnScore(points);
    controller->ChangeState(State::LOSE);
    ASSERT_TRUE(RunUntil([this] { return controller->state == State::PREPARE; }, 10));
    Seconds(0.5);
  }
  // Mission 1 already reached: a gem mission whose run was cut short before it ended.
  static std::map<std::string, int> ReachedFirstMission(int gems) {
    return {{"values.currency", gems},
            {"missions.index", 0},
            {"missions.1", 1},
            {"missions.1.type", 2},
            {"missions.1.behaviour", 2},
            {"missions.1.state", 2},
            {"missions.1.values.complete", 10},
            {"missions.1.values.start", 10},
            {"missions.1.values.currency", 60}};
  }
};

TEST_F(MissionsGame, AReachedMissionAdvancesAtTheEndOfTheNextRunAndPaysOnceAcrossRestarts) {
  Start(ReachedFirstMission(100));
  EXPECT_EQ(Missions().GetCurrentMissionIndex(), 1);
  EXPECT_TRUE(Missions().IsCurrentMissionComplete());
  EXPECT_EQ(Missions().GetCompleteMissions(), 0);
  PlayLostRun();
  EXPECT_EQ(Missions().GetCurrentMissionIndex(), 2);
  EXPECT_EQ(Missions().GetCompleteMissions(), 1);
  EXPECT_EQ(Gems(), 160);
  EXPECT_EQ(Saved("values.currency"), 160) << "the reward is saved with the new index";
  EXPECT_EQ(Saved("missions.index"), 1);
  const auto income = Analytics("currency_income");
  ASSERT_EQ(income.size(), 1u);
  EXPECT_NE(income[0].find("mission"), std::string::npos) << income[0];

  // The next start reads the advanced sequence; nothing is paid again.
  Restart();
  EXPECT_EQ(Missions().GetCurrentMissionIndex(), 2);
  EXPECT_EQ(Gems(), 160);
  PlayLostRun();
  EXPECT_EQ(Gems(), 160);
  EXPECT_EQ(Saved("missions.index"), 1);
}

TEST_F(MissionsGame, ARevivedRunIsOneRunAndPointsCountOnlyInGame) {
  Start({{"missions.index", 0},
         {"missions.1", 1},
         {"missions.1.type", 3},
         {"missions.1.behaviour", 2},
         {"missions.1.state", 1},
         {"missions.1.values.complete", 2000},
         {"missions.1.values.currency", 40}});
  controller->counter->OnScore(900);  // in the menu
  controller->ChangeState(State::GAME);
  Frames(5);
  controller->counter->OnScore(700);
  EXPECT_EQ(Missions().GetCurrentMission()->Progress(), 700);
  // A revive continues the run: PREPARE from REVIVE, then GAME again.
  controller->ChangeState(State::LOSE);
  Frames(5);
  controller->ChangeState(State::REVIVE);
  Frames(5);
  controller->ChangeState(State::PREPARE);
  Frames(5);
  EXPECT_TRUE(Missions().RunOpen());
  controller->ChangeState(State::GAME);
  Frames(5);
  controller->counter->OnScore(600);
  controller->ChangeState(State::FINISH);
  Seconds(1);
  const Mission& m = *Missions().GetCurrentMission();
  EXPECT_EQ(m.Progress(), 1300);
  EXPECT_EQ(m.values.plays, 1) << "a revived run counts once";
  EXPECT_EQ(Saved("missions.1.values.start"), 1300);
}

TEST_F(MissionsGame, ThePrepareScreenShowsTheMissionItsProgressAndReward) {
  Start({{"missions.index", 0},
         {"missions.1", 1},
         {"missions.1.type", 2},
         {"missions.1.behaviour", 2},
         {"missions.1.state", 1},
         {"missions.1.values.complete", 20},
         {"missions.1.values.start", 5},
         {"missions.1.values.currency", 70}});
  controller->ChangeState(State::PREPARE);
  Seconds(0.5);
  const engine::Scene& scene = game->engine->scene();
  engine::GameObject* text = engine::FindNamed(scene, "prepare.mission");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(engine::IsShown(*text));
  EXPECT_EQ(engine::TextOf(*text), "COLLECT 20 GEMS");
  EXPECT_EQ(engine::TextOf(*engine::FindNamed(scene, "prepare.mission.reward")), "+70");
  engine::GameObject* skip = engine::FindNamed(scene, "prepare.skip");
  ASSERT_NE(skip, nullptr);
  EXPECT_FALSE(engine::IsShown(*skip)) << "skipping needs a video: offline there is none";
}

TEST_F(MissionsGame, BannersComeOneAtATimeAndANewOneSendsTheCurrentAway) {
  Start({});
  auto& banners = Banners();
  banners.Show(ControllerNotifications::Type::SCORE);
  Seconds(0.3);
  EXPECT_TRUE(banners.score->states.create);
  banners.Show(ControllerNotifications::Type::MISSION);
  Seconds(0.2);
  EXPECT_FALSE(banners.mission->states.create) << "waits for the first one to leave";
  Seconds(0.4);
  EXPECT_FALSE(banners.score->states.create);
  EXPECT_TRUE(banners.mission->states.create);
  EXPECT_EQ(banners.current, banners.mission);
  // The same kind again: it leaves and drops in again.
  banners.Show(ControllerNotifications::Type::MISSION);
  Seconds(0.2);
  EXPECT_LT(engine::DesignRect(banners.mission->gameObject()).y, 1920) << "on its way out";
  Seconds(0.5);
  EXPECT_TRUE(banners.mission->states.create);
  // Left alone it stays about a second and goes.
  Seconds(2.5);
  EXPECT_FALSE(banners.mission->states.create);
}

}  // namespace
}  // namespace vok::testing
