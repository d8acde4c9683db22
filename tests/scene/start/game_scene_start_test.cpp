// Two headless starts on one data folder, through the real engine and the real preferences
// file: the session counter counts each start, the promotion stamp is written only once, and
// the state machine reaches the menu.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "core/controller.h"
#include "core/times.h"
#include "engine/io/preferences.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

class HeadlessStart : public ::testing::Test {
 protected:
  void SetUp() override {
    vok::Times::SetClock([this] { return now; });
  }
  void TearDown() override { vok::Times::SetClock({}); }

  // One run of the game for `frames` frames; returns the state it ended in.
  std::string RunOnce(int frames) {
    vok::LaunchOptions options = testsupport::HeadlessOptions(dataDir.path());
    options.network = "none";
    testsupport::HeadlessGame game(options);
    EXPECT_TRUE(game.engine) << game.error;
    if (!game.BuildScene()) return {};
    for (int i = 0; i < frames && game.engine->Frame(); ++i) {
    }
    return game.session->StateName();
  }

  int Stored(const char* key) {
    std::string error;
    auto preferences = engine::Preferences::Open(dataDir / "prefs.sqlite3", &error);
    EXPECT_TRUE(preferences) << error;
    return preferences ? preferences->GetInt(key, -1) : -1;
  }

  // One folder per test: CTest runs the tests of this program side by side.
  testsupport::TempDir dataDir{"start"};
  int now = 1'750'000'000;
};

TEST_F(HeadlessStart, SecondStartCountsASessionAndKeepsThePromotionStamp) {
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(2048);
  sink->set_pattern("%v");
  const auto previous = spdlog::default_logger();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));

  EXPECT_EQ(RunOnce(300), "MENU");
  EXPECT_EQ(Stored("tr.session"), 1);
  EXPECT_EQ(Stored("promotion.time"), 1'750'000'000 + 60 - 86400);
  bool block = false;
  for (const auto& line : sink->last_formatted())
    if (line.rfind("Applicaion started with following settings:", 0) == 0) block = true;
  EXPECT_TRUE(block);

  now += 3600;
  RunOnce(10);
  EXPECT_EQ(Stored("tr.session"), 2);
  EXPECT_EQ(Stored("promotion.time"), 1'750'000'000 + 60 - 86400);
  EXPECT_EQ(Stored("session.time"), 1'750'000'000);
  spdlog::set_default_logger(previous);
}

TEST_F(HeadlessStart, TheBuiltSceneSetsEveryReferenceTheFlowUses) {
  testsupport::HeadlessGame game(testsupport::HeadlessOptions(dataDir.path()));
  ASSERT_TRUE(game.BuildScene()) << game.error;
  ASSERT_NE(vok::application::Controller::Instance, nullptr);
  EXPECT_TRUE(vok::application::Controller::Instance->CheckReferences());
}

TEST_F(HeadlessStart, ExitStateIsNoneOnceTheSceneIsGone) {
  RunOnce(1);
  EXPECT_EQ(vok::CurrentStateName(), "NONE");
}

}  // namespace
