// Format sniffing, file reading and the PCM conversions. The per-format work lives in
// wav_decoder.cpp and mp3_decoder.cpp.
#include "engine/audio/audio_decoder.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/format_decoders.h"

namespace engine {

// Integer division drops an incomplete last frame: 5 samples in stereo count as 2 frames. A
// channel count of zero or less gives 0 instead of a division by zero.
size_t PcmBuffer::Frames() const {
  return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
}

double PcmBuffer::Duration() const {
  return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
}

namespace {

// A caller that asks for the reason reports it in its own words; otherwise it is said here.
std::nullopt_t Fail(const std::string& name, const std::string& reason, std::string* error) {
  if (error) {
    *error = reason;
  } else {
    spdlog::warn("audio {}: cannot decode: {}", name, reason);
  }
  return std::nullopt;
}

std::optional<PcmBuffer> DecodeNamed(std::span<const std::uint8_t> bytes, const std::string& name,
                                     std::string* error) {
  std::string reason;
  std::string warning;
  std::optional<PcmBuffer> pcm;
  // The WAV test runs first, so bytes that both tests would accept go to the WAV decoder.
  if (detail::LooksLikeWav(bytes)) {
    pcm = detail::DecodeWav(bytes, reason, warning);
  } else if (detail::LooksLikeMp3(bytes)) {
    pcm = detail::DecodeMp3(bytes, reason, warning);
  } else {
    reason = bytes.empty() ? "empty file" : "not a WAV or MP3 file";
  }
  // A warning next to PCM means a partial decode, which counts as success: it is logged here and
  // `error` is left untouched.
  if (pcm && !warning.empty()) {
    spdlog::warn("audio {}: {}; kept the {:.3f} s that decoded", name, warning, pcm->Duration());
  }
  if (!pcm) return Fail(name, reason.empty() ? "no audio" : reason, error);
  return pcm;
}

}  // namespace

std::optional<PcmBuffer> DecodeAudioFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot open file", error);
  in.seekg(0, std::ios::end);
  // tellg gives -1 when the stream has failed, so the sign must be checked before the size is cast
  // to an unsigned type for the allocation.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // Our songs are a few megabytes; a file this big is no sound of ours and would not fit decoded.
  constexpr std::streamoff kMaxFileBytes = 256 << 20;
  if (size < 0) return Fail(path, "cannot read file", error);
  if (size > kMaxFileBytes) return Fail(path, "file too large for a sound", error);
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  // The read can deliver fewer bytes than the size promised; the decoders must not see the zero
  // filling behind them.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return DecodeNamed(bytes, path, error);
}

std::optional<PcmBuffer> DecodeAudioMemory(std::span<const std::uint8_t> bytes, std::string* error) {
  return DecodeNamed(bytes, "(memory)", error);
}

std::int16_t ToSample(float value) {
  // Full scale is uneven: 1.0 scales to 32768, one more than 16 bits hold, and the second clamp
  // brings it to 32767, while -1.0 lands exactly on -32768.
  const long scaled = std::lround(std::clamp(value, -1.0f, 1.0f) * 32768.0f);
  return static_cast<std::int16_t>(std::clamp(scaled, -32768L, 32767L));
}

std::vector<float> ToMono(const PcmBuffer& pcm) {
  const size_t frames = pcm.Frames();
  // With no channels Frames() is 0 and the loop never runs; the minimum of 1 keeps the divisor
  // valid.
  const size_t channels = static_cast<size_t>(std::max(pcm.channels, 1));
  std::vector<float> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (size_t c = 0; c < channels; ++c) sum += pcm.Sample(f * channels + c);
    mono[f] = sum / static_cast<float>(channels);
  }
  return mono;
}

PcmBuffer Resample(const PcmBuffer& pcm, int targetRate) {
  // Rates or channel counts that allow no conversion return the input as it is, so the result may
  // still carry its old rate.
  if (targetRate <= 0 || pcm.sampleRate <= 0 || pcm.channels <= 0 || pcm.sampleRate == targetRate) {
    return pcm;
  }
  const size_t channels = static_cast<size_t>(pcm.channels);
  const size_t inFrames = pcm.Frames();
  const double ratio = static_cast<double>(pcm.sampleRate) / targetRate;  // input frames per output frame
  // From 22050 to 44100 Hz the ratio is 0.5, and 1000 input frames become 2000.
  const auto outFrames = static_cast<size_t>(std::llround(static_cast<double>(inFrames) / ratio));

  PcmBuffer out;
  out.sampleRate = targetRate;
  out.channels = pcm.channels;
  out.samples.resize(outFrames * channels);
  if (inFrames == 0) return out;
  for (size_t f = 0; f < outFrames; ++f) {
    const double at = static_cast<double>(f) * ratio;
    // Both indices stop at the last input frame. In the example above, output frame 1999 lies at
    // 999.5: i0 is 999 and i1 would be 1000, so the last frame is blended with itself.
    const size_t i0 = std::min(static_cast<size_t>(at), inFrames - 1);
    const size_t i1 = std::min(i0 + 1, inFrames - 1);
    const auto t = static_cast<float>(at - static_cast<double>(i0));
    for (size_t c = 0; c < channels; ++c) {
      const float a = pcm.Sample(i0 * channels + c);
      const float b = pcm.Sample(i1 * channels + c);
      out.samples[f * channels + c] = ToSample(a + (b - a) * t);
    }
  }
  return out;
}

}  // namespace engine
