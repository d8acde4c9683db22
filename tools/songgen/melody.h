// Melody writing for the generator: a short rhythmic motif, repeated with a varied ending, over
// scale degrees that land on chord tones at the strong beats. Seeded, so a song never changes.
#pragma once

#include <cstdint>
#include <vector>

namespace songgen {

struct MelodyNote {
  int startEighth;  // from the start of the phrase
  int lengthEighths;
  int degree;  // scale degree; 7 is the tonic an octave up
};

// A phrase over the given chords (one per bar; four bars make a phrase, repeated as needed).
[[nodiscard]] std::vector<MelodyNote> WriteLeadPhrase(const std::vector<int>& chords, int bars,
                                                      uint32_t seed);
// Long held chord tones, two per bar: a quiet counter-line for verses.
[[nodiscard]] std::vector<MelodyNote> WriteCounterLine(const std::vector<int>& chords, int bars,
                                                       uint32_t seed);

// Scale degree to MIDI note number in the key.
[[nodiscard]] double DegreeToMidi(int degree, int rootMidi, bool minor);

}  // namespace songgen
