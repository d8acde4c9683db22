// effectsgen: writes the game's short sound effects as 16-bit mono WAV into content/Audio/effects/.
//   effectsgen [--out DIR]
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/effectsgen/effects.h"
#include "tools/songgen/wav_file.h"

namespace fs = std::filesystem;

// Renders the effects one after another at a shared sample rate and writes each as a WAV into one
// folder. It stops at the first failed write and leaves the files already written in place. The
// exit status is 2 for bad arguments, 1 for a failed write and 0 otherwise.
int main(int argc, char** argv) {
  fs::path out = fs::path(QUIFFLE_SOURCE_DIR) / "content" / "Audio" / "effects";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // As the last argument, --out has no value to take and ends in the usage text.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: effectsgen [--out DIR]\n");
      return 2;
    }
  }
  fs::create_directories(out);
  for (const auto& effect : effectsgen::AllEffects()) {
    const auto buffer = effect.render(effectsgen::kSampleRate);
    std::string error;
    const fs::path path = out / (effect.name + ".wav");
    if (!songgen::WriteWav16(path.string(), buffer, true, &error)) {
      std::fprintf(stderr, "effectsgen: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "effectsgen: %s  %.2f s\n", path.c_str(),
                 static_cast<double>(buffer.Frames()) / buffer.sampleRate);
  }
  return 0;
}
