// Losing is not the end, on the whole game: a loss offers the revive, a watched video brings the
// run back to PREPARE, a second loss is declined, the run ends through FINISH with an
// interstitial and returns to PREPARE. The buttons are tapped through the input queue; the
// analytics file must hold the video events with the "revive" reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/button.h"
#include "core/controller.h"
#include "core/text_node.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/ui_event_system.h"
#include "engine/ui_query.h"
#include "gameplay/camera_controller.h"
#include "gameplay/counter.h"
#include "platform/ad.h"
#include "screens/process.h"
#include "screens/revive.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;
using vok::platform::Ad;

using testsupport::TempDir;

// The game headless and online, on a scripted ad network and a remote policy that offers the
// interstitial at every run end.
class ReviveGame : public testsupport::HeadlessGame {
 public:
  ReviveGame(const std::string& data, const std::string& ads) : HeadlessGame(Options(data, ads)) {
    BuildScene();
  }

  vok::application::Controller& controller() const { return *vok::application::Controller::Instance; }
  vok::application::screens::Revive& revive() const { return *controller().screens.revive; }

  // As the plain game's, but notes whether an ad stood the game still on the way.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (long long i = 0; i < static_cast<long long>(seconds * 60); ++i) {
      if (done()) return true;
      engine->Frame();
      if (Ad::paused()) sawAdPause = true;
    }
    return done();
  }
  bool RunUntilState(State state, double seconds) {
    return RunUntil([&] { return controller().state == state; }, seconds);
  }
  void Run(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  // A press and release on the middle of `button`, as a finger does.
  void Tap(const vok::entities::Button& button) {
    const engine::Vec2 design = button.gameObject().rect()->WorldRect().Center();
    const engine::Vec2 pixels = engine->letterbox().ToPixels(design);
    engine->input().PushPointer(engine::PointerEvent::Type::DOWN, pixels);
    engine->Frame();
    engine->input().PushPointer(engine::PointerEvent::Type::UP, pixels);
    engine->Frame();
  }

  // A run that ends on an enemy, as the ball's hit would end it.
  bool PlayAndLose() {
    controller().ChangeState(State::GAME);
    Run(1);
    controller().ChangeState(State::LOSE);
    return RunUntil([&] { return controller().state == State::REVIVE && revive().states.create; }, 10);
  }

  bool ProcessPopupShown() const {
    const auto* process = controller().popups.process;
    return process && process->states.create;
  }

  bool BannerShown() const {
    const engine::GameObject* banner = engine::FindNamed(engine->scene(), "ad.banner");
    return banner && engine::IsShown(*banner);
  }

  bool sawAdPause = false;

 private:
  static vok::LaunchOptions Options(const std::string& data, const std::string& ads) {
    vok::LaunchOptions options = testsupport::HeadlessOptions(data);
    options.remote = std::string(QUIFFLE_TEST_FIXTURES) + "/remote.json";
    options.seed = 7;
    options.network = "wifi";
    options.ads = ads;
    return options;
  }
};

std::vector<nlohmann::json> Analytics(const std::filesystem::path& data) {
  std::vector<nlohmann::json> events;
  std::ifstream file(data / "analytics.jsonl");
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  return events;
}

int CountEvents(const std::vector<nlohmann::json>& events, const std::string& name,
                const std::string& reward) {
  int count = 0;
  for (const auto& e : events)
    if (e["event"] == name && (reward.empty() || e["parameters"].value("reward", "") == reward)) ++count;
  return count;
}

