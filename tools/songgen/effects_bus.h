// Send effects of the mix: a ping-pong echo for the lead and a small room so the parts sit
// together instead of sounding pasted side by side.
#pragma once

#include "tools/songgen/stereo_buffer.h"

namespace songgen {

// Returns only the wet signal; the caller mixes it back at the level it wants.
[[nodiscard]] StereoBuffer PingPongEcho(const StereoBuffer& dry, double delaySeconds, float feedback);
[[nodiscard]] StereoBuffer Room(const StereoBuffer& dry, float decay);

}  // namespace songgen
