// The game's sound effects, each a small recipe over the song generator's voices.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/songgen/stereo_buffer.h"

namespace effectsgen {

constexpr int kSampleRate = 44100;

struct Effect {
  std::string name;  // file name without ".wav"; also the name the game plays it by
  std::function<songgen::StereoBuffer(int sampleRate)> render;
};

// shatter, click, purchase, error, reward, coin.
[[nodiscard]] std::vector<Effect> AllEffects();

}  // namespace effectsgen