TEST(ReviveScenario, LossReviveSecondLossDeclineInterstitialPrepare) {
  TempDir data("revive-scenario");
  {
    ReviveGame game(data.path(), "fill");
    ASSERT_TRUE(game.engine);
    ASSERT_TRUE(game.RunUntilState(State::MENU, 60)) << game.session->StateName();

    // First loss: the offer, the revive tap once the button has come in, the video.
    ASSERT_TRUE(game.PlayAndLose()) << game.session->StateName();
    game.Run(1.7);
    game.Tap(*game.revive().buttons.action);
    ASSERT_TRUE(game.RunUntilState(State::PREPARE, 40)) << game.session->StateName();
    EXPECT_TRUE(game.sawAdPause) << "the game must stand still while the video plays";
    EXPECT_EQ(game.controller().p, State::REVIVE);
    EXPECT_EQ(game.revive().tally().revives, 1);
    game.Run(1);
    EXPECT_FALSE(game.revive().states.create);
    EXPECT_FALSE(game.ProcessPopupShown());
    EXPECT_TRUE(game.BannerShown()) << "the banner comes back after the video";
    EXPECT_EQ(game.engine->time().timeScale, 1);

    // Second loss of the same run: offered again, declined once the close button takes taps.
    ASSERT_TRUE(game.PlayAndLose()) << game.session->StateName();
    EXPECT_EQ(game.revive().tally().offers, 2);
    game.Run(2.8);
    game.sawAdPause = false;
    game.Tap(*game.revive().buttons.close);
    ASSERT_TRUE(game.RunUntilState(State::FINISH, 5)) << game.session->StateName();
    ASSERT_TRUE(game.RunUntilState(State::PREPARE, 40)) << game.session->StateName();
    EXPECT_TRUE(game.sawAdPause) << "the end of the run shows an interstitial";
    EXPECT_EQ(game.controller().p, State::FINISH);
    EXPECT_EQ(game.revive().tally().declines, 1);
    game.Run(1);
    EXPECT_FALSE(game.ProcessPopupShown());
    EXPECT_EQ(game.engine->time().timeScale, 1);
  }
  const auto events = Analytics(data.path());
  EXPECT_EQ(CountEvents(events, "videoads_show", "revive"), 1);
  EXPECT_EQ(CountEvents(events, "videoads_finish", "revive"), 1);
  EXPECT_EQ(CountEvents(events, "fullads_show", ""), 1);
  for (const auto& e : events) {
    if (e["event"] == "videoads_show") {
      EXPECT_TRUE(e["parameters"].contains("progress"));
    }
  }
  // The declined run's result names the song that played and what the run reached, reported
  // before the finish reset it.
  int results = 0;
  for (const auto& e : events) {
    if (e["event"] != "song_result") continue;
    ++results;
    const auto& p = e["parameters"];
    EXPECT_EQ(p.value("level", ""), "0");
    EXPECT_EQ(p.value("name", ""), "song_0.mp3");
    EXPECT_EQ(p.value("unlock", ""), "free");
    EXPECT_NE(p.value("progress", "0"), "0");
  }
  EXPECT_EQ(results, 1);
}

TEST(ReviveScenario, ProgressShownAfterTheLossIsTheProgressAtTheLoss) {
  TempDir data("revive-progress");
  ReviveGame game(data.path(), "nofill");
  ASSERT_TRUE(game.engine);
  ASSERT_TRUE(game.RunUntilState(State::MENU, 60)) << game.session->StateName();
  auto& counter = *game.controller().counter;
  game.controller().ChangeState(State::GAME);
  game.RunUntil([&] { return game.controller().state != State::GAME; }, 4.5);
  if (game.controller().state == State::GAME) game.controller().ChangeState(State::LOSE);
  const int atLoss = counter.values.levelProgress.progress;
  const float shareAtLoss = counter.GetLevelProgress();
  ASSERT_GT(atLoss, 0) << "the run must have covered some distance";

  ASSERT_TRUE(game.RunUntil([&] { return game.revive().states.create; }, 10)) << game.session->StateName();
  game.Run(3);
  ASSERT_EQ(game.controller().state, State::REVIVE);
  EXPECT_EQ(counter.values.levelProgress.progress, atLoss);
  EXPECT_FLOAT_EQ(game.controller().GetLevelProgress(), shareAtLoss);
  const auto* shown = game.revive().texts.complete->gameObject().GetComponent<engine::Text>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, std::to_string(static_cast<int>(std::floor(shareAtLoss * 100.0 + 1e-4))) + "%");
}

// A revived run goes on from where the ball fell: the camera must not have rolled on meanwhile,
// or the bar would leap ahead at the first report after the revive.
TEST(ReviveScenario, RevivedRunGoesOnFromTheProgressAtTheLoss) {
  TempDir data("revive-resume");
  ReviveGame game(data.path(), "fill");
  ASSERT_TRUE(game.engine);
  ASSERT_TRUE(game.RunUntilState(State::MENU, 60)) << game.session->StateName();
  auto& counter = *game.controller().counter;
  const auto& camera = game.controller().cameras.main->transform();
  game.controller().ChangeState(State::GAME);
  game.Run(3);
  ASSERT_EQ(game.controller().state, State::GAME);
  game.controller().ChangeState(State::LOSE);
  const int atLoss = counter.values.levelProgress.progress;
  const float cameraAtLoss = camera.position().z;
  ASSERT_GT(atLoss, 0);

  ASSERT_TRUE(game.RunUntil([&] { return game.revive().states.create; }, 10)) << game.session->StateName();
  game.Run(1.7);
  game.Tap(*game.revive().buttons.action);
  ASSERT_TRUE(game.RunUntilState(State::PREPARE, 40)) << game.session->StateName();
  game.Run(1);
  EXPECT_EQ(counter.values.levelProgress.progress, atLoss);
  EXPECT_NEAR(camera.position().z, cameraAtLoss, 0.5f);

  game.controller().ChangeState(State::GAME);
  const float rollsPerSecond = game.controller().cameras.main->Velocity().z;
  ASSERT_GT(rollsPerSecond, 0);
  game.Run(1.5);
  ASSERT_EQ(game.controller().state, State::GAME);
  EXPECT_GE(counter.values.levelProgress.progress, atLoss);
  EXPECT_LE(counter.values.levelProgress.progress, atLoss + 1 + static_cast<int>(1.5f * rollsPerSecond));
}

