// beatset: writes the harder beat test set into a folder, each clip as <name>.wav with
// <name>.beats.json (its true beats) beside it, for listening or for other trackers:
//   beatset OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/beatset/hard_set.h"
#include "tools/songgen/wav_file.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: beatset OUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  std::error_code made;
  fs::create_directories(out, made);
  for (const auto& recipe : beatset::HardSet()) {
    const auto clip = beatset::RenderClip(recipe);
    std::string error;
    if (!songgen::WriteWav16((out / (recipe.name + ".wav")).string(), clip.audio, true, &error)) {
      std::fprintf(stderr, "beatset: %s\n", error.c_str());
      return 1;
    }
    std::ofstream beats(out / (recipe.name + ".beats.json"), std::ios::trunc);
    beats << "{\"beats\":[";
    for (size_t i = 0; i < clip.beats.size(); ++i) beats << (i ? "," : "") << clip.beats[i];
    beats << "]}\n";
    if (!beats) {
      std::fprintf(stderr, "beatset: cannot write the beats of %s\n", recipe.name.c_str());
      return 1;
    }
  }
  return 0;
}
