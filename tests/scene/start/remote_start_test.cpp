// The whole game started against a remote service that answers after half a second: the song
// catalogue, the store's songs and the banner policy come from the service, not the shipped
// defaults, because the start-up waits for the fetch before it reads them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "core/controller.h"
#include "platform/ad.h"
#include "songs/controller_songs.h"
#include "tests/support/headless_game.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

using State = vok::application::Controller::State;

constexpr const char* kRemote = R"({
  "ad_banner_display": "NONE",
  "config_songs": [
    {"ID": 0, "Name": "Remote Sunrise", "Path": "song_0.mp3", "BMP": 120, "Starttime": 0, "Duration": 87,
     "Value": 0, "UnlockType": "FREE"},
    {"ID": 1, "Name": "Remote Orchard", "Path": "song_1.mp3", "BMP": 96, "Starttime": 0, "Duration": 83,
     "Value": 2, "UnlockType": "VIDEO"}]
})";

class RemoteStart : public ::testing::Test {
 protected:
  void SetUp() override {
    http.server.Get("/remote", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      response.set_content(kRemote, "application/json");
    });
    http.server.set_keep_alive_max_count(1);
    http.Start();
  }

  testsupport::LoopbackServer http;
  testsupport::TempDir data{"remote-start"};
};

TEST_F(RemoteStart, AServiceAnsweringAfterHalfASecondSetsTheSongsAndTheBannerOfTheStart) {
  vok::LaunchOptions options = testsupport::HeadlessOptions(data.path());
  options.network = "wifi";
  options.ads = "fill";
  options.remote = http.Url("/remote");
  testsupport::HeadlessGame game(options);
  ASSERT_TRUE(game.engine) << game.error;
  ASSERT_TRUE(game.BuildScene());
  auto* controller = vok::application::Controller::Instance;
  ASSERT_TRUE(game.RunUntil([&] { return controller->state == State::MENU; }, 120));
  const auto& songs = controller->controllers.songs->leves;
  ASSERT_EQ(songs.size(), 2u);
  EXPECT_EQ(songs[0].title, "Remote Sunrise");
  EXPECT_EQ(vok::platform::Ad::counters.banner, 0) << "the remote policy has no banner";
}

}  // namespace
