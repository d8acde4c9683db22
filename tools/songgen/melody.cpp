// The melody writer. Rhythms come from a few hand-picked two-bar figures: random rhythms sound
// aimless, random pitches over good rhythms sound like tunes.
#include "tools/songgen/melody.h"

#include <array>
#include <cstdlib>

#include "tools/songgen/stereo_buffer.h"

namespace songgen {
namespace {

// Writes tunes as scale degrees on a grid of eighth notes, which DegreeToMidi later turns into
// pitches in a key. For the lead, the seed picks one rhythm figure and a random walk moves the
// degree, pulled onto a chord tone at strong positions. The random draws happen in a fixed order,
// so adding or moving one changes the tune a seed gives.
struct Hit {
  int start, length;
};

const std::vector<std::vector<Hit>>& Figures() {
  static const std::vector<std::vector<Hit>> figures = {
      {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 3}, {11, 1}, {12, 4}},
      {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}, {8, 2}, {10, 2}, {12, 3}},
      {{0, 3}, {3, 3}, {6, 2}, {8, 1}, {9, 1}, {10, 2}, {12, 4}},
      {{1, 1}, {2, 2}, {4, 2}, {6, 1}, {7, 1}, {8, 4}, {12, 2}, {14, 2}},
  };
  return figures;
}

// The % operator keeps the sign of a, so -2 % 7 is -2, while Mod(-2, 7) is 5.
int Mod(int a, int n) {
  return ((a % n) + n) % n;
}

bool IsChordTone(int degree, int chord) {
  const int d = Mod(degree - chord, 7);
  return d == 0 || d == 2 || d == 4;
}

// Searches outward and tries the lower side first: over chord 0, degree 1 becomes 0, not 2. Chord
// tones lie two or three degrees apart, so one step is always enough.
int NearestChordTone(int degree, int chord) {
  for (int step = 0; step < 4; ++step) {
    if (IsChordTone(degree - step, chord)) return degree - step;
    if (IsChordTone(degree + step, chord)) return degree + step;
  }
  return degree;
}

}  // namespace

std::vector<MelodyNote> WriteLeadPhrase(const std::vector<int>& chords, int bars, uint32_t seed) {
  Noise rng(seed);
  const auto& figure = Figures()[rng.Below(static_cast<int>(Figures().size()))];
  std::vector<MelodyNote> notes;
  int degree = 4 + rng.Below(3);
  // Rounds up, so three bars make two passes, and the second stops at eighth 24.
  for (int pair = 0; pair < (bars + 1) / 2; ++pair) {
    const bool answer = pair % 2 == 1;
    for (size_t h = 0; h < figure.size(); ++h) {
      const int start = pair * 16 + figure[h].start;
      if (start >= bars * 8) break;
      const int chord = chords[(start / 8) % chords.size()];
      const bool lastOfPhrase = answer && h == figure.size() - 1;
      // The answer half repeats the call's first notes and then goes its own way to the tonic.
      if (answer && h < figure.size() / 2) {
        // One figure length back in the list is the same hit of the call, since earlier passes
        // added all their hits.
        degree = notes[notes.size() - figure.size()].degree;
      } else {
        const std::array<int, 7> steps = {-2, -1, -1, 1, 1, 2, 0};
        degree += steps[rng.Below(7)];
      }
      degree = std::max(2, std::min(11, degree));
      if (figure[h].start % 4 == 0) degree = NearestChordTone(degree, chord);
      // Over chord 4, the aim of 7 becomes 6, the nearest chord tone.
      if (lastOfPhrase) degree = NearestChordTone(7, chord);
      notes.push_back({start, figure[h].length, degree});
    }
  }
  return notes;
}

std::vector<MelodyNote> WriteCounterLine(const std::vector<int>& chords, int bars, uint32_t seed) {
  Noise rng(seed ^ 0xC0FFEEu);
  std::vector<MelodyNote> notes;
  int degree = 2;
  for (int bar = 0; bar < bars; ++bar) {
    const int chord = chords[bar % chords.size()];
    for (int half = 0; half < 2; ++half) {
      degree = NearestChordTone(degree + rng.Below(3) - 1, chord);
      degree = std::max(0, std::min(6, degree));
      notes.push_back({bar * 8 + half * 4, 4, degree});
    }
  }
  return notes;
}

double DegreeToMidi(int degree, int rootMidi, bool minor) {
  static const std::array<int, 7> major = {0, 2, 4, 5, 7, 9, 11};
  static const std::array<int, 7> natural = {0, 2, 3, 5, 7, 8, 10};
  // Division rounds toward zero, so negatives get their own formula: degree -1 gives octave -1 and
  // step 6, in major one semitone below the root.
  const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  const int step = Mod(degree, 7);
  return rootMidi + 12 * octave + (minor ? natural[step] : major[step]);
}

}  // namespace songgen
