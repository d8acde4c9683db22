// Where a song's audio is read from: packaged files stay inside the audio folder, and catalogue
// paths (which may come from the network) resolve only to http(s) or below the content base.
#include "songs/song_address.h"

#include <gtest/gtest.h>

namespace vok::songs {
namespace {

TEST(PackagedSongFile, AcceptsPlainNamesAndRefusesEveryWayOut) {
  struct Case {
    const char* name;
    const char* expected;  // "" means refused
  };
  const Case cases[] = {
      {"song_0.mp3", "/content/Audio/song_0.mp3"},
      {"sub/song.mp3", "/content/Audio/sub/song.mp3"},
      {"../settings.json", ""},
      {"sub/../../x.mp3", ""},
      {"/etc/passwd", ""},
      {"..\\x.mp3", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::string file = PackagedSongFile("/content/Audio", c.name, &error);
    EXPECT_EQ(file, c.expected) << c.name;
    EXPECT_EQ(error.empty(), file.size() > 0) << c.name << ": " << error;
  }
}

TEST(ResolveSongAddress, KeepsWebAddressesAndReadsPlainPathsAgainstTheBase) {
  struct Case {
    const char* path;
    const char* base;
    const char* expected;  // "" means refused
  };
  const Case cases[] = {
      {"https://songs.test/a.mp3", "file:///c/Audio/", "https://songs.test/a.mp3"},
      {"http://127.0.0.1:8080/a.mp3", "file:///c/Audio/", "http://127.0.0.1:8080/a.mp3"},
      {"remote/song_3.mp3", "file:///c/Audio/", "file:///c/Audio/remote/song_3.mp3"},
      {"remote/song_3.mp3", "http://127.0.0.1:9/", "http://127.0.0.1:9/remote/song_3.mp3"},
      {"remote/song_3.mp3", "file:///c/Audio", "file:///c/Audio/remote/song_3.mp3"},
      // A catalogue must not make the game read arbitrary local files.
      {"file:///etc/passwd", "file:///c/Audio/", ""},
      {"../../etc/passwd", "file:///c/Audio/", ""},
      {"ftp://songs.test/a.mp3", "file:///c/Audio/", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ResolveSongAddress(c.path, c.base, &error), c.expected) << c.path << " on " << c.base;
  }
}

TEST(FileUrl, EncodesWhatAUrlCannotHold) {
  EXPECT_EQ(FileUrl("/c/Audio/song_0.mp3"), "file:///c/Audio/song_0.mp3");
  EXPECT_EQ(FileUrl("/c/My Songs/a#1.mp3"), "file:///c/My%20Songs/a%231.mp3");
}

}  // namespace
}  // namespace vok::songs
