// RenderSong: turns a SongPlan into a mastered stereo mix and the exact time of every beat.
#pragma once

#include <vector>

#include "tools/songgen/song_plan.h"
#include "tools/songgen/stereo_buffer.h"

namespace songgen {

struct RenderedSong {
  StereoBuffer audio;
  std::vector<double> beats;  // seconds; the last one is the closing hit after the final bar
};

// The mix peaks at about -1.5 dBFS, leaving headroom for the MP3 encoder's overshoot.
[[nodiscard]] RenderedSong RenderSong(const SongPlan& plan, int sampleRate);

}  // namespace songgen
