// Decode and analyse; the channels are folded to mono as the analyser reads them.
#include "songs/beat_file_analysis.h"

#include <spdlog/spdlog.h>

#include "engine/audio/audio_decoder.h"

namespace vok::songs {

std::optional<BeatAnalysis> AnalyseFile(const std::string& path, std::string* error,
                                        const BeatAnalyser& analyser) {
  std::string reason;
  const auto pcm = engine::DecodeAudioFile(path, &reason);
  if (!pcm) {
    spdlog::warn("beat analysis: cannot decode {} ({}); the song gets no beats", path, reason);
    if (error) *error = reason;
    return std::nullopt;
  }
  return analyser.Analyse(*pcm);
}

}  // namespace vok::songs
