// Real MP3 decoding into the analyser: every song we ship must score at least 0.95 against its
// true beats, and a file that is not audio fails cleanly.
#include "songs/beat_file_analysis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "songs/beat_f_measure.h"

namespace {

using vok::songs::AnalyseFile;

const std::string kAudio = std::string(QUIFFLE_SOURCE_DIR) + "/content/Audio/";

std::vector<double> TrueBeats(const std::string& mp3) {
  std::ifstream file(kAudio + mp3.substr(0, mp3.size() - 4) + ".beats.json");
  return nlohmann::json::parse(file).at("beats").get<std::vector<double>>();
}

TEST(AnalyseFile, EveryShippedSongScoresAtLeastPointNineFive) {
  std::ifstream list(kAudio + "songs.json");
  const auto songs = nlohmann::json::parse(list);
  ASSERT_EQ(songs.size(), 6u);
  for (const auto& song : songs) {
    const std::string file = song.at("file");
    std::string error;
    const auto analysis = AnalyseFile(kAudio + file, &error);
    ASSERT_TRUE(analysis) << file << ": " << error;
    const double bpm = song.at("bpm");
    EXPECT_NEAR(analysis->bpm, bpm, 0.02 * bpm) << file;
    EXPECT_GE(vok::songs::ScoreBeats(TrueBeats(file), analysis->beats).fMeasure, 0.95) << file;
  }
}

TEST(AnalyseFile, FileThatIsNotAudioFailsWithAReason) {
  for (const char* name : {"not_audio.mp3", "missing.mp3"}) {
    std::string error;
    EXPECT_FALSE(AnalyseFile(std::string(QUIFFLE_TEST_FIXTURES) + "/" + name, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

}  // namespace
