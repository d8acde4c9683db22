// AnalyseFile: decode an audio file and find its beats, the whole preparation of a song in one
// call. Pure apart from reading the file, so it runs on a worker thread.
#pragma once

#include <optional>
#include <string>

#include "songs/beat_analyser.h"
#include "songs/beat_analysis.h"

namespace vok::songs {

// nullopt (with the reason in *error, when given, and one log line) when the file cannot be read
// or decoded. A file that decodes but holds no beat gives an analysis with no beats.
[[nodiscard]] std::optional<BeatAnalysis> AnalyseFile(const std::string& path, std::string* error,
                                                      const BeatAnalyser& analyser = BeatAnalyser());

}  // namespace vok::songs
