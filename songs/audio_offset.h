// The player's audio offset: how many milliseconds after the game's audio clock the player hears
// (and taps) a beat. Stored as "audio.offset"; the song player delays every beat event by it, on
// top of the output device's own latency.
#pragma once

#include <string_view>

namespace vok::songs {

inline constexpr std::string_view kAudioOffsetKey = "audio.offset";
inline constexpr int kMinAudioOffsetMs = -200;
inline constexpr int kMaxAudioOffsetMs = 200;

// A stored value outside the range (an old or edited save) is clamped to it, and logged.
[[nodiscard]] int ClampAudioOffsetMs(int milliseconds);

// The saved offset in milliseconds, clamped; 0 when none was ever saved.
[[nodiscard]] int StoredAudioOffsetMs();
// Clamps, writes and saves it.
void StoreAudioOffsetMs(int milliseconds);

}  // namespace vok::songs
