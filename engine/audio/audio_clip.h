// AudioClip: decoded sound at the mixer's rate, cheap to copy. Copies share one read-only PCM
// buffer, so sources, the mixer and background beat analysis can all hold the same song.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_decoder.h"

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

  [[nodiscard]] bool empty() const { return !pcm_ || pcm_->samples.empty(); }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] size_t frames() const { return pcm_ ? pcm_->Frames() : 0; }
  [[nodiscard]] int channels() const { return pcm_ ? pcm_->channels : 0; }
  [[nodiscard]] double length() const { return pcm_ ? pcm_->Duration() : 0.0; }  // seconds
  // Null for an empty clip. Always at the mixer's rate, one or two channels.
  [[nodiscard]] const std::shared_ptr<const PcmBuffer>& pcm() const { return pcm_; }

 private:
  std::shared_ptr<const PcmBuffer> pcm_;
  std::string name_;
};

}  // namespace engine
