// Changing songs in a running game, as the store does: a good song replaces the current one
// behind the popup, a broken one is refused with the popup closed and the old song still
// playing, and however many songs load, each beat reaches the beat hub once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/controller.h"
#include "core/event_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/scene.h"
#include "screens/process_popup.h"
#include "songs/controller_songs.h"
#include "songs/song_player.h"
#include "store/controller_store.h"
#include "tests/support/headless_game.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vok::application::BeatRecord;
using vok::application::Controller;
using vok::application::EventManager;
using vok::application::Item;

const std::string kContent = std::string(QUIFFLE_SOURCE_DIR) + "/content";

class SongChange : public ::testing::Test {
 protected:
  void SetUp() override {
    // Downloads come from a folder of ours: the shipped songs, and one that is not audio.
    fs::create_directories(downloads_ / "remote");
    for (const char* name : {"song_3.mp3", "song_5.mp3"})
      fs::copy_file(kContent + "/Audio/remote/" + name, downloads_ / ("remote/" + std::string(name)));
    std::ofstream(downloads_ / "remote/song_4.mp3") << std::string(20000, 'x');
    const std::string settings = data_ / "settings.json";
    std::ofstream(settings) << R"({"contentBaseAddress": "file://)" << downloads_.path() << R"(/"})";

    vok::LaunchOptions options = testsupport::HeadlessOptions(data_.path());
    options.settingsFile = settings;
    options.seed = 5;
    game_ = std::make_unique<testsupport::HeadlessGame>(options);
    engine_ = game_->engine.get();
    ASSERT_TRUE(engine_) << game_->error;
    game_->BuildScene();
    handler_ = EventManager::add_beat([this](const BeatRecord& beat) { beats_.push_back(beat); });
    RunSeconds(5);
    ASSERT_EQ(game_->session->StateName(), "MENU");
    songs_ = Controller::Instance->controllers.songs;
    ASSERT_EQ(songs_->loadedIndex(), 0);
  }
  void TearDown() override {
    EventManager::remove_beat(handler_);
    game_.reset();
  }

  void RunSeconds(double seconds) {
    for (int frame = 0; frame < seconds * 60 && engine_->Frame(); ++frame) {
    }
  }

  // What the store does when the player picks a song: select it, then load it behind the popup.
  void PickSong(int index, bool* finished) {
    auto* store = Controller::Instance->controllers.store;
    Item* item = store->GetItemByIndex(Item::Type::SONG, index);
    ASSERT_NE(item, nullptr);
    item->ChangeState(Controller::Instance, Item::State::SELECTED, false);
    songs_->DownloadSong(
        [finished] {
          *finished = true;
          Controller::Instance->popups.process->Hide(0, {});
        },
        {});
  }

  [[nodiscard]] bool PopupShown() const { return Controller::Instance->popups.process->states.create; }

  testsupport::TempDir data_;
  testsupport::TempDir downloads_;
  std::unique_ptr<testsupport::HeadlessGame> game_;
  engine::Engine* engine_ = nullptr;  // the game's
  vok::application::entities::ControllerSongs* songs_ = nullptr;
  EventManager::HandlerId handler_ = 0;
  std::vector<BeatRecord> beats_;
};

TEST_F(SongChange, APickedDownloadReplacesTheSongAndBeatsFollowIt) {
  bool finished = false;
  PickSong(3, &finished);
  EXPECT_TRUE(PopupShown());
  RunSeconds(4);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(songs_->loadedIndex(), 3);
  EXPECT_EQ(songs_->player->clip().length() > 0, true);
  beats_.clear();
  songs_->Play();
  RunSeconds(4);
  EXPECT_GT(beats_.size(), 4u);
}

TEST_F(SongChange, ASongThatDoesNotDecodeClosesThePopupAndTheOldSongPlaysOn) {
  bool finished = false;
  PickSong(4, &finished);
  RunSeconds(4);
  EXPECT_FALSE(PopupShown()) << "never a stuck popup";
  EXPECT_EQ(songs_->loadedIndex(), 0);
  EXPECT_TRUE(songs_->player->source->isPlaying());
  EXPECT_EQ(Controller::Instance->controllers.store->GetCurrentIndex(Item::Type::SONG), 0)
      << "the store selects the song that plays";
  beats_.clear();
  RunSeconds(3);
  EXPECT_GT(beats_.size(), 3u);
}

TEST_F(SongChange, EveryLoadedSongStillDeliversEachBeatOnce) {
  for (int index : {3, 5, 3}) {
    bool finished = false;
    PickSong(index, &finished);
    RunSeconds(4);
    ASSERT_TRUE(finished) << index;
  }
  EXPECT_EQ(songs_->player->listenerCount(), 1u);
  beats_.clear();
  songs_->Play();
  RunSeconds(6);
  ASSERT_GT(beats_.size(), 6u);
  for (std::size_t i = 1; i < beats_.size(); ++i)
    EXPECT_EQ(beats_[i].index, beats_[i - 1].index + 1) << "beat " << i << " came twice or was skipped";
}

}  // namespace
