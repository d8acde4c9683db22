// The song catalogue as the game reads it: a remote bare array wrapped as {"data": ...}, entries
// filled from whatever keys they hold, and the built-in catalogue whenever the remote text is
// empty or unusable (never merged with it).
#include "songs/song_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/resources.h"
#include "songs/controller_songs.h"
#include "songs/song_address.h"

namespace vok::application {
namespace {

const engine::Resources kFixtures{QUIFFLE_TEST_FIXTURES};

TEST(LoadSongFromText, WrapsABareArrayAndFillsSongsFromTheKeysPresent) {
  std::string error;
  const auto list = LoadSongFromText(
      R"([{"ID": 4, "Name": "A", "Path": "https://example.test/a.mp3", "BMP": 128, "Starttime": 2.5,
           "Duration": 75, "Value": 30, "UnlockType": "CURRENCY", "Extra": true},
          {"ID": 5, "Name": "B", "Path": "b.mp3"}])",
      &error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->data.size(), 2u);

  struct Case {
    SongData song;
    int id;
    const char* title;
    const char* url;
    float bpm, start, duration;
    const char* unlockType;
  };
  const Case cases[] = {
      {SongData::From(list->data[0]), 4, "A", "https://example.test/a.mp3", 128, 2.5f, 75, "CURRENCY"},
      // Absent keys overwrite the defaults with zero, not 100 BPM and 97 s.
      {SongData::From(list->data[1]), 5, "B", "b.mp3", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(c.song.id, c.id);
    EXPECT_EQ(c.song.title, c.title);
    EXPECT_EQ(c.song.url, c.url);
    EXPECT_EQ(c.song.filename, c.url);
    EXPECT_FLOAT_EQ(c.song.bpm, c.bpm);
    EXPECT_FLOAT_EQ(c.song.start, c.start);
    EXPECT_FLOAT_EQ(c.song.duration, c.duration);
    EXPECT_EQ(c.song.unlockType, c.unlockType);
  }
  EXPECT_EQ(list->data[0].Value, 30);
}

TEST(LoadSongFromText, TextsThatDoNotWrapIntoJsonAreRefused) {
  for (const char* text : {"not json", "[{\"ID\": 1", "[1, 2"}) {
    std::string error;
    EXPECT_FALSE(LoadSongFromText(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SongData, UnfilledSongKeepsItsDefaults) {
  const SongData song;
  EXPECT_FLOAT_EQ(song.bpm, 100.0f);
  EXPECT_FLOAT_EQ(song.duration, 97.0f);
}

TEST(ReadSongCatalogue, TakesTheRemoteTextWholeOrElseTheBuiltInOne) {
  struct Case {
    const char* remote;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"", {"Built in", "Downloaded"}},
      // A remote catalogue replaces the built-in one entirely.
      {R"([{"ID": 7, "Name": "Remote", "Path": "https://example.test/r.mp3"}])", {"Remote"}},
      // Unusable remote texts fall back (logged) rather than leave the game without songs.
      {"{broken", {"Built in", "Downloaded"}},
      {"[]", {"Built in", "Downloaded"}},
      {R"({"data": []})", {"Built in", "Downloaded"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> titles;
    for (const SongInfo& info : ReadSongCatalogue(c.remote, kFixtures).data) titles.push_back(info.Name);
    EXPECT_EQ(titles, c.titles) << "remote: " << c.remote;
  }
}

TEST(ReadSongCatalogue, MissingBuiltInCatalogueGivesAnEmptyList) {
  const engine::Resources empty{std::string(QUIFFLE_TEST_FIXTURES) + "/empty"};
  EXPECT_TRUE(LoadBuiltInSongs(empty).data.empty());
}

TEST(ControllerSongs, CurrentSongWrapsTheSongIndexAroundTheCatalogue) {
  entities::ControllerSongs songs;
  songs.LoadListSong(kFixtures, R"([{"ID": 0, "Name": "zero", "Path": "a.mp3"},
                                    {"ID": 1, "Name": "one", "Path": "b.mp3"},
                                    {"ID": 3, "Name": "three", "Path": "remote/c.mp3"}])");
  ASSERT_EQ(songs.leves.size(), 3u);
  EXPECT_EQ(songs.songconfig.data.size(), 3u);
  // Without a controller the song index reads 0.
  EXPECT_EQ(songs.GetCurrentLevel().title, "zero");
  const std::pair<int, const char*> cases[] = {
      {0, "zero"}, {2, "three"}, {3, "zero"}, {4, "one"}, {-1, "three"}};
  for (const auto& [index, title] : cases) EXPECT_EQ(songs.GetLevel(index).title, title) << index;
  EXPECT_TRUE(songs.leves[1].IsPackaged());
  EXPECT_FALSE(songs.leves[2].IsPackaged());
}

}  // namespace
}  // namespace vok::application

namespace vok::application {
namespace {

// The shipped catalogue must play offline: every packaged song is in the audio folder and every
// download resolves, against the default base, to a file shipped under content/.
TEST(ShippedSongCatalogue, EverySongItNamesIsShippedAndPlaysOffline) {
  const std::string audio = std::string(QUIFFLE_SOURCE_DIR) + "/content/Audio";
  const SongList list = LoadBuiltInSongs(engine::Resources(std::string(QUIFFLE_SOURCE_DIR) + "/content"));
  int packaged = 0, downloaded = 0;
  for (const SongInfo& info : list.data) {
    SCOPED_TRACE(info.Name);
    const SongData song = SongData::From(info);
    std::string error;
    std::string file;
    if (song.IsPackaged()) {
      ++packaged;
      file = songs::PackagedSongFile(audio, song.filename, &error);
    } else {
      ++downloaded;
      const std::string url = songs::ResolveSongAddress(song.url, songs::FileUrl(audio + "/"), &error);
      ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
      file = url.substr(std::string("file://").size());
    }
    ASSERT_FALSE(file.empty()) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
  EXPECT_GE(packaged, 3);
  EXPECT_GE(downloaded, 3);
}

}  // namespace
}  // namespace vok::application