// The video button rises through the decline's place; a tap aimed at either while they come in
// must not reach the other, and once in, the decline is a thumb's size and well clear of it.
TEST(ReviveScenario, DeclineNeverCatchesTheVideosTapAndEndsTallAndWellClearOfIt) {
  TempDir data("revive-layout");
  ReviveGame game(data.path(), "nofill");
  ASSERT_TRUE(game.engine);
  ASSERT_TRUE(game.RunUntilState(State::MENU, 60)) << game.session->StateName();
  ASSERT_TRUE(game.PlayAndLose()) << game.session->StateName();
  const vok::entities::Button& video = *game.revive().buttons.action;
  const vok::entities::Button& decline = *game.revive().buttons.close;
  const engine::UiEventSystem events;
  auto reached = [&](const vok::entities::Button& aim) {
    return events.HitTest(game.engine->scene(), aim.gameObject().rect()->WorldRect().Center());
  };
  for (int frame = 0; frame < 3 * 60; ++frame) {
    EXPECT_EQ(reached(video), video.components.button) << "frame " << frame;
    if (engine::GroupAlpha(decline.gameObject()) > 0) {
      EXPECT_NE(reached(decline), video.components.button) << "frame " << frame;
    }
    game.engine->Frame();
  }
  EXPECT_EQ(reached(decline), decline.components.button);
  const engine::Rect videoRect = video.gameObject().rect()->WorldRect();
  const engine::Rect declineRect = decline.gameObject().rect()->WorldRect();
  EXPECT_GE(declineRect.height, 48);
  const float gap = std::max(videoRect.y - (declineRect.y + declineRect.height),
                             declineRect.y - (videoRect.y + videoRect.height));
  EXPECT_GE(gap, 32) << "video " << videoRect.y << "+" << videoRect.height << ", decline " << declineRect.y
                     << "+" << declineRect.height;
}

TEST(ReviveScenario, VideoThatNeverFillsShakesThenTheDeclineStillReachesPrepare) {
  TempDir data("revive-nofill");
  ReviveGame game(data.path(), "nofill");
  ASSERT_TRUE(game.engine);
  ASSERT_TRUE(game.RunUntilState(State::MENU, 60)) << game.session->StateName();
  ASSERT_TRUE(game.PlayAndLose()) << game.session->StateName();
  game.Run(1.7);
  game.Tap(*game.revive().buttons.action);
  game.Run(1);
  EXPECT_TRUE(game.ProcessPopupShown()) << "the player waits behind the process popup";
  game.Run(11);
  // The video failed: the popup is gone, the offer stays open past its countdown.
  EXPECT_FALSE(game.ProcessPopupShown());
  game.Run(10);
  EXPECT_EQ(game.controller().state, State::REVIVE);
  EXPECT_TRUE(game.revive().buttons.close->IsInteractable());
  game.Tap(*game.revive().buttons.close);
  ASSERT_TRUE(game.RunUntilState(State::PREPARE, 40)) << game.session->StateName();
  EXPECT_EQ(game.revive().tally().revives, 0);
  EXPECT_EQ(game.revive().tally().declines, 1);
}

TEST(ReviveScenario, UntouchedOfferRunsOutIntoFinish) {
  TempDir data("revive-timeout");
  ReviveGame game(data.path(), "nofill");
  ASSERT_TRUE(game.engine);
  ASSERT_TRUE(game.RunUntilState(State::MENU, 60)) << game.session->StateName();
  ASSERT_TRUE(game.PlayAndLose()) << game.session->StateName();
  game.Run(10.3);  // the countdown empties 10.6 s after the show (0.6 s fade-in, then 10 s)
  EXPECT_EQ(game.controller().state, State::REVIVE);
  ASSERT_TRUE(game.RunUntilState(State::FINISH, 1.5)) << game.session->StateName();
  EXPECT_EQ(game.revive().tally().declines, 1);
}

}  // namespace
