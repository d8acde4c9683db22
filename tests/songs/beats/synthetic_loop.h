// Short drum-and-bass loops with a known beat grid, rendered with the song generator's voices so
// the tests hear what the shipped songs are made of.
#pragma once

#include <vector>

namespace beats_test {

enum class Groove {
  CLICKS = 0,    // one click per beat, nothing else
  BACKBEAT = 1,  // kick 1 and 3, snare 2 and 4, eighth hats, bass on the beat
  OFF_BEAT = 2,  // kick every beat, loud open hats and bass on every "and"
};

struct Loop {
  std::vector<float> mono;
  int sampleRate = 44100;
  std::vector<double> beats;  // true beat times in seconds
};

[[nodiscard]] Loop MakeLoop(Groove groove, double bpm, double seconds, double firstBeat = 0.25);

}  // namespace beats_test
