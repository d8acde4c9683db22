// BeatClip: a short generated groove with a known beat grid, for measuring the beat analyser on
// material harder than the shipped songs (tempo extremes, swing, syncopation, no kick, noise, a
// tempo change). Rendered with the song generator's own voices; deterministic.
#pragma once

#include <string>
#include <vector>

#include "tools/songgen/stereo_buffer.h"

namespace beatset {

enum class Drums {
  BACKBEAT = 0,    // kick on 1 and 3, snare on 2 and 4
  FOUR = 1,        // kick on every beat, clap on 2 and 4
  SYNCOPATED = 2,  // kick on 1, the "and" of 2 and on 3, snare 2 and 4, bass ahead of the bar
  NO_KICK = 3,     // claps on 2 and 4, plucked chords on the beats, no low drum at all
  OFF_BEAT = 4,    // kick every beat, loud open hats and bass on every "and"
  TRESILLO = 5,    // kick on 1, the "and" of 2 and on 4 (3+3+2), clap on 2 and 4
  ONE_DROP = 6,    // kick and rim on 3 only, chord stabs on every "and", nothing else on 1
};

struct ClipRecipe {
  std::string name;
  double bpm = 120.0;
  Drums drums = Drums::BACKBEAT;
  int hatsPerBeat = 2;  // 2: eighths, 4: sixteenths
  double swing = 0.0;   // delay of every other hat, as a fraction of the hat spacing (1/3: triplets)
  double seconds = 16.0;
  double leadSilence = 0.0;  // seconds of silence before the first beat
  double changeAt = 0.0;     // > 0: from this time on the tempo is `changedBpm`
  double changedBpm = 0.0;
  float noise = 0.0f;     // white noise level over the whole clip (the drums peak near 1)
  float hatGain = 1.0f;   // 3: hats as loud as the drums, as in much dance music
  double jitterMs = 0.0;  // each hit early or late by up to this, as a band plays
};

struct Clip {
  songgen::StereoBuffer audio{44100, 0.0};
  std::vector<double> beats;  // true beat times in seconds
  std::vector<float> Mono() const;
};

[[nodiscard]] Clip RenderClip(const ClipRecipe& recipe, int sampleRate = 44100);

}  // namespace beatset
