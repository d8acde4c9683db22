// The process popup as the song loader: its progress text, a download over loopback HTTP that
// reports "NN%" then "Done!" and hands the cached path back, a cache hit, a failed download that
// hands back the empty path, and a second show while shown that is dropped.
#include "screens/process_popup.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "core/controller.h"
#include "core/text_node.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "scene/build_songs.h"
#include "songs/resouce_download_with_cache.h"
#include "tests/support/headless_game.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

using vok::application::popups::Process;

// Progress is cut down to a whole percent, not rounded: 0.005 still reads "0%" and 0.999 reads
// "99%". Rounding would turn 0.999 into a full hundred before the work is finished.
TEST(ProcessText, ShowsWholePercentsAndDoneOnlyAtOne) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0%"}, {0.005f, "0%"}, {0.45f, "45%"}, {0.999f, "99%"}, {1.0f, "Done!"}};
  for (const auto& [progress, text] : cases) EXPECT_EQ(Process::ProgressText(progress), text) << progress;
}

// The fixture wires a real popup to a real download cache and a local HTTP server. TearDown ends
// the game before it stops the server, so the server outlives the engine that sends it requests.
class ProcessPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    // A body sent in slow pieces, so the popup sees it arrive.
    http_.server.Get("/song.mp3", [this](const httplib::Request&, httplib::Response& response) {
      // Counts requests, not pieces: the route handler runs once per request, while the provider
      // below is called again and again for the same response.
      ++hits_;
      // The full length is declared up front, which gives the client a total to measure progress
      // against. 120000 bytes in pieces of 4000 make 30 calls, and at 3 ms each the body takes at
      // least 90 ms to send.
      response.set_content_provider(
          kBody, "audio/mpeg", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            // The remainder caps the piece, so the provider never writes past the declared length:
            // at offset 116000 it sends the last 4000 bytes.
            const std::string piece(std::min<std::size_t>(4000, kBody - offset), 'm');
            return sink.write(piece.data(), piece.size());
          });
    });
    http_.Start();

    game_ = std::make_unique<testsupport::HeadlessGame>(testsupport::HeadlessOptions(data_.path()));
    engine_ = game_->engine.get();
    ASSERT_TRUE(engine_) << game_->error;
    game_->BuildScene();

    auto canvas = std::make_unique<engine::GameObject>("TestPopups");
    canvas_ = &engine_->scene().Add(std::move(canvas));
    vok::scene::SceneBuilder builder{
        engine_->scene(), game_->options, *vok::application::Controller::Instance, {}, {}};
    popup_ = &vok::scene::BuildProcessPopup(builder, *canvas_);
    // The fixture keeps ownership of the cache and the popup gets a plain pointer. The cache is
    // built on the engine's own web object, so the engine has to exist first.
    cache_ =
        std::make_unique<vok::ResouceDownloadWithCache>(*engine_->context().web, game_->options.cacheDir);
    popup_->cache = cache_.get();
    Frames(2);
  }
  void TearDown() override {
    game_.reset();
    http_.Stop();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Frame();
  }
  [[nodiscard]] std::string ProgressText() const {
    const auto* text = popup_->texts.process->gameObject().GetComponent<engine::Text>();
    return text ? text->text : "";
  }
  // Shows a download and runs frames until the popup answers; returns the texts it showed.
  std::set<std::string> Download(const std::string& url, std::optional<std::string>* path) {
    // A set folds the many frames that show the same text into one entry. The order of the texts
    // is lost, so callers can ask only whether a text appeared.
    std::set<std::string> texts;
    // A refusal is stored as "refused", which keeps it apart from an empty path reported with ok
    // set.
    popup_->Show(
        Process::Type::DOWNLOAD, [path](bool ok, const std::string& file) { *path = ok ? file : "refused"; },
        3, url);
    // Waits for at most 5000 frames, then returns with the path still unset so the caller's
    // assertion fails instead of hanging. The path must be unset on entry, or no frame runs.
    for (int frame = 0; frame < 5000 && !path->has_value(); ++frame) {
      engine_->Frame();
      // Read after the frame and before the next loop check, so the text of the very frame that
      // answers is also kept.
      texts.insert(ProgressText());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return texts;
  }

  static constexpr std::size_t kBody = 120000;
  // Atomic because the server's threads increment it while the test thread reads it.
  std::atomic<int> hits_{0};
  testsupport::LoopbackServer http_;
  testsupport::TempDir data_;
  std::unique_ptr<testsupport::HeadlessGame> game_;
  engine::Engine* engine_ = nullptr;  // the game's
  engine::GameObject* canvas_ = nullptr;
  Process* popup_ = nullptr;
  std::unique_ptr<vok::ResouceDownloadWithCache> cache_;
};

TEST_F(ProcessPopup, DownloadShowsPercentsThenDoneAndHandsTheCachedFileBack) {
  const std::string url = http_.Url("/song.mp3");
  std::optional<std::string> path;
  const std::set<std::string> texts = Download(url, &path);
  ASSERT_TRUE(path.has_value());
  // The expected path is worked out from the same address, number and AUDIO type, so all three
  // must match what the popup used.
  EXPECT_EQ(*path, cache_->CachePath(url, 3, vok::ResouceDownloadWithCache::CachingType::AUDIO));
  EXPECT_TRUE(texts.count("Done!"));
  // Counts distinct texts such as "45%". "0%" is left out because it would show even if no data
  // had arrived.
  int percents = 0;
  for (const std::string& text : texts)
    if (text.size() > 1 && text.back() == '%' && text != "0%" && text != "100%") ++percents;
  EXPECT_GT(percents, 0) << "some progress between 0% and 100% was shown";
  EXPECT_TRUE(popup_->states.create) << "the caller hides the popup";

  // The same song again: from the cache, no request, and "Done!" at once.
  popup_->Hide({});
  // The popup has to be hidden before it is shown again, since a show while shown is dropped.
  // These frames give the hide time to run.
  Frames(30);
  // Without this reset the old answer would end the wait in Download before its first frame.
  path.reset();
  const std::set<std::string> again = Download(url, &path);
  ASSERT_TRUE(path.has_value());
  EXPECT_FALSE(path->empty());
  EXPECT_EQ(hits_, 1);
  EXPECT_TRUE(again.count("Done!"));
}

TEST_F(ProcessPopup, FailedDownloadHandsBackTheEmptyPath) {
  std::optional<std::string> path;
  // The server has no route for this path, so it answers with a 404.
  Download(http_.Url("/missing.mp3"), &path);
  ASSERT_TRUE(path.has_value());
  // An empty path here also proves that the callback got ok as true: with false, Download would
  // have stored "refused".
  EXPECT_EQ(*path, "");
}

TEST_F(ProcessPopup, ShowingWhileShownDropsTheNewRequest) {
  bool first = false, second = false;
  popup_->Show(
      Process::Type::LOADING, [&](bool, const std::string&) { first = true; }, 0, "file:///a.mp3");
  popup_->Show(
      Process::Type::LOADING, [&](bool, const std::string&) { second = true; }, 0, "file:///b.mp3");
  // Both callbacks get the same 30 frames, so the second flag staying false means a dropped
  // request and not a slow one.
  Frames(30);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
}

}  // namespace
