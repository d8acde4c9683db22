// Decode, fold to mono, analyse.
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
  const std::vector<float> mono = engine::ToMono(*pcm);
  return analyser.Analyse(mono, pcm->sampleRate);
}

}  // namespace vok::songs
