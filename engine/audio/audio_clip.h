// AudioClip: decoded sound at the mixer's rate, cheap to copy. Copies share one read-only PCM
// buffer, or one stream from a decoded file (songs), so sources, the mixer and background beat
// analysis can all hold the same song.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/pcm_stream.h"

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;  // empty: no sound

  // Resamples to the mixer rate when needed; more than two channels are folded to mono.
  [[nodiscard]] static AudioClip FromPcm(PcmBuffer pcm, std::string name = {});
  // Decodes (see DecodeAudioMemory); nullopt and `error` when nothing decodes.
  [[nodiscard]] static std::optional<AudioClip> FromFile(const std::string& path,
                                                         std::string* error = nullptr);
  [[nodiscard]] static std::optional<AudioClip> FromMemory(std::span<const std::uint8_t> bytes,
                                                           std::string name, std::string* error = nullptr);
  // Played from its file as the mixer goes (a stream is always at the mixer's rate).
  [[nodiscard]] static AudioClip FromStream(std::shared_ptr<PcmStream> stream, std::string name = {});

  [[nodiscard]] bool empty() const { return frames() == 0; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] size_t frames() const;
  [[nodiscard]] int channels() const;
  [[nodiscard]] double length() const;  // seconds
  // At most one of the two is set, none for an empty clip. Always at the mixer's rate, one or two
  // channels.
  [[nodiscard]] const std::shared_ptr<const PcmBuffer>& pcm() const { return pcm_; }
  [[nodiscard]] const std::shared_ptr<PcmStream>& stream() const { return stream_; }

 private:
  std::shared_ptr<const PcmBuffer> pcm_;
  std::shared_ptr<PcmStream> stream_;
  std::string name_;
};

}  // namespace engine
