// Headless start-ups on a fresh data folder: the selected song loads behind the process popup,
// the game reaches MENU and beats reach the beat hub from the audio clock. Also with the selected
// song a download served over loopback HTTP, and with a song that cannot be had at all.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/controller.h"
#include "core/event_manager.h"
#include "core/storage.h"
#include "engine/io/preferences.h"
#include "engine/scene.h"
#include "songs/controller_songs.h"
#include "store/controller_store.h"
#include "tests/support/headless_game.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The downloads in a cache folder (the decoded songs have a folder of their own in it).
std::ptrdiff_t DownloadsIn(const std::string& cache) {
  return std::count_if(fs::directory_iterator(cache), fs::directory_iterator{},
                       [](const fs::directory_entry& entry) { return entry.is_regular_file(); });
}
using vok::application::Controller;

const std::string kContent = std::string(QUIFFLE_SOURCE_DIR) + "/content";

class Startup : public ::testing::Test {
 protected:
  // Runs a headless game for `frames` frames (or until `stop` holds) and returns the frames run.
  int Run(const std::string& settingsFile, int frames, const std::function<bool()>& stop = {}) {
    vok::LaunchOptions options = testsupport::HeadlessOptions(data_.path());
    options.settingsFile = settingsFile;
    options.seed = 7;
    testsupport::HeadlessGame game(options);
    EXPECT_TRUE(game.engine) << game.error;
    if (!game.BuildScene()) return 0;
    const long long beatsBefore = vok::application::EventManager::beatsRaised();
    int frame = 0;
    for (; frame < frames && game.engine->Frame(); ++frame)
      if (stop && stop()) break;
    state_ = game.session->StateName();
    beats_ = vok::application::EventManager::beatsRaised() - beatsBefore;
    if (Controller::Instance && Controller::Instance->controllers.songs)
      loadedTitle_ = Controller::Instance->controllers.songs->loadedIndex() >= 0
                         ? Controller::Instance->controllers.songs
                               ->leves[Controller::Instance->controllers.songs->loadedIndex()]
                               .title
                         : "";
    selectedTitle_ = Controller::Instance && Controller::Instance->controllers.songs
                         ? Controller::Instance->controllers.songs->GetCurrentLevel().title
                         : "";
    return frame;
  }

  // Marks the store's song `index` as the selected one before the game starts.
  void SelectSong(int index) {
    std::string error;
    auto prefs = engine::Preferences::Open(data_.path() + "/prefs.sqlite3", &error);
    ASSERT_TRUE(prefs) << error;
    prefs->SetInt("store.element.3.0.state", 1);
    prefs->SetInt("store.element.3." + std::to_string(index) + ".state", 2);
    ASSERT_TRUE(prefs->Save());
  }

  std::string WriteSettings(const std::string& baseAddress, const std::string& more = "") {
    const std::string path = data_.path() + "/settings.json";
    std::ofstream(path) << "{\"contentBaseAddress\": \"" << baseAddress << "\"" << more << "}";
    return path;
  }

  testsupport::TempDir data_;
  std::string state_;
  long long beats_ = 0;
  std::string loadedTitle_;
  std::string selectedTitle_;  // what the store and the title show
};

// 60 frames a second: the song is ready almost at once, then 2 s + the popup's 1 s hide.
constexpr int kToMenu = 60 * 5;
constexpr int kInMenu = 60 * 8;

TEST_F(Startup, FreshDataFolderReachesMenuWithTheFirstPackagedSongAndBeats) {
  Run("", kToMenu + kInMenu);
  EXPECT_EQ(state_, "MENU");
  EXPECT_EQ(loadedTitle_, "Marble Sunrise");
  EXPECT_GT(beats_, 4);
}

TEST_F(Startup, DownloadedSongOverLoopbackHttpIsCachedAndPlays) {
  std::atomic<int> hits{0};
  testsupport::LoopbackServer http;
  http.server.set_mount_point("/", kContent + "/Audio");
  http.server.set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
    ++hits;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.Start();

  SelectSong(3);
  const std::string settings = WriteSettings(http.Url("/"));
  Run(settings, kToMenu + kInMenu);
  EXPECT_EQ(state_, "MENU");
  EXPECT_EQ(loadedTitle_, "Copper Skylines");
  EXPECT_GT(beats_, 4);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(DownloadsIn(data_.path() + "/cache"), 1);

  Run(settings, kToMenu);
  EXPECT_EQ(state_, "MENU");
  EXPECT_EQ(hits, 1) << "the second start takes the song from the cache";
}

TEST_F(Startup, UnreachableDownloadFallsBackToTheFirstPackagedSong) {
  SelectSong(4);
  Run(WriteSettings("http://127.0.0.1:1/"), kToMenu + kInMenu);
  EXPECT_EQ(state_, "MENU");
  EXPECT_EQ(loadedTitle_, "Marble Sunrise");
  EXPECT_GT(beats_, 4);
}

TEST_F(Startup, TricklingDownloadFallsBackToTheFirstPackagedSongAtItsDeadline) {
  // 200 bytes a second: fast enough that no stall guard ever trips.
  std::atomic<bool> stopping{false};
  testsupport::LoopbackServer http;
  http.server.Get("/.*", [&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("audio/mpeg", [&](std::size_t, httplib::DataSink& sink) {
      for (int second = 0; second < 120 && !stopping; ++second) {
        if (!sink.write(std::string(200, '\xff').data(), 200)) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
      sink.done();
      return true;
    });
  });
  http.Start();

  SelectSong(3);
  const auto started = std::chrono::steady_clock::now();
  Run(WriteSettings(http.Url("/"), ", \"songDownloadDeadlineSeconds\": 2"), kToMenu + kInMenu,
      [] { return Controller::Instance && Controller::Instance->state == Controller::State::MENU; });
  stopping = true;
  EXPECT_EQ(state_, "MENU");
  EXPECT_EQ(loadedTitle_, "Marble Sunrise");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
}

// An error page saved as the song: the start falls back to a packaged song and says so in the
// store, and the bad copy leaves the cache, so the next start downloads the song again.
TEST_F(Startup, ADownloadThatDoesNotDecodeIsEvictedAndTheStoreFollowsTheSongThatPlays) {
  std::atomic<int> hits{0};
  std::atomic<bool> broken{true};
  testsupport::LoopbackServer http;
  http.server.Get("/.*", [&](const httplib::Request& request, httplib::Response& response) {
    ++hits;
    if (broken) {
      response.set_content("<html><body>Service unavailable</body></html>", "text/html");
      return;
    }
    std::ifstream file(kContent + "/Audio" + request.path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    response.set_content(bytes.str(), "audio/mpeg");
  });
  http.Start();
  const std::string settings = WriteSettings(http.Url("/"));

  SelectSong(3);
  Run(settings, kToMenu + kInMenu);
  EXPECT_EQ(state_, "MENU");
  EXPECT_EQ(loadedTitle_, "Marble Sunrise");
  EXPECT_EQ(selectedTitle_, "Marble Sunrise") << "the store and the title show the song that plays";
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(DownloadsIn(data_.path() + "/cache"), 0);

  broken = false;
  SelectSong(3);
  Run(settings, kToMenu + kInMenu);
  EXPECT_EQ(hits, 2) << "the bad copy is gone: the song is downloaded again";
  EXPECT_EQ(loadedTitle_, "Copper Skylines");
}

}  // namespace
