// WriteWav16: 16-bit PCM WAV output of a StereoBuffer (songs go on to lame, effects ship as is).
#pragma once

#include <string>

#include "tools/songgen/stereo_buffer.h"

namespace songgen {

// Samples are clamped to -1..1. With mono set, the two channels are averaged into one.
// Returns false (and says why in *error) when the file cannot be written.
bool WriteWav16(const std::string& path, const StereoBuffer& buffer, bool mono, std::string* error);

}  // namespace songgen
