// JSON of a beat analysis. Written by hand: two fields, and a fixed format that scripts diff.
#include "songs/beat_analysis.h"

#include <fmt/format.h>

namespace vok::songs {

std::string BeatAnalysisToJson(const BeatAnalysis& analysis) {
  std::string out = fmt::format("{{\"bpm\":{:.3f},\"beats\":[", analysis.bpm);
  for (size_t i = 0; i < analysis.beats.size(); ++i) {
    out += fmt::format("{}{:.3f}", i ? "," : "", analysis.beats[i]);
  }
  out += "]}";
  return out;
}

}  // namespace vok::songs
