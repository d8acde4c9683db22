// Bringing decoded audio to the one shape the mixer plays: its own rate, mono or stereo.
#include "engine/audio/audio_clip.h"

#include "engine/audio/mixer.h"

namespace engine {

AudioClip AudioClip::FromPcm(PcmBuffer pcm, std::string name) {
  // Mixing down comes before resampling, so Resample() sees at most two channels.
  if (pcm.channels > 2) {
    // Must run while pcm.channels still holds the old count, which describes how the samples are
    // interleaved. For 6 channels and 100 frames, 600 samples shrink to 100.
    const std::vector<float> mono = ToMono(pcm);
    pcm.channels = 1;
    pcm.samples.resize(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) pcm.samples[i] = ToSample(mono[i]);
  }
  if (pcm.sampleRate != Mixer::kSampleRate) pcm = Resample(pcm, Mixer::kSampleRate);
  AudioClip clip;
  // The buffer is shared and const, so copies of the clip use the same samples and none can alter
  // them.
  clip.pcm_ = std::make_shared<const PcmBuffer>(std::move(pcm));
  clip.name_ = std::move(name);
  return clip;
}

std::optional<AudioClip> AudioClip::FromFile(const std::string& path, std::string* error) {
  std::optional<PcmBuffer> pcm = DecodeAudioFile(path, error);
  if (!pcm) return std::nullopt;
  // The path doubles as the clip's name.
  return FromPcm(std::move(*pcm), path);
}

std::optional<AudioClip> AudioClip::FromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                               std::string* error) {
  std::optional<PcmBuffer> pcm = DecodeAudioMemory(bytes, error);
  if (!pcm) return std::nullopt;
  return FromPcm(std::move(*pcm), std::move(name));
}

// Nothing is decoded or converted here, unlike in FromPcm(); the clip reports the stream's own
// figures.
AudioClip AudioClip::FromStream(std::shared_ptr<PcmStream> stream, std::string name) {
  AudioClip clip;
  clip.stream_ = std::move(stream);
  clip.name_ = std::move(name);
  return clip;
}

size_t AudioClip::frames() const {
  // Counted after any resampling, so this can differ from the source file's frame count. A clip
  // with neither buffer nor stream reports 0.
  if (pcm_) return pcm_->Frames();
  return stream_ ? stream_->frames() : 0;
}

int AudioClip::channels() const {
  if (pcm_) return pcm_->channels;
  return stream_ ? stream_->channels() : 0;
}

double AudioClip::length() const {
  if (pcm_) return pcm_->Duration();
  return stream_ ? stream_->info().Duration() : 0.0;
}

}  // namespace engine
