// songgen: renders the shipped songs into content/Audio/ as MP3, each with <name>.beats.json (its
// true beat times) beside it, and songs.json listing them all. Run by hand after changing a plan:
//   songgen [--out DIR]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/songgen/lame_encoder.h"
#include "tools/songgen/song_plan.h"
#include "tools/songgen/song_render.h"
#include "tools/songgen/wav_file.h"

namespace fs = std::filesystem;

namespace {

// Takes the shipped plans in order: each is rendered, written as a temporary WAV, encoded to MP3
// and given its beat file. The catalogue entries gather in memory and reach songs.json only after
// the last song, so a failure midway returns 1 and leaves an earlier catalogue untouched.
constexpr int kSampleRate = 44100;

// Titles are our own plain ASCII, so quoting them needs only the two JSON escapes.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool WriteBeats(const fs::path& path, double bpm, const std::vector<double>& beats) {
  std::ofstream file(path, std::ios::trunc);
  file << "{\"bpm\":" << bpm << ",\"beats\":[";
  char number[32];
  for (size_t i = 0; i < beats.size(); ++i) {
    // The stream's default of six significant digits would turn 123.456789 into 123.457, so each
    // time is formatted here. The comma goes in front of all entries but the first, which keeps an
    // empty list valid.
    std::snprintf(number, sizeof number, "%s%.6f", i ? "," : "", beats[i]);
    file << number;
  }
  file << "]}\n";
  // A failed open leaves the stream in a failed state, so this one test covers that as well.
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = fs::path(QUIFFLE_SOURCE_DIR) / "content" / "Audio";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: songgen [--out DIR]\n");
      return 2;
    }
  }
  std::ofstream catalogue;
  std::string listing = "[\n";
  const auto plans = songgen::ShippedSongs();
  for (size_t s = 0; s < plans.size(); ++s) {
    const auto& plan = plans[s];
    const auto song = songgen::RenderSong(plan, kSampleRate);
    const fs::path mp3 = out / plan.file;
    // A plan's file may name a subfolder, as in "remote/song_3.mp3", so the folder is made for
    // each song.
    fs::create_directories(mp3.parent_path());
    const fs::path wav = fs::path(mp3).replace_extension(".wav");
    std::string error;
    // The encoder runs only if the WAV was written, and error then holds the reason from whichever
    // step failed.
    if (!songgen::WriteWav16(wav.string(), song.audio, false, &error) ||
        !songgen::EncodeMp3(wav.string(), mp3.string(), {plan.title, plan.artist}, &error)) {
      std::fprintf(stderr, "songgen: %s\n", error.c_str());
      return 1;
    }
    fs::remove(wav);
    const fs::path beats = fs::path(mp3).replace_extension(".beats.json");
    if (!WriteBeats(beats, plan.bpm, song.beats)) {
      std::fprintf(stderr, "songgen: cannot write %s\n", beats.c_str());
      return 1;
    }
    const double duration = static_cast<double>(song.audio.Frames()) / kSampleRate;
    // The whole entry has to fit in 511 characters, because snprintf cuts off the rest.
    char line[512];
    std::snprintf(line, sizeof line,
                  "  {\"file\":%s,\"title\":%s,\"artist\":%s,\"bpm\":%g,\"duration\":%.2f}%s\n",
                  Quote(plan.file).c_str(), Quote(plan.title).c_str(), Quote(plan.artist).c_str(), plan.bpm,
                  duration, s + 1 < plans.size() ? "," : "");
    listing += line;
    std::fprintf(stderr, "songgen: %s  %.1f s  %g BPM  \"%s\" by %s\n", mp3.c_str(), duration, plan.bpm,
                 plan.title.c_str(), plan.artist.c_str());
  }
  listing += "]\n";
  std::ofstream list(out / "songs.json", std::ios::trunc);
  list << listing;
  return list ? 0 : 1;
}
