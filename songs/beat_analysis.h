// BeatAnalysis: what the beat analyser finds in a song (tempo, beat and half-beat times), and its
// JSON form, the one `quiffle --analyse FILE` prints.
#pragma once

#include <string>
#include <vector>

namespace vok::songs {

struct BeatAnalysis {
  double bpm = 0.0;              // 0 when no beat was found
  std::vector<double> beats;     // seconds from the start of the audio, ascending
  std::vector<double> subBeats;  // the half-beats: one between each pair of neighbouring beats
};

// {"bpm":120.000,"beats":[0.500,1.000,...]}: times to the millisecond, no spaces.
[[nodiscard]] std::string BeatAnalysisToJson(const BeatAnalysis& analysis);

}  // namespace vok::songs
