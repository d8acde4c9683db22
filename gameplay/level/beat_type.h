// BeatType: how a track object reacts to the song's beats. The numbers are part of the level
// text format, so they never change.
#pragma once

#include <cstdint>

namespace vok::application::level {

// A level text may hold any integer here; values without a member make the object beat-aware
// but give it no pulse.
enum class BeatType : std::int32_t {
  NONE = 0,
  SCALE_Y = 1,
  SCALE_X = 2,
  SCALE_XY = 3,
  MOVE_X = 4,
};

}  // namespace vok::application::level
