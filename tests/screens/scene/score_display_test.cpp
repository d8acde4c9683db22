// Points a run earns are seen and heard of: the game screen shows them, beating a best score
// above 0 drops the best-score banner in, and the missions are told. On the whole game scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/controller.h"
#include "engine/io/preferences.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "gameplay/counter.h"
#include "rewards/controller_missions.h"
#include "screens/controller_notifications.h"
#include "screens/notification.h"
#include "screens/game.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;
namespace entities = vok::application::entities;

// Starts a whole headless game, gives points through the counter and looks at where they arrive:
// the score text, the banner and the missions. StartRun comes before any check, as it stores the
// best score, builds the scene, waits for the menu and enters the run. On the way it puts
// HeardPoints in the missions' place, which only adds up what it is told.
class HeardPoints : public entities::ControllerMissions {
 public:
  void OnScore(int points) override { heard += points; }
  int heard = 0;
};

class ScoreDisplay : public ::testing::Test {
 protected:
  // A game whose stored best score is `best`, in a run.
  void StartRun(int best) {
    vok::LaunchOptions options = testsupport::HeadlessOptions(data.path());
    options.network = "none";
    game = std::make_unique<testsupport::HeadlessGame>(options);
    ASSERT_TRUE(game->engine) << game->error;
    auto* preferences = game->engine->scene().context().preferences;
    // Stored and saved before the scene is built, so that the game starts with it as a score from
    // an earlier run.
    preferences->SetInt("values.score.best", best);
    preferences->Save();
    ASSERT_TRUE(game->BuildScene());
    controller = vok::application::Controller::Instance;
    ASSERT_TRUE(game->RunUntil([this] { return controller->state == State::MENU; }, 60));
    auto object = std::make_unique<engine::GameObject>("HeardPoints");
    missions = &object->AddComponent<HeardPoints>();
    // The scene owns the object from here on; missions and the controller keep bare pointers that
    // are good only as long as this game.
    game->engine->scene().Add(std::move(object));
    controller->controllers.mission = missions;
    controller->ChangeState(State::GAME);
    // A condition that is never true makes RunUntil run for its full time.
    game->RunUntil([] { return false; }, 0.1);
  }
  // A missing text gives an empty string, so the comparison fails instead of reading through null.
  std::string ShownScore() const {
    const auto* score = controller->screens.game->texts.score;
    return score && score->components.text ? score->components.text->text : "";
  }
  bool BannerUp() const {
    const auto* banner = controller->controllers.notifications->score;
    return banner && banner->states.create;
  }

  // Declared before game, so the folder outlives it. Games started one after the other in a test
  // share it.
  testsupport::TempDir data{"score"};
  std::unique_ptr<testsupport::HeadlessGame> game;
  vok::application::Controller* controller = nullptr;
  HeardPoints* missions = nullptr;
};

TEST_F(ScoreDisplay, TheRunsPointsShowOnTheGameScreenAndReachTheMissions) {
  StartRun(0);
  // Both counts are read after the start, so only the 7 points given below are measured.
  const int before = controller->counter->values.score.current;
  const int heardBefore = missions->heard;
  controller->counter->OnScore(7);
  EXPECT_EQ(ShownScore(), std::to_string(before + 7));
  EXPECT_EQ(missions->heard - heardBefore, 7);
}

TEST_F(ScoreDisplay, BeatingABestAboveZeroDropsTheBannerInAndItLeavesByItself) {
  struct Case {
    int best;
    bool banner;
  };
  // Best 0 gets 10 points and beats it without a banner; best 50 gets 60 and brings the banner in.
  for (const Case c : {Case{0, false}, Case{50, true}}) {
    StartRun(c.best);
    // For a best of 0 the flag is not judged; for 50 it must still be down before the points come.
    ASSERT_FALSE(controller->counter->values.score.update && c.best > 0) << "not beaten yet";
    controller->counter->OnScore(c.best + 10);
    game->RunUntil([] { return false; }, 0.3);
    EXPECT_EQ(BannerUp(), c.banner) << "best " << c.best;
    game->RunUntil([] { return false; }, 3);
    EXPECT_FALSE(BannerUp()) << "the banner leaves by itself";
    // Ends this game before the next StartRun, which would otherwise build a second one beside it
    // on the same folder.
    game.reset();
  }
}

}  // namespace
