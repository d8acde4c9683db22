// The offset's one home in the save, so the calibration screen and the song player agree on it.
#include "songs/audio_offset.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/storage.h"

namespace vok::songs {

int ClampAudioOffsetMs(int milliseconds) {
  const int clamped = std::clamp(milliseconds, kMinAudioOffsetMs, kMaxAudioOffsetMs);
  if (clamped != milliseconds)
    spdlog::warn("audio offset {} ms is outside {}..{} ms; using {} ms", milliseconds, kMinAudioOffsetMs,
                 kMaxAudioOffsetMs, clamped);
  return clamped;
}

int StoredAudioOffsetMs() {
  return ClampAudioOffsetMs(Storage::GetInt(kAudioOffsetKey));
}

void StoreAudioOffsetMs(int milliseconds) {
  Storage::SetInt(kAudioOffsetKey, ClampAudioOffsetMs(milliseconds));
  Storage::Save();
}

}  // namespace vok::songs
